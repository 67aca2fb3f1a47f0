// The transects of a plot: each with its own length and slope, given once,
// in the order first met, with its rows.

#include <gtest/gtest.h>

#include "deadwood/DataFile.h"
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

}  // namespace
}  // namespace deadwood
