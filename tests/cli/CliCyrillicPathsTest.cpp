// Every file the program writes, under a Cyrillic name in a Cyrillic folder:
// on Windows a path handed to the C library narrow is read in the ANSI code
// page, and the file lands under a garbled name or not at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Fixtures.h"
#include "RunCli.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::testing {
namespace {

#ifdef _WIN32
constexpr const char* Sep = "\\";  // as a Windows user types it
#else
constexpr const char* Sep = "/";
#endif
const std::string Folder = "Мои участки";

struct Output {
  const char* name;
  std::vector<std::string> options;
  std::string written;  // in Folder
  std::string startsWith;
};

class CliCyrillicPaths : public ::testing::TestWithParam<Output> {};

TEST_P(CliCyrillicPaths, WrittenWhereAskedUnderItsName) {
  const Output& o = GetParam();
  TempDir dir;
  std::filesystem::create_directory(dir.path() / utf8Path(Folder));
  std::ofstream(dir.path() / utf8Path(Folder + "/участок.txt"), std::ios::binary) << PlotA;
  std::vector<std::string> args = o.options;
  for (std::string& a : args)
    if (a.starts_with('@')) a = Folder + Sep + a.substr(1);
  for (const char* a : {"-n", "2", "--seed", "7"}) args.push_back(a);
  args.push_back(Folder + Sep + "участок.txt");

  const CliRun run = runCli(dir.path(), args);
  ASSERT_EQ(run.status, 0) << run.err;

  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / utf8Path(Folder))) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace(name.begin(), name.end());
  }
  EXPECT_EQ(names, (std::set<std::string>{"участок.txt", o.written}));
  std::size_t top = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++top;
  EXPECT_EQ(top, 1u) << "something written beside the folder";
  std::ifstream in(dir.path() / utf8Path(Folder + "/" + o.written), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(bytes.rfind(o.startsWith, 0), 0u) << bytes.substr(0, 80);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, CliCyrillicPaths,
    ::testing::Values(Output{"Table", {"--csv", "@таблица.csv"}, "таблица.csv", "file"},
                      Output{"SummaryTable", {"--summary-csv", "@сводка.csv"}, "сводка.csv", "figure"},
                      Output{"Picture", {"--plot", "@рисунок.svg"}, "рисунок.svg", "<?xml"},
                      Output{"ResultsFile", {"--results"}, "Carbon_участок.txt", "   Carbon_(t/ha)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture may not take the place of a results file: the two names must
// meet as the same file although the results file's name is made of the
// data file's.
TEST(CliCyrillicPaths, PictureOnAResultsFileIsRefused) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / utf8Path(Folder));
  std::ofstream(dir.path() / utf8Path(Folder + "/участок.svg"), std::ios::binary) << PlotA;
  const CliRun run = runCli(dir.path(), {"--results", "-n", "1", "--plot", Folder + Sep + "Carbon_участок.svg",
                                         Folder + Sep + "участок.svg"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("файл результатов одного из файлов данных"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / utf8Path(Folder + "/Carbon_участок.svg")));
}

}  // namespace
}  // namespace deadwood::testing
