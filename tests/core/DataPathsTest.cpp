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
  bool posixOnly = false;  // a full path written the POSIX way is no full path on Windows
};
void PrintTo(const PathsCase& c, std::ostream* os) { *os << c.name; }

class DataPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(DataPathsTest, DataFileAndResultsFile) {
  const PathsCase& c = GetParam();
#ifdef _WIN32
  if (c.posixOnly) GTEST_SKIP() << "/home/u/... is not a full path on Windows";
#endif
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
                  "/mnt/field/2024/plot7.txt", "/mnt/field/2024/Carbon_plot7.txt", true},
        PathsCase{"FullPathCyrillic", "/d/", "/home/u/Участок 3/валеж.txt", "/home/u/Участок 3/валеж.txt",
                  "/home/u/Участок 3/Carbon_валеж.txt", true},
        PathsCase{"FileAtTheRoot", "/d/", "/plot.txt", "/plot.txt", "/Carbon_plot.txt", true},
        // The results file goes beside the data file, not into a folder Carbon_sub.
        PathsCase{"SubfolderOfDataFolder", "/d/", "sub/plot.txt", "/d/sub/plot.txt", "/d/sub/Carbon_plot.txt"},
        PathsCase{"NoDataFolder", "", "plot.txt", "plot.txt", "Carbon_plot.txt"}),
    [](const ::testing::TestParamInfo<PathsCase>& info) { return std::string(info.param.name); });

// A data path as deadwood-cli is given it: the folder and name it is read
// by, and its results file, the key of the batch's same-file order.
struct SplitCase {
  const char* name;
  const char* path;
  const char* folder;
  const char* file;
  const char* results;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class DataPathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DataPathSplit, FolderNameAndResultsFile) {
  const SplitCase& c = GetParam();
  const PathParts parts = splitPath(c.path);
  EXPECT_EQ(parts.folder, c.folder);
  EXPECT_EQ(parts.name, c.file);
  EXPECT_EQ(resultsPath(c.path), c.results);
  EXPECT_EQ(dataPaths(parts.folder, parts.name).data, c.path);
}

const SplitCase splitCases[] = {
    {"BareName", "a.txt", "", "a.txt", "Carbon_a.txt"},
    {"Relative", "plots/a.txt", "plots/", "a.txt", "plots/Carbon_a.txt"},
    {"Cyrillic", "участок 1/пл 7.txt", "участок 1/", "пл 7.txt", "участок 1/Carbon_пл 7.txt"},
#ifdef _WIN32
    {"Backslash", "plots\\a.txt", "plots\\", "a.txt", "plots\\Carbon_a.txt"},
    {"BothSeparators", "C:\\field/2024\\a.txt", "C:\\field/2024\\", "a.txt", "C:\\field/2024\\Carbon_a.txt"},
#else
    // A backslash is a letter of a POSIX file name.
    {"BackslashInName", "plots\\a.txt", "", "plots\\a.txt", "Carbon_plots\\a.txt"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Paths, DataPathSplit, ::testing::ValuesIn(splitCases),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood
