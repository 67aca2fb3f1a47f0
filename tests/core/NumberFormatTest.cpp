#include <gtest/gtest.h>

#include "deadwood/NumberFormat.h"

namespace deadwood {
namespace {

struct Formatted {
  double value;
  const char* separator;
  const char* text;
};

class GeneralFormat : public ::testing::TestWithParam<Formatted> {};

TEST_P(GeneralFormat, WritesFifteenSignificantDigits) {
  EXPECT_EQ(formatGeneral(GetParam().value, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneralFormat,
                         ::testing::Values(Formatted{0.890280237665399, ",", "0,890280237665399"},
                                           Formatted{0.890280237665399, ".", "0.890280237665399"},
                                           Formatted{31, ",", "31"},
                                           Formatted{2.5, ",", "2,5"},
                                           Formatted{-12.75, ",", "-12,75"},
                                           Formatted{1.0 / 3, ".", "0.333333333333333"},
                                           Formatted{2.0 / 3, ".", "0.666666666666667"},
                                           Formatted{0.0001, ",", "0,0001"},           // last plain form
                                           Formatted{0.00001, ",", "1E-05"},           // exponent below -4
                                           Formatted{0.000012345, ",", "1,2345E-05"},
                                           Formatted{999999999999999, ",", "999999999999999"},
                                           Formatted{1e15, ",", "1E+15"},              // exponent 15
                                           Formatted{1.5e20, ",", "1,5E+20"},
                                           Formatted{-0.0, ",", "0"},
                                           Formatted{0.0, ",", "0"},
                                           Formatted{123456789012345678.0, ".", "1.23456789012346E+17"}));

}  // namespace
}  // namespace deadwood
