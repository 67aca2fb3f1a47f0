// A study cut short (its batch stopped, Ctrl-C) leaves the tables of the
// earlier call as they were and nothing beside them.

#include <gtest/gtest.h>

#include <cstdio>

#include "Study.h"
#include "TempDir.h"

namespace deadwood::cli {
namespace {

TEST(StudyTables, ADestroyedStudyLeavesTheEarlierTables) {
  const std::string earlierTable = csvHeader(CsvStyle{}) + "a.txt,3\n", earlierSummary = "figure,plots\n";
  for (const bool rowWritten : {false, true}) {
    SCOPED_TRACE(rowWritten ? "a row written" : "none written");
    testing::TempDir dir;
    dir.write("t.csv", earlierTable);
    dir.write("s.csv", earlierSummary);
    Options o;
    o.csvPath = (dir.path() / "t.csv").string();
    o.summaryCsvPath = (dir.path() / "s.csv").string();
    o.summary = true;
    {
      Study study(o, stdout);
      if (rowWritten) study.addFailure("b.txt", "Не удалось открыть файл данных b.txt");
    }
    EXPECT_EQ(dir.read("t.csv"), earlierTable);
    EXPECT_EQ(dir.read("s.csv"), earlierSummary);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

}  // namespace
}  // namespace deadwood::cli
