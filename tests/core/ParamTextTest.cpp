#include <gtest/gtest.h>

#include <cstring>

#include "deadwood/Failure.h"
#include "deadwood/ParamText.h"

namespace deadwood {
namespace {

struct Whole {
  const char* name;
  const char* text;
  std::int16_t value;
};
void PrintTo(const Whole& c, std::ostream* os) { *os << c.name; }

class WholeText : public ::testing::TestWithParam<Whole> {};

TEST_P(WholeText, RoundsHalvesToEven) { EXPECT_EQ(toWhole16(GetParam().text, InputBox::Text1), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeText,
    ::testing::Values(
        Whole{"Plain", "100", 100},
        Whole{"SpacesAround", "  100\t", 100},
        Whole{"PlusSign", "+7", 7},
        Whole{"MinusSign", "-5", -5},
        Whole{"BelowHalf", "100,4", 100},
        Whole{"HalfToEvenDown", "100,5", 100},
        Whole{"HalfToEvenUp", "101,5", 102},
        Whole{"PointHalfToEvenUp", "101.5", 102},
        Whole{"NegativeHalfToEven", "-2,5", -2},
        Whole{"Exponent", "1e2", 100},
        Whole{"ExponentWithFraction", "1,5E1", 15},
        Whole{"Largest", "32767", 32767},
        Whole{"Smallest", "-32768", -32768},
        Whole{"LargestWithFraction", "32767,4", 32767},
        Whole{"NoIntegerDigits", ",5", 0},
        Whole{"NoFractionDigits", "5.", 5},
        // From the digits, not through a double (101.5, 100.5).
        Whole{"JustBelowHalfBeyondADouble", "101.49999999999999999", 101},
        Whole{"JustAboveHalfBeyondADouble", "100,50000000000000001", 101},
        Whole{"ExponentMakesHalfDown", "250e-2", 2},
        Whole{"ExponentMakesHalfUp", "0,35e1", 4},
        Whole{"MinusHalfToZero", "-0,5", 0},
        Whole{"LeadingZeros", "0012,5", 12},
        Whole{"Underflow", "1e-400", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Single {
  const char* name;
  const char* text;
  float value;
};
void PrintTo(const Single& c, std::ostream* os) { *os << c.name; }

class SingleText : public ::testing::TestWithParam<Single> {};

TEST_P(SingleText, ReadsEitherSeparator) {
  EXPECT_EQ(toSingle(GetParam().text, InputBox::Text2), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleText,
    ::testing::Values(
        Single{"ConiferComma", "0,492", 0.492f},
        Single{"ConiferPoint", "0.492", 0.492f},
        Single{"Deciduous", "0,361", 0.361f},
        Single{"SpacesAround", " 0,5 ", 0.5f},
        Single{"NegativeExponent", "-1,25e-1", -0.125f},
        Single{"Whole", "3", 3.0f},
        Single{"UpperCaseExponent", "1E3", 1000.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleText, WidensToTheFloatsExactValue) {
  EXPECT_EQ(static_cast<double>(toSingle("0,361", InputBox::Text3)), 0.36100000143051147);
  EXPECT_EQ(static_cast<double>(toSingle("0,492", InputBox::Text2)), 0.49200001358985901);
}

TEST(SingleText, RoundsOnceFromTheDecimalText) {
  // Just above the midpoint between 1 and the next float: through a double it
  // would become the midpoint itself and then round to even, down to 1.
  EXPECT_EQ(toSingle("1.0000000596046448", InputBox::Text2), 1.0f + 0x1p-23f);
}

struct Refused {
  const char* name;
  const char* text;
  InputBox box;
  const char* message;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RefusedText : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedText, NamesTheBoxAndItsText) {
  const Refused& c = GetParam();
  try {
    if (c.box == InputBox::Text1 || c.box == InputBox::Text5)
      toWhole16(c.text, c.box);
    else
      toSingle(c.text, c.box);
    FAIL() << "accepted " << c.text;
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedText,
    ::testing::Values(
        Refused{"Empty", "", InputBox::Text1, "Поле Text1 («Длина трансекты»): пусто, а нужно число"},
        Refused{"Blank", "  ", InputBox::Text5, "Поле Text5 («Количество прогонов»): пусто, а нужно число"},
        Refused{"Letters", "abc", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"abc\" не является числом"},
        Refused{"SpaceInDigits", "1 000", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"1 000\" не является числом"},
        Refused{"TwoCommas", "1,2,3", InputBox::Text2,
                "Поле Text2 («коэффициент для хвойного сухостоя»): \"1,2,3\" не является числом"},
        Refused{"TwoPoints", "1.2.3", InputBox::Text3,
                "Поле Text3 («коэффициент для лиственного сухостоя»): \"1.2.3\" не является числом"},
        Refused{"Infinity", "inf", InputBox::Text8, "Поле Text8 («коэффициент пересчета в углерод»): \"inf\" не является числом"},
        Refused{"NotANumber", "nan", InputBox::Text8, "Поле Text8 («коэффициент пересчета в углерод»): \"nan\" не является числом"},
        Refused{"ExponentWithoutDigits", "1e", InputBox::Text8, "Поле Text8 («коэффициент пересчета в углерод»): \"1e\" не является числом"},
        Refused{"Hexadecimal", "0x10", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"0x10\" не является числом"},
        Refused{"TwoSigns", "+-1", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"+-1\" не является числом"},
        Refused{"AboveWholeRange", "40000", InputBox::Text1,
                "Поле Text1 («Длина трансекты»): \"40000\" вне диапазона целых чисел -32768..32767"},
        Refused{"HalfAboveWholeRange", "32767,5", InputBox::Text5,
                "Поле Text5 («Количество прогонов»): \"32767,5\" вне диапазона целых чисел -32768..32767"},
        Refused{"BelowWholeRange", "-32769", InputBox::Text5,
                "Поле Text5 («Количество прогонов»): \"-32769\" вне диапазона целых чисел -32768..32767"},
        Refused{"FarAboveWholeRange", "1e400", InputBox::Text1,
                "Поле Text1 («Длина трансекты»): \"1e400\" вне диапазона целых чисел -32768..32767"},
        Refused{"AboveSingleRange", "1e39", InputBox::Text2,
                "Поле Text2 («коэффициент для хвойного сухостоя»): \"1e39\" вне диапазона чисел одинарной точности"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The coefficient's bound is 0 itself: zero (also written "-0") is allowed,
// the smallest negative float is not.
TEST(Coefficient, AllowsZeroAndRefusesAnythingBelow) {
  for (const char* zero : {"0", "-0", "0,0", "-0e5"}) EXPECT_EQ(toCoefficient(zero, "--conifer"), 0.0f) << zero;
  EXPECT_EQ(toCoefficient("1e-45", "--conifer"), 1e-45f);
  try {
    toCoefficient("-1e-45", "--conifer");
    FAIL() << "accepted";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "--conifer: \"-1e-45\" меньше нуля, коэффициент не бывает отрицательным");
  }
}

}  // namespace
}  // namespace deadwood
