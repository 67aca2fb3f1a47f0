// Output that cannot be written is a failure: a full device or a closed
// standard output gives exit status 1 and a message on standard error, once,
// and the estimate's files are still written as they would be otherwise.

#include <gtest/gtest.h>

#include "DirectStart.h"
#include "Fixtures.h"
#include "ForkCli.h"
#include "PlotSeeds.h"

namespace deadwood::testing {
namespace {

// Pipe: the reader has gone, as `| head -1` leaves it once it has its line.
enum class Stdout { Full, Closed, Pipe };

struct StdoutCase {
  std::string name;
  Stdout target;
  std::vector<std::string> args;
  std::string message;
  bool results;  // the data files a.txt and b.txt are estimated with --results
  std::string runs = "1";
};

void PrintTo(const StdoutCase& c, std::ostream* os) { *os << c.name; }

const std::string Full = "deadwood-cli: не удалось записать в стандартный вывод: нет места на диске\n";
const std::string Closed = "deadwood-cli: не удалось записать в стандартный вывод: стандартный вывод закрыт\n";
const std::string Pipe = "deadwood-cli: не удалось записать в стандартный вывод: читающая сторона канала закрыта\n";

const StdoutCase stdoutCases[] = {
    {"TextToFullDevice", Stdout::Full, {"--results", "--seed", "1", "a.txt", "b.txt"}, Full, true},
    {"JsonToFullDevice", Stdout::Full, {"--results", "--json", "--seed", "1", "a.txt", "b.txt"}, Full, true},
    {"TextToClosedOutput", Stdout::Closed, {"--results", "--seed", "1", "a.txt", "b.txt"}, Closed, true},
    {"JsonToClosedOutput", Stdout::Closed, {"--results", "--json", "--seed", "1", "a.txt", "b.txt"}, Closed, true},
    {"HelpToFullDevice", Stdout::Full, {"--help"}, Full, false},
    {"VersionToClosedOutput", Stdout::Closed, {"--version"}, Closed, false},
    // Side by side, the second file is still running when the first block
    // meets the closed pipe.
    {"TextToClosedPipe", Stdout::Pipe, {"--results", "--seed", "1", "-n", "300", "-j", "2", "a.txt", "b.txt"}, Pipe,
     true, "300"},
    {"JsonToClosedPipe", Stdout::Pipe, {"--results", "--json", "--seed", "1", "-n", "300", "a.txt", "b.txt"}, Pipe,
     true, "300"},
    {"HelpToClosedPipe", Stdout::Pipe, {"--help"}, Pipe, false},
};

class CliStdout : public ::testing::TestWithParam<StdoutCase> {};

TEST_P(CliStdout, AFailedWriteIsExitStatus1WithAMessage) {
  const StdoutCase& c = GetParam();
  TempDir dir, window;
  for (const TempDir* d : {&dir, &window}) {
    d->write("a.txt", PlotA);
    d->write("b.txt", PlotB);
  }
  const CliRun run = runCliPrepared(dir.path(), c.args, [&c] {
    if (c.target == Stdout::Closed) {
      close(1);
    } else if (c.target == Stdout::Pipe) {
      // The program must protect itself, not inherit protection from the test.
      std::signal(SIGPIPE, SIG_DFL);
      int ends[2];
      if (pipe(ends) != 0 || dup2(ends[1], 1) < 0) _exit(124);
      close(ends[0]);
      close(ends[1]);
    } else {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0 || dup2(full, 1) < 0) _exit(124);
    }
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, c.message);
  if (c.results) {
    // Nothing meant for standard output lands in a file the program opened.
    const std::string names[] = {"a.txt", "b.txt"};
    for (std::size_t k = 0; k < std::size(names); ++k) {
      const std::string& name = names[k];
      SCOPED_TRACE(name);
      startDirect(window.dir(), name, {{InputBox::Text5, c.runs}}, cli::seedOfPlace(1, k), true);
      EXPECT_EQ(dir.read("Carbon_" + name), window.read("Carbon_" + name));
      EXPECT_EQ(dir.read(name), window.read(name));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliStdout, ::testing::ValuesIn(stdoutCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::testing
