#include <gtest/gtest.h>

#include <cstring>

#include "deadwood/Failure.h"
#include "deadwood/ParamText.h"

namespace deadwood {
namespace {

struct Whole {
  const char* text;
  std::int16_t value;
};

class WholeText : public ::testing::TestWithParam<Whole> {};

TEST_P(WholeText, RoundsHalvesToEven) { EXPECT_EQ(toWhole16(GetParam().text, InputBox::Text1), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Cases, WholeText,
                         ::testing::Values(Whole{"100", 100}, Whole{"  100\t", 100}, Whole{"+7", 7}, Whole{"-5", -5},
                                           Whole{"100,4", 100}, Whole{"100,5", 100}, Whole{"101,5", 102},
                                           Whole{"101.5", 102}, Whole{"-2,5", -2}, Whole{"1e2", 100},
                                           Whole{"1,5E1", 15}, Whole{"32767", 32767}, Whole{"-32768", -32768},
                                           Whole{"32767,4", 32767}, Whole{",5", 0}, Whole{"5.", 5},
                                           // From the digits, not through a double (101.5, 100.5).
                                           Whole{"101.49999999999999999", 101}, Whole{"100,50000000000000001", 101},
                                           Whole{"250e-2", 2}, Whole{"0,35e1", 4}, Whole{"-0,5", 0},
                                           Whole{"0012,5", 12}, Whole{"1e-400", 0}));

struct Single {
  const char* text;
  float value;
};

class SingleText : public ::testing::TestWithParam<Single> {};

TEST_P(SingleText, ReadsEitherSeparator) {
  EXPECT_EQ(toSingle(GetParam().text, InputBox::Text2), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleText,
                         ::testing::Values(Single{"0,492", 0.492f}, Single{"0.492", 0.492f}, Single{"0,361", 0.361f},
                                           Single{" 0,5 ", 0.5f}, Single{"-1,25e-1", -0.125f}, Single{"3", 3.0f},
                                           Single{"1E3", 1000.0f}));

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
  const char* text;
  InputBox box;
  const char* message;
};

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
        Refused{"", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"\" не является числом"},
        Refused{"  ", InputBox::Text5, "Поле Text5 («Количество прогонов»): \"  \" не является числом"},
        Refused{"abc", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"abc\" не является числом"},
        Refused{"1 000", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"1 000\" не является числом"},
        Refused{"1,2,3", InputBox::Text2,
                "Поле Text2 («коэффициент для хвойного сухостоя»): \"1,2,3\" не является числом"},
        Refused{"1.2.3", InputBox::Text3,
                "Поле Text3 («коэффициент для лиственного сухостоя»): \"1.2.3\" не является числом"},
        Refused{"inf", InputBox::Text8, "Поле Text8 («коэффициент пересчета в углерод»): \"inf\" не является числом"},
        Refused{"nan", InputBox::Text8, "Поле Text8 («коэффициент пересчета в углерод»): \"nan\" не является числом"},
        Refused{"1e", InputBox::Text8, "Поле Text8 («коэффициент пересчета в углерод»): \"1e\" не является числом"},
        Refused{"0x10", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"0x10\" не является числом"},
        Refused{"+-1", InputBox::Text1, "Поле Text1 («Длина трансекты»): \"+-1\" не является числом"},
        Refused{"40000", InputBox::Text1,
                "Поле Text1 («Длина трансекты»): \"40000\" вне диапазона целых чисел -32768..32767"},
        Refused{"32767,5", InputBox::Text5,
                "Поле Text5 («Количество прогонов»): \"32767,5\" вне диапазона целых чисел -32768..32767"},
        Refused{"-32769", InputBox::Text5,
                "Поле Text5 («Количество прогонов»): \"-32769\" вне диапазона целых чисел -32768..32767"},
        Refused{"1e400", InputBox::Text1,
                "Поле Text1 («Длина трансекты»): \"1e400\" вне диапазона целых чисел -32768..32767"},
        Refused{"1e39", InputBox::Text2,
                "Поле Text2 («коэффициент для хвойного сухостоя»): \"1e39\" вне диапазона чисел одинарной точности"}));

}  // namespace
}  // namespace deadwood
