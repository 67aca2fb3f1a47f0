// A batch that cannot go on as asked: stopped by Ctrl-C or a termination
// request, a table that cannot be written, no threads to be had. Each says
// what ran and what it left; none leaves a short file looking whole.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "Fixtures.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

namespace fs = std::filesystem;

// One record: a run is over after a few draws, so many runs take no time.
const std::string Quick = "Л,24.5,18,6.3\n";

// Every line ends in "\r\n": no run's line is cut short.
bool wholeLines(const std::string& text) {
  for (const std::string& line : lines(text))
    if (line.empty() || line.back() != '\r') return false;
  return !text.empty() && text.back() == '\n';
}

struct InterruptCase {
  std::string name;
  int signal;
  int status;
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

const InterruptCase interruptCases[] = {
    {"CtrlC", SIGINT, 130},
    {"TerminationRequest", SIGTERM, 143},
};

class CliInterrupt : public ::testing::TestWithParam<InterruptCase> {};

// q.txt is done in a moment, a.txt takes long enough to be stopped in its
// runs, b.txt never starts.
TEST_P(CliInterrupt, StopsWithinTheFileAndSaysWhatIsLeft) {
  const InterruptCase& c = GetParam();
  TempDir dir;
  dir.write("q.txt", Quick);
  std::string slow;  // a few seconds of runs
  for (int i = 0; i < 10; ++i) slow += PlotA;
  dir.write("a.txt", slow);
  dir.write("b.txt", PlotB);
  // The table of an earlier call, which an interrupted call must leave as it was.
  ASSERT_EQ(runCli(dir.path(), {"--csv", "t.csv", "--seed", "1", "q.txt"}).status, 0);
  const std::string EarlierTable = dir.read("t.csv");
  const CliRun run = runCli(
      {.cwd = dir.path(),
       .args = {"--results", "--csv", "t.csv", "-n", "30000", "--seed", "1", "-j", "1", "q.txt", "a.txt", "b.txt"},
       .signalWhen = [&] { return lines(dir.read("Carbon_a.txt")).size() >= 3; },
       .signal = c.signal});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, "deadwood-cli: прервано (" + std::string(c.signal == SIGINT ? "SIGINT, Ctrl-C" : "SIGTERM") +
                         "): начатые файлы данных остановлены, новые не начаты\n"
                         "deadwood-cli: рассчитано полностью файлов данных: 1 из 3: q.txt\n"
                         "deadwood-cli: файлы результатов записаны полностью: Carbon_q.txt\n"
                         "deadwood-cli: файлы результатов не дописаны, в них меньше прогонов, чем задано: "
                         "Carbon_a.txt\n"
                         "deadwood-cli: не обработано файлов данных: 1\n"
                         "deadwood-cli: таблицы не заменены, в них прежнее содержимое: t.csv\n");
  EXPECT_NE(run.out.find("Файл данных: q.txt"), std::string::npos);
  EXPECT_EQ(run.out.find("Файл данных: a.txt"), std::string::npos);
  EXPECT_EQ(lines(dir.read("Carbon_q.txt")).size(), 30001u);
  const std::string cut = dir.read("Carbon_a.txt");
  EXPECT_TRUE(wholeLines(cut));
  EXPECT_LT(lines(cut).size(), 30001u);
  EXPECT_FALSE(fs::exists(dir.path() / "Carbon_b.txt"));
  EXPECT_EQ(dir.read("t.csv"), EarlierTable);
  EXPECT_FALSE(fs::exists(dir.path() / "t.csv.deadwood-tmp"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliInterrupt, ::testing::ValuesIn(interruptCases),
                         [](const auto& info) { return info.param.name; });

// A file-size limit that the table's header and first row fit and its second
// row crosses: the batch stops after the second file and says so.
TEST(CliTableFailure, SaysWhatRanAndThatTheRestNeverRan) {
  for (const bool results : {false, true}) {
    SCOPED_TRACE(results ? "--results" : "no --results");
    TempDir dir, reference;
    for (const TempDir* d : {&dir, &reference}) {
      d->write("a.txt", PlotA);
      d->write("b.txt", PlotB);
      d->write("c.txt", PlotA);
    }
    std::vector<std::string> args{"--csv", "t.csv", "--seed", "1", "-j", "1", "a.txt", "b.txt", "c.txt"};
    if (results) args.insert(args.begin(), "--results");
    ASSERT_EQ(runCli(reference.path(), args).status, 0);
    const auto rows = lines(reference.read("t.csv"));
    ASSERT_EQ(rows.size(), 4u);
    const rlim_t limit = rows[0].size() + rows[1].size() + 2 + rows[2].size() / 2;

    const CliRun run = runCli({.cwd = dir.path(), .args = args, .limits = {{RLIMIT_FSIZE, limit}}});
    EXPECT_EQ(run.status, 1);
    const std::string report =
        "deadwood-cli: расчёт остановлен: таблицу записать не удалось\n"
        "deadwood-cli: рассчитано полностью файлов данных: 2 из 3: a.txt, b.txt\n" +
        std::string(results ? "deadwood-cli: файлы результатов записаны полностью: Carbon_a.txt, Carbon_b.txt\n"
                            : "deadwood-cli: файлы результатов не записывались (без --results)\n") +
        "deadwood-cli: не обработано файлов данных: 1\n";
    ASSERT_GE(run.err.size(), report.size());
    EXPECT_EQ(run.err.substr(run.err.size() - report.size()), report) << run.err;
    EXPECT_NE(run.err.find("--csv: таблица \"t.csv\" неполная"), std::string::npos) << run.err;
    // No table before the call, so none after it; its whole rows are kept beside.
    EXPECT_FALSE(fs::exists(dir.path() / "t.csv"));
    EXPECT_EQ(dir.read("t.csv.incomplete"), rows[0] + "\n" + rows[1] + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "Carbon_c.txt"));
  }
}

// A thread takes its stack size from the stack limit: with a stack limit
// above the address space left, no worker thread can be started, and the
// calling thread does the work alone.
TEST(CliThreads, NoneToBeHadTheFilesRunOneByOne) {
  if (AddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more than the limit allows";
  TempDir dir, reference;
  for (const TempDir* d : {&dir, &reference}) {
    d->write("a.txt", PlotA);
    d->write("b.txt", PlotB);
    d->write("c.txt", PlotA);
  }
  const std::vector<std::string> files{"--results", "--json", "-n", "3", "--seed", "1", "a.txt", "b.txt", "c.txt"};
  std::vector<std::string> one = files, four = files;
  one.insert(one.begin(), {"-j", "1"});
  four.insert(four.begin(), {"-j", "4"});
  const CliRun expected = runCli(reference.path(), one);
  ASSERT_EQ(expected.status, 0);
  const CliRun run =
      runCli({.cwd = dir.path(), .args = four, .limits = {{RLIMIT_STACK, 1ull << 30}, {RLIMIT_AS, 512ull << 20}}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "deadwood-cli: система дала запустить не все потоки для файлов данных (0 из 3): файлы считаются по "
            "одному; результаты от этого не меняются\n");
  EXPECT_EQ(run.out, expected.out);
  for (const std::string name : {"Carbon_a.txt", "Carbon_b.txt", "Carbon_c.txt"})
    EXPECT_EQ(dir.read(name), reference.read(name)) << name;
}

}  // namespace
}  // namespace deadwood::testing
