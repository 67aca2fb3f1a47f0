// A parameter text that cannot be read is bad usage: it is read once, before
// any file, and gives exit status 2 and one message naming the option as the
// user typed it, however many files follow; no file is run.

#include <gtest/gtest.h>

#include "RunCli.h"

namespace deadwood::testing {
namespace {

struct BadParameter {
  std::string name;
  std::vector<std::string> args;
  std::string message;  // after "deadwood-cli: "
};

void PrintTo(const BadParameter& c, std::ostream* os) { *os << c.name; }

const BadParameter badParameters[] = {
    {"LengthNotANumber", {"--length=abc"}, "--length (-L): \"abc\" не является числом"},
    {"ShortLengthNotANumber", {"-L", "10 м"}, "--length (-L): \"10 м\" не является числом"},
    {"LengthZero", {"--length=0"}, "--length (-L): длина должна быть не меньше 1 м, задано 0"},
    {"LengthNegative", {"--length=-5"}, "--length (-L): длина должна быть не меньше 1 м, задано -5"},
    {"LengthOutOfRange", {"--length=40000"}, "--length (-L): \"40000\" вне диапазона целых чисел -32768..32767"},
    // Shown as typed, bytes and all.
    {"LengthNotUtf8", {"--length=\xE4\xEB"}, "--length (-L): \"\xE4\xEB\" не является числом"},
    {"ConiferTwoSeparators", {"--conifer=1,2,3"}, "--conifer: \"1,2,3\" не является числом"},
    {"DeciduousTwoPoints", {"--deciduous=1.2.3"}, "--deciduous: \"1.2.3\" не является числом"},
    {"CarbonFractionOutOfRange", {"--carbon-fraction=1e39"},
     "--carbon-fraction: \"1e39\" вне диапазона чисел одинарной точности"},
    {"RunsNotANumber", {"-n", "пять"}, "--runs (-n): \"пять\" не является числом"},
    {"RunsZero", {"--runs=0"}, "--runs (-n): число прогонов должно быть не меньше 1, задано 0"},
    {"RunsNegative", {"--runs=-1"}, "--runs (-n): число прогонов должно быть не меньше 1, задано -1"},
    // A negative coefficient would give negative carbon; zero stays allowed.
    {"ConiferNegative", {"--conifer", "-0,5"},
     "--conifer: \"-0,5\" меньше нуля, коэффициент не бывает отрицательным"},
    {"DeciduousNegative", {"--deciduous=-0.361"},
     "--deciduous: \"-0.361\" меньше нуля, коэффициент не бывает отрицательным"},
    {"CarbonFractionNegative", {"--carbon-fraction=-1e-30"},
     "--carbon-fraction: \"-1e-30\" меньше нуля, коэффициент не бывает отрицательным"},
    // The coefficients' standard errors: numbers ≥ 0.
    {"ConiferSeNegative", {"--conifer-se=-0,01"},
     "--conifer-se: \"-0,01\" меньше нуля, стандартная ошибка не бывает отрицательной"},
    {"DeciduousSeNotANumber", {"--deciduous-se", "нет"}, "--deciduous-se: \"нет\" не является числом"},
    {"CarbonFractionSeNotANumber", {"--carbon-fraction-se=nan"}, "--carbon-fraction-se: \"nan\" не является числом"},
    // Echoed cut and with control characters visible, as the data file's texts.
    {"LengthWithControlCharacters", {"-L", "1\x1B[2J\r"}, "--length (-L): \"1\\x1B[2J\\x0D\" не является числом"},
    {"LengthLongText", {"-L", std::string(5000, '9') + "x"},
     "--length (-L): \"" + std::string(40, '9') + "…\" не является числом"},
    // The first bad text stops the reading.
    {"TwoBadTexts", {"-n", "x", "-L", "y"}, "--length (-L): \"y\" не является числом"},
};

class CliBadParameter : public ::testing::TestWithParam<BadParameter> {};

TEST_P(CliBadParameter, GivesOneMessageAndRunsNoFile) {
  TempDir dir;
  dir.write("a.txt", "Л,20,20,5\n");
  dir.write("b.txt", "Х,12,7,0.4\n");
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--results", "--csv", "t.csv", "a.txt", "missing.txt", "b.txt"});
    if (json) args.push_back("--json");
    const CliRun run = runCli(dir.path(), args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "deadwood-cli: " + GetParam().message + "\nСправка: deadwood-cli --help\n");
    for (const char* written : {"Carbon_a.txt", "Carbon_b.txt", "t.csv"})
      EXPECT_FALSE(std::filesystem::exists(dir.path() / written)) << written;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBadParameter, ::testing::ValuesIn(badParameters),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::testing
