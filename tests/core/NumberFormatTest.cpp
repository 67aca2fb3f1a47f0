#include <gtest/gtest.h>

#include "deadwood/NumberFormat.h"

namespace deadwood {
namespace {

struct Formatted {
  const char* name;
  double value;
  const char* separator;
  const char* text;
};
void PrintTo(const Formatted& c, std::ostream* os) { *os << c.name; }

class GeneralFormat : public ::testing::TestWithParam<Formatted> {};

TEST_P(GeneralFormat, WritesFifteenSignificantDigits) {
  EXPECT_EQ(formatGeneral(GetParam().value, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralFormat,
    ::testing::Values(
        Formatted{"FifteenDigitsComma", 0.890280237665399, ",", "0,890280237665399"},
        Formatted{"FifteenDigitsPoint", 0.890280237665399, ".", "0.890280237665399"},
        Formatted{"Whole", 31, ",", "31"},
        Formatted{"OneDecimal", 2.5, ",", "2,5"},
        Formatted{"Negative", -12.75, ",", "-12,75"},
        Formatted{"ThirdRoundsDown", 1.0 / 3, ".", "0.333333333333333"},
        Formatted{"TwoThirdsRoundUp", 2.0 / 3, ".", "0.666666666666667"},
        Formatted{"LastPlainForm", 0.0001, ",", "0,0001"},
        Formatted{"ExponentBelowMinus4", 0.00001, ",", "1E-05"},
        Formatted{"SmallWithDigits", 0.000012345, ",", "1,2345E-05"},
        Formatted{"LargestPlainForm", 999999999999999, ",", "999999999999999"},
        Formatted{"Exponent15", 1e15, ",", "1E+15"},
        Formatted{"LargeWithDigits", 1.5e20, ",", "1,5E+20"},
        Formatted{"NegativeZero", -0.0, ",", "0"},
        Formatted{"Zero", 0.0, ",", "0"},
        Formatted{"LargeRounded", 123456789012345678.0, ".", "1.23456789012346E+17"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood
