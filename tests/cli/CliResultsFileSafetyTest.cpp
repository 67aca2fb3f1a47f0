// The results file through deadwood-cli: never written through a link or
// over the data file, left alone by a refused Start, one writer at a time,
// whole lines when a write fails; memory that runs out is told in Russian.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "DirectStart.h"
#include "Fixtures.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

namespace fs = std::filesystem;

struct PlaceCase {
  std::string name;
  void (*prepare)(const TempDir& dir);
  std::string message;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase placeCases[] = {
    {"LinkToItsOwnDataFile",
     [](const TempDir& dir) { fs::create_symlink("a.txt", dir.path() / "Carbon_a.txt"); },
     "Файл результатов Carbon_a.txt — символическая ссылка; через ссылку программа не пишет"},
    {"LinkToTheNextDataFile",
     [](const TempDir& dir) { fs::create_symlink("b.txt", dir.path() / "Carbon_a.txt"); },
     "Файл результатов Carbon_a.txt — символическая ссылка; через ссылку программа не пишет"},
    {"HardLinkToItsOwnDataFile",
     [](const TempDir& dir) { fs::create_hard_link(dir.path() / "a.txt", dir.path() / "Carbon_a.txt"); },
     "Файл результатов Carbon_a.txt — это сам файл данных a.txt"},
};

class CliResultsPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CliResultsPlace, IsRefusedAndTheDataStays) {
  const PlaceCase& c = GetParam();
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  c.prepare(dir);
  const CliRun run = runCli(dir.path(), {"--results", "--seed", "3", "a.txt", "b.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "deadwood-cli: a.txt: " + c.message + "\n");
  EXPECT_EQ(dir.read("a.txt"), PlotA);
  EXPECT_EQ(dir.read("b.txt"), PlotB);
  EXPECT_EQ(lines(dir.read("Carbon_b.txt")).size(), 2u);  // the next file still ran
}

INSTANTIATE_TEST_SUITE_P(Cases, CliResultsPlace, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return info.param.name; });

const std::string Previous = "   Carbon_(t/ha)   of an earlier run\r\n    1.5   2.5   3.5   4\r\n";

// A results file of one data file that is another data file of the same call
// (by its name or a hard link) would be emptied by the first estimate: bad
// usage, both named, before anything is written. Last run's results file among
// the data is the ordinary re-run and stays allowed.
struct OverDataCase {
  std::string name;
  void (*prepare)(const TempDir& dir);
  std::vector<std::string> files;
  std::string message;  // empty: not refused
};

void PrintTo(const OverDataCase& c, std::ostream* os) { *os << c.name; }

const OverDataCase overDataCases[] = {
    {"FieldDataUnderTheResultsName", [](const TempDir& dir) { dir.write("Carbon_a.txt", PlotB); },
     {"a.txt", "Carbon_a.txt"},
     "--results: файл результатов Carbon_a.txt файла данных a.txt — это файл данных Carbon_a.txt того же вызова; "
     "он был бы перезаписан"},
    {"HardLinkToAnotherDataFile",
     [](const TempDir& dir) { fs::create_hard_link(dir.path() / "b.txt", dir.path() / "Carbon_a.txt"); },
     {"a.txt", "b.txt"},
     "--results: файл результатов Carbon_a.txt файла данных a.txt — это файл данных b.txt того же вызова; он был "
     "бы перезаписан"},
    {"ThroughAnotherSpelling", [](const TempDir& dir) { dir.write("Carbon_a.txt", PlotB); },
     {"b.txt", "./Carbon_a.txt", "a.txt"},
     "--results: файл результатов Carbon_a.txt файла данных a.txt — это файл данных ./Carbon_a.txt того же "
     "вызова; он был бы перезаписан"},
    {"AnEarlierResultsFileAmongTheData", [](const TempDir& dir) { dir.write("Carbon_a.txt", Previous); },
     {"a.txt", "Carbon_a.txt", "b.txt"}, ""},
    {"NotThereYet", [](const TempDir&) {}, {"a.txt", "Carbon_a.txt"}, ""},
};

class CliResultsOverData : public ::testing::TestWithParam<OverDataCase> {};

TEST_P(CliResultsOverData, IsRefusedBeforeAnythingIsWritten) {
  const OverDataCase& c = GetParam();
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  c.prepare(dir);
  const std::string before = dir.read("Carbon_a.txt");
  std::vector<std::string> args{"--results", "--seed", "3"};
  args.insert(args.end(), c.files.begin(), c.files.end());
  const CliRun run = runCli(dir.path(), args);
  if (c.message.empty()) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(dir.read("Carbon_a.txt")).size(), 2u);  // rewritten by a.txt's estimate
    return;
  }
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "deadwood-cli: " + c.message + "\nСправка: deadwood-cli --help\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.read("a.txt"), PlotA);
  EXPECT_EQ(dir.read("b.txt"), PlotB);
  EXPECT_EQ(dir.read("Carbon_a.txt"), before);
  EXPECT_FALSE(fs::exists(dir.path() / "Carbon_b.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliResultsOverData, ::testing::ValuesIn(overDataCases),
                         [](const auto& info) { return info.param.name; });

TEST(CliResultsFile, ARefusedRunCountLeavesTheEarlierFile) {
  for (const std::string runs : {"0", "abc"}) {
    SCOPED_TRACE(runs);
    TempDir dir;
    dir.write("a.txt", PlotA);
    dir.write("Carbon_a.txt", Previous);
    const CliRun run = runCli(dir.path(), {"--results", "-n", runs, "a.txt"});
    EXPECT_EQ(run.status, 2);  // bad usage: refused before any file is opened
    EXPECT_EQ(dir.read("Carbon_a.txt"), Previous);
  }
}

// Another program holds the file: the estimate is refused by the file's
// name and the other program's lines stay.
TEST(CliResultsFile, ASecondWriterIsRefused) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("Carbon_a.txt", Previous);
  const int held = open((dir.path() / "Carbon_a.txt").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const CliRun run = runCli(dir.path(), {"--results", "--seed", "3", "a.txt"});
  close(held);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "deadwood-cli: a.txt: Файл результатов Carbon_a.txt уже записывает другая программа; дождитесь, пока "
            "она закончит\n");
  EXPECT_EQ(dir.read("Carbon_a.txt"), Previous);
}

// A file-size limit that the header and the first run fit and the second
// run's line crosses: an error, not a kill, and the file ends on a whole line.
TEST(CliResultsFile, ASizeLimitIsAnErrorAndLeavesWholeLines) {
  TempDir dir, window;
  dir.write("a.txt", PlotA);
  window.write("a.txt", PlotA);
  startDirect(window.dir(), "a.txt", {{InputBox::Text5, "3"}}, 3, true);
  const auto all = lines(window.read("Carbon_a.txt"));
  ASSERT_EQ(all.size(), 4u);
  const std::string twoLines = all[0] + "\n" + all[1] + "\n";
  const rlim_t limit = twoLines.size() + 10;

  const CliRun run = runCli(
      {.cwd = dir.path(), .args = {"--results", "--seed", "3", "-n", "3", "a.txt"}, .limits = {{RLIMIT_FSIZE, limit}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "deadwood-cli: a.txt: Ошибка записи в файл результатов Carbon_a.txt: превышен допустимый размер файла\n");
  EXPECT_EQ(dir.read("Carbon_a.txt"), twoLines);
}

// A data file larger than the memory the program may take (sparse, so it
// costs no disk): the reading runs out of memory.
TEST(CliOutOfMemory, IsARussianMessageNamingTheDataFile) {
  if (AddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more than the limit allows";
  TempDir dir;
  {
    std::ofstream(dir.path() / "big.txt", std::ios::binary) << "Л,24.5,18,6.3\n";
  }
  fs::resize_file(dir.path() / "big.txt", 200u << 20);
  dir.write("a.txt", PlotA);
  const CliRun run = runCli(
      {.cwd = dir.path(), .args = {"--json", "--seed", "3", "big.txt", "a.txt"}, .limits = {{RLIMIT_AS, 128u << 20}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "deadwood-cli: big.txt: Недостаточно памяти для расчёта по файлу данных big.txt\n");
  const auto out = lines(run.out);
  ASSERT_EQ(out.size(), 2u) << run.out;
  EXPECT_EQ(out[0], R"({"file":"big.txt","error":"Недостаточно памяти для расчёта по файлу данных big.txt"})");
  EXPECT_NE(out[1].find("\"model1\""), std::string::npos) << out[1];
}

}  // namespace
}  // namespace deadwood::testing
