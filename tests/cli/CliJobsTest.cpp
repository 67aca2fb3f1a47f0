// Files estimated side by side give, byte for byte, what one file after the
// other gives: standard output and error in input order, the exit status, the
// results files, the study's tables and the picture, also when files share a
// file on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

// A folder of data files: a.txt, b.txt, twelve plots p01..p12, one bad record.
void writeData(const TempDir& dir) {
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  for (int i = 1; i <= 12; ++i) dir.write("p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt",
                                          i % 2 ? PlotA : PlotB);
  dir.write("bad.txt", "Л,24.5,18,6.3\nХ,abc,20,4.1\n");
}

// Every file in the folder and its contents, the data files left out.
std::map<std::string, std::string> written(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Carbon_", 0) == 0 || name.ends_with(".svg") || name.ends_with(".csv"))
      files[name] = dir.read(name);
  }
  return files;
}

struct JobsCase {
  std::string name;
  std::vector<std::string> args;
};
void PrintTo(const JobsCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> allPlots{"p01.txt", "p02.txt", "p03.txt", "p04.txt", "p05.txt", "p06.txt",
                                        "p07.txt", "p08.txt", "p09.txt", "p10.txt", "p11.txt", "p12.txt"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& files) {
  args.insert(args.end(), files.begin(), files.end());
  return args;
}

const JobsCase jobsCases[] = {
    {"TextBlocksWithFailuresBetween",
     {"-n", "3", "--seed", "7", "a.txt", "missing.txt", "b.txt", "bad.txt", "p01.txt", "p02.txt", "p03.txt"}},
    {"JsonLinesOfManyFiles", with({"--json", "-n", "4", "--seed", "11"}, allPlots)},
    {"ResultsFilesAndThePicture", with({"--results", "-n", "2", "--seed", "3", "--plot", "last.svg"}, allPlots)},
    // The same file by three names writes one results file three times, and
    // a results file is then read as data: the order decides both.
    {"OneResultsFileByManyNames",
     {"--results", "-n", "5", "--seed", "5", "a.txt", "b.txt", "./a.txt", "Carbon_a.txt", "../" + std::string(),
      "a.txt"}},
    {"StudyTablesAndSummary",
     with({"--csv", "study.csv", "--summary-csv", "summary.csv", "--summary", "-n", "3", "--seed", "9"},
          {"p01.txt", "bad.txt", "p02.txt", "missing.txt", "p03.txt", "p04.txt", "p05.txt", "p06.txt"})},
    {"ParametersOfTheWindowBoxes", with({"-L", "37", "--conifer", "0,4", "-n", "2", "--seed", "13"}, allPlots)},
};

class CliJobs : public ::testing::TestWithParam<JobsCase> {};

TEST_P(CliJobs, GiveWhatOneJobGives) {
  std::vector<std::string> args = GetParam().args;
  // "../" names the folder itself from a subfolder of it.
  for (std::string& a : args)
    if (a == "../") a = "sub/../a.txt";
  std::map<std::string, CliRun> runs;
  std::map<std::string, std::map<std::string, std::string>> files;
  for (const std::string jobs : {"1", "4", "default"}) {
    TempDir dir;
    writeData(dir);
    std::filesystem::create_directory(dir.path() / "sub");
    std::vector<std::string> withJobs = args;
    if (jobs != "default") withJobs.insert(withJobs.begin(), {"--jobs", jobs});
    runs[jobs] = runCli(dir.path(), withJobs);
    files[jobs] = written(dir);
  }
  ASSERT_FALSE(runs["1"].out.empty());
  for (const std::string jobs : {"4", "default"}) {
    SCOPED_TRACE("--jobs " + jobs);
    EXPECT_EQ(runs[jobs].status, runs["1"].status);
    EXPECT_EQ(runs[jobs].out, runs["1"].out);
    EXPECT_EQ(runs[jobs].err, runs["1"].err);
    EXPECT_EQ(files[jobs], files["1"]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliJobs, ::testing::ValuesIn(jobsCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::testing
