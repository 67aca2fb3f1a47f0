// Output that cannot be written is a failure: a full device or a closed
// standard output gives exit status 1 and a message on standard error, once,
// and the estimate's files are still written as they would be otherwise.

#include <gtest/gtest.h>

#include "DirectStart.h"
#include "Fixtures.h"
#include "RunCli.h"
#include "deadwood/PlotSeeds.h"

namespace deadwood::testing {
namespace {

struct StdoutCase {
  std::string name;
  OutStream target;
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
    {"TextToFullDevice", OutStream::Full, {"--results", "--seed", "1", "a.txt", "b.txt"}, Full, true},
    {"JsonToFullDevice", OutStream::Full, {"--results", "--json", "--seed", "1", "a.txt", "b.txt"}, Full, true},
    {"TextToClosedOutput", OutStream::Closed, {"--results", "--seed", "1", "a.txt", "b.txt"}, Closed, true},
    {"JsonToClosedOutput", OutStream::Closed, {"--results", "--json", "--seed", "1", "a.txt", "b.txt"}, Closed, true},
    {"HelpToFullDevice", OutStream::Full, {"--help"}, Full, false},
    {"VersionToClosedOutput", OutStream::Closed, {"--version"}, Closed, false},
    // Side by side, the second file is still running when the first block
    // meets the closed pipe.
    {"TextToClosedPipe", OutStream::ReaderGone, {"--results", "--seed", "1", "-n", "300", "-j", "2", "a.txt", "b.txt"}, Pipe,
     true, "300"},
    {"JsonToClosedPipe", OutStream::ReaderGone, {"--results", "--json", "--seed", "1", "-n", "300", "a.txt", "b.txt"}, Pipe,
     true, "300"},
    {"HelpToClosedPipe", OutStream::ReaderGone, {"--help"}, Pipe, false},
};

class CliStdout : public ::testing::TestWithParam<StdoutCase> {};

TEST_P(CliStdout, AFailedWriteIsExitStatus1WithAMessage) {
  const StdoutCase& c = GetParam();
  TempDir dir, window;
  for (const TempDir* d : {&dir, &window}) {
    d->write("a.txt", PlotA);
    d->write("b.txt", PlotB);
  }
  const CliRun run = runCli({.cwd = dir.path(), .args = c.args, .out = c.target});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, c.message);
  if (c.results) {
    // Nothing meant for standard output lands in a file the program opened.
    const std::string names[] = {"a.txt", "b.txt"};
    for (std::size_t k = 0; k < std::size(names); ++k) {
      const std::string& name = names[k];
      SCOPED_TRACE(name);
      startDirect(window.dir(), name, {{InputBox::Text5, c.runs}}, deadwood::seedOfPlace(1, k), true);
      EXPECT_EQ(dir.read("Carbon_" + name), window.read("Carbon_" + name));
      EXPECT_EQ(dir.read(name), window.read(name));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliStdout, ::testing::ValuesIn(stdoutCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::testing
