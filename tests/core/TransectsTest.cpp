// The transects of a plot: each with its own length and slope, given once,
// in the order first met, with its rows.

#include <gtest/gtest.h>

#include <cmath>

#include "deadwood/DataFile.h"
#include "deadwood/FieldLength.h"
#include "deadwood/Model2Reason.h"

namespace deadwood {
namespace {

TEST(Transects, EachWithItsLengthSlopeAndRows) {
  const DataFile file("t.txt",
                      "Участок;Трансекта;Порода;D1;D2;Длина;Длина трансекты;Уклон\n"
                      "9;2;Е;21;16;2;11,34;\n9;1;Б;30;22;4;12.62;10\n9;2;Е;12;8;1;;\n9;;;;;;;\n7;1;Е;12;8;1;15;\n");
  const auto plots = file.plots();
  ASSERT_EQ(plots.size(), 2u);
  const auto& t = plots[0].transects;
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].id, "2");
  EXPECT_EQ(t[0].firstLine, 2);
  EXPECT_EQ(t[0].length, "11,34");
  EXPECT_EQ(t[0].slope, "");
  EXPECT_EQ(t[0].rows.size(), 2u);
  EXPECT_EQ(t[1].id, "1");
  EXPECT_EQ(t[1].length, "12.62");
  EXPECT_EQ(t[1].lengthLine, 3);
  EXPECT_EQ(t[1].slope, "10");
  EXPECT_EQ(t[1].slopeLine, 3);
  EXPECT_EQ(plots[0].transect, "");  // the plot's length is its transects'
  EXPECT_TRUE(plots[0].error.empty()) << plots[0].error;
  EXPECT_EQ(model2Reason(file, plots[0]),
            "трансект на участке — 2 (\"2\", \"1\"), а модель 2 моделирует одну трансекту через середину квадратной "
            "площади");
  ASSERT_EQ(plots[1].transects.size(), 1u);
  EXPECT_EQ(model2Reason(file, plots[1]), "");
}

// A table of one plot: its transects as a plot column's would be.
TEST(Transects, OfAFileOfOnePlot) {
  const DataFile file("t.txt", "Трансекта;Порода;D1;D2;Длина;Длина трансекты\na;Е;21;16;2;20\nb;Е;1;1;1;30\n");
  const DataFile::Plot plot = file.wholeFile();
  ASSERT_EQ(plot.transects.size(), 2u);
  EXPECT_EQ(plot.transects[1].length, "30");
  EXPECT_FALSE(model2Reason(file, plot).empty());
  try {
    DataFile("t.txt", "Трансекта;Порода;D1;D2;Длина;Длина трансекты\na;Е;21;16;2;20\na;Е;1;1;1;30\n").wholeFile();
    FAIL();
  } catch (const Failure& e) {
    EXPECT_STREQ(e.what(),
                 "Файл данных t.txt, строка 3: длина трансекты \"a\" \"30\", а в строке 2 — \"20\": у трансекты одна длина");
  }
}

// Model 1's L: the transects end to end, each made horizontal by its slope.
struct LengthCase {
  const char* name;
  std::string table;
  double given;     // the call's length
  double expected;  // m, by hand
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

const LengthCase lengthCases[] = {
    {"TwoTransectsEndToEnd", "Трансекта;Порода;D1;D2;Длина;Длина трансекты\na;Е;2;1;1;11,34\nb;Е;2;1;1;12,62\n", 100,
     11.34 + 12.62},
    {"OneOfTheCallsLength", "Трансекта;Порода;D1;D2;Длина;Длина трансекты\na;Е;2;1;1;\nb;Е;2;1;1;12,62\n", 15,
     15 + 12.62},
    {"LevelSlope", "Порода;D1;D2;Длина;Длина трансекты;Уклон\nЕ;2;1;1;20;0\n", 100, 20},
    {"SlopeOf10", "Порода;D1;D2;Длина;Длина трансекты;Уклон\nЕ;2;1;1;20;10\n", 100, 20 / std::sqrt(1.01)},
    {"SlopeOf50", "Порода;D1;D2;Длина;Длина трансекты;Уклон\nЕ;2;1;1;20;50\n", 100, 20 / std::sqrt(1.25)},
    {"SlopeOfTheCallsLength", "Порода;D1;D2;Длина;Уклон\nЕ;2;1;1;50\n", 30, 30 / std::sqrt(1.25)},
    {"SlopeOfEachTransect",
     "Трансекта;Порода;D1;D2;Длина;Длина трансекты;Уклон\na;Е;2;1;1;11,34;10\nb;Е;2;1;1;12,62;50\n", 100,
     11.34 / std::sqrt(1.01) + 12.62 / std::sqrt(1.25)},
    {"NoneGiven", "Участок;Порода;D1;D2;Длина\n1;Е;2;1;1\n", 100, 0},
};

class TransectLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TransectLength, IsTheHorizontalLengthEndToEnd) {
  const LengthCase& c = GetParam();
  const DataFile file("t.txt", c.table);
  const auto plots = file.plots();
  const DataFile::Plot plot = plots.empty() ? file.wholeFile() : plots[0];
  EXPECT_NEAR(fieldLength(plot, "t.txt", c.given), c.expected, 1e-13 * c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, TransectLength, ::testing::ValuesIn(lengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransectLength, LevelIsTheLengthItself) { EXPECT_EQ(horizontalLength(11.34, 0), 11.34); }

TEST(TransectLength, RefusalsNameTheLine) {
  const auto failure = [](const std::string& table) {
    const DataFile file("t.txt", table);
    try {
      fieldLength(file.wholeFile(), "t.txt", 100);
    } catch (const Failure& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(failure("Порода;D1;D2;Длина;Уклон\nЕ;2;1;1;-5\n"),
            "Файл данных t.txt, строка 2, уклон: \"-5\" вне диапазона 0..1000 (уклон в процентах, 100 — это 45°)");
  EXPECT_EQ(failure("Порода;D1;D2;Длина;Уклон\nЕ;2;1;1;крутой\n"),
            "Файл данных t.txt, строка 2, уклон: \"крутой\" не является числом");
  EXPECT_EQ(failure("Трансекта;Порода;D1;D2;Длина;Длина трансекты\na;Е;2;1;1;0,5\n"),
            "Файл данных t.txt, строка 2, длина трансекты: длина должна быть не меньше 1 м, задано 0,5");
}

}  // namespace
}  // namespace deadwood
