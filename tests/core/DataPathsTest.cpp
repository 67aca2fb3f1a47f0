#include <gtest/gtest.h>

#include "deadwood/DataPaths.h"

namespace deadwood {
namespace {

struct PathsCase {
  const char* name;
  const char* dataDir;
  const char* text4;
  const char* data;
  const char* results;
};
void PrintTo(const PathsCase& c, std::ostream* os) { *os << c.name; }

class DataPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(DataPathsTest, DataFileAndResultsFile) {
  const PathsCase& c = GetParam();
  const DataPaths paths = dataPaths(c.dataDir, c.text4);
  EXPECT_EQ(paths.data, c.data);
  EXPECT_EQ(paths.results, c.results);
}

INSTANTIATE_TEST_SUITE_P(
    Text4, DataPathsTest,
    ::testing::Values(
        PathsCase{"BareNameInDataFolder", "/home/u/ORVE/debris/", "test.txt", "/home/u/ORVE/debris/test.txt",
                  "/home/u/ORVE/debris/Carbon_test.txt"},
        PathsCase{"NothingPutBetweenFolderAndName", "/d/", "plot 7.txt", "/d/plot 7.txt", "/d/Carbon_plot 7.txt"},
        PathsCase{"FullPathReadWhereItIs", "/home/u/ORVE/debris/", "/mnt/field/2024/plot7.txt",
                  "/mnt/field/2024/plot7.txt", "/mnt/field/2024/Carbon_plot7.txt"},
        PathsCase{"FullPathCyrillic", "/d/", "/home/u/Участок 3/валеж.txt", "/home/u/Участок 3/валеж.txt",
                  "/home/u/Участок 3/Carbon_валеж.txt"},
        PathsCase{"FileAtTheRoot", "/d/", "/plot.txt", "/plot.txt", "/Carbon_plot.txt"},
        // The results file goes beside the data file, not into a folder Carbon_sub.
        PathsCase{"SubfolderOfDataFolder", "/d/", "sub/plot.txt", "/d/sub/plot.txt", "/d/sub/Carbon_plot.txt"},
        PathsCase{"NoDataFolder", "", "plot.txt", "plot.txt", "Carbon_plot.txt"}),
    [](const ::testing::TestParamInfo<PathsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood
