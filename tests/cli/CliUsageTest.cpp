// Bad usage is refused with exit status 2 and a Russian explanation; --help
// and --version answer and exit 0.

#include <gtest/gtest.h>

#include "RunCli.h"

namespace deadwood::testing {
namespace {

struct UsageCase {
  std::string name;
  std::vector<std::string> args;
  std::string message;  // the first line on standard error
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

const UsageCase usageCases[] = {
    {"NoDataFile", {"--seed", "1"}, "deadwood-cli: не задан ни один файл данных"},
    {"UnknownOption", {"--colour", "a.txt"}, "deadwood-cli: лишние или неизвестные аргументы: --colour"},
    {"SeedWithoutValue", {"a.txt", "--seed"}, "deadwood-cli: у параметра --seed нет значения"},
    {"SeedNegative", {"--seed", "-1", "a.txt"},
     "deadwood-cli: --seed: \"-1\" не является целым числом от 0 до 4294967295"},
    {"SeedPastRange", {"--seed", "4294967296", "a.txt"},
     "deadwood-cli: --seed: \"4294967296\" не является целым числом от 0 до 4294967295"},
    {"SeedFraction", {"--seed", "1.5", "a.txt"},
     "deadwood-cli: --seed: \"1.5\" не является целым числом от 0 до 4294967295"},
    {"SeedWithSign", {"--seed", "+7", "a.txt"},
     "deadwood-cli: --seed: \"+7\" не является целым числом от 0 до 4294967295"},
    {"JobsZero", {"--jobs", "0", "a.txt"},
     "deadwood-cli: --jobs: \"0\" не является целым числом от 1 до 1024"},
    {"JobsPastRange", {"-j", "1025", "a.txt"},
     "deadwood-cli: --jobs: \"1025\" не является целым числом от 1 до 1024"},
    {"JobsNotANumber", {"-j", "all", "a.txt"},
     "deadwood-cli: --jobs: \"all\" не является целым числом от 1 до 1024"},
    {"SeedWithControlCharacters", {"--seed", "\x1B]0;x\x07", "a.txt"},
     "deadwood-cli: --seed: \"\\x1B]0;x\\x07\" не является целым числом от 0 до 4294967295"},
    {"SeedLong", {"--seed", std::string(1000, '7'), "a.txt"},
     "deadwood-cli: --seed: \"" + std::string(40, '7') + "…\" не является целым числом от 0 до 4294967295"},
    {"JobsWithControlCharacters", {"-j", "\x01", "a.txt"},
     "deadwood-cli: --jobs: \"\\x01\" не является целым числом от 1 до 1024"},
    // A file name that begins with '-' is taken for an option.
    {"LoneDashedFileName", {"-a.txt"},
     "deadwood-cli: не задан ни один файл данных: \"-a.txt\" принят за параметр, а такого параметра нет; файл "
     "с именем на «-» задайте после «--»: deadwood-cli -- -a.txt"},
    {"DashedFileNameAfterAFile", {"a.txt", "-b.txt"},
     "deadwood-cli: лишние или неизвестные аргументы: -b.txt; файл с именем на «-» задайте после «--»: "
     "deadwood-cli -- -b.txt"},
    {"UnknownOptionWithControlCharacters", {"--x\x1B[2J", "a.txt"},
     "deadwood-cli: лишние или неизвестные аргументы: --x\\x1B[2J"},
    {"BothTablesInOneFileWithControlCharacters", {"--csv", "t\n.csv", "--summary-csv", "t\n.csv", "a.txt"},
     "deadwood-cli: --csv и --summary-csv: задан один и тот же файл \"t\\x0A.csv\""},
    {"OptionTwice", {"-n", "2", "--runs", "3", "a.txt"}, "deadwood-cli: параметр --runs задан больше одного раза"},
    // Two outputs on one stream would make neither readable.
    {"TableAndJsonOnOutput", {"--csv", "-", "--json", "a.txt"},
     "deadwood-cli: --csv - и --json: оба пишут в стандартный вывод"},
    {"SummaryTableAndJsonOnOutput", {"--summary-csv", "-", "--json", "a.txt"},
     "deadwood-cli: --summary-csv - и --json: оба пишут в стандартный вывод"},
    {"BothTablesOnOutput", {"--csv", "-", "--summary-csv", "-", "a.txt"},
     "deadwood-cli: --csv и --summary-csv: в стандартный вывод можно направить только одну таблицу"},
    {"SummaryBesideTableOnOutput", {"--csv", "-", "--summary", "a.txt"},
     "deadwood-cli: --summary при --csv -: сводку некуда записать, задайте ей файл: --summary-csv FILE"},
    {"BothTablesInOneFile", {"--csv", "t.csv", "--summary-csv", "t.csv", "a.txt"},
     "deadwood-cli: --csv и --summary-csv: задан один и тот же файл \"t.csv\""},
    // A table never lands on an input or another output of the call.
    {"TableOverADataFile", {"--csv", "a.txt", "a.txt"},
     "deadwood-cli: --csv: файл таблицы a.txt — один из файлов данных"},
    {"TableOverADataFileByAnotherName", {"--summary-csv", "./a.txt", "a.txt"},
     "deadwood-cli: --summary-csv: файл таблицы ./a.txt — один из файлов данных"},
    {"TableOverAResultsFile", {"--results", "--csv", "Carbon_a.txt", "a.txt"},
     "deadwood-cli: --csv: файл таблицы Carbon_a.txt — файл результатов одного из файлов данных"},
    {"TableOverThePicture", {"--plot", "p.svg", "--csv", "p.svg", "a.txt"},
     "deadwood-cli: --csv: файл таблицы p.svg — файл рисунка (--plot)"},
    // Only the two there are, as written: no other spelling is guessed at.
    {"UnitsUnknown", {"--units", "cm", "a.txt"},
     "deadwood-cli: --units: \"cm\" — нет таких единиц: metric (метрические) или us (дюймы, футы, акры)"},
    {"UnitsInCapitals", {"--units", "US", "a.txt"},
     "deadwood-cli: --units: \"US\" — нет таких единиц: metric (метрические) или us (дюймы, футы, акры)"},
    {"UnitsEmpty", {"--units", "", "a.txt"},
     "deadwood-cli: --units: \"\" — нет таких единиц: metric (метрические) или us (дюймы, футы, акры)"},
    {"DecimalCommaWithoutTable", {"--decimal-comma", "a.txt"},
     "deadwood-cli: --decimal-comma действует только на таблицы: задайте --csv FILE или --summary-csv FILE"},
};

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, IsRefusedWithStatus2) {
  TempDir dir;
  dir.write("a.txt", "Л,20,20,5\n");
  const CliRun run = runCli(dir.path(), GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().message + "\nСправка: deadwood-cli --help\n");
  // Nothing ran: no results file, no output.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Carbon_a.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "t.csv"));
  EXPECT_EQ(dir.read("a.txt"), "Л,20,20,5\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliUsage, ::testing::ValuesIn(usageCases),
                         [](const auto& info) { return info.param.name; });

TEST(CliUsage, HelpAndVersion) {
  TempDir dir;
  const CliRun help = runCli(dir.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Использование: deadwood-cli [ПАРАМЕТРЫ] DATAFILE..."), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--seed N"), std::string::npos) << help.out;
  // Every status the program ends with, an interrupt's too.
  EXPECT_NE(help.out.find("Код завершения: 0 - все файлы обработаны, 1 - хотя бы один файл с ошибкой, 2 - ошибка в "
                          "командной строке, 130 - прервано Ctrl-C (SIGINT), 143 - прервано сигналом SIGTERM."),
            std::string::npos)
      << help.out;

  const CliRun version = runCli(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("deadwood-cli ") + DEADWOOD_VERSION + "\n");
}

// The help in groups, each option under its own: what it reads, the model,
// the outputs, the study's design, the running.
TEST(CliUsage, HelpGroupsTheOptions) {
  TempDir dir;
  const CliRun help = runCli(dir.path(), {"--help"});
  ASSERT_EQ(help.status, 0);
  const std::pair<const char*, std::vector<const char*>> groups[] = {
      {"Входные данные:", {"--deciduous-codes TEXT", "--densities FILE", "--units metric|us"}},
      {"Модель:", {"-L,--length TEXT=100", "--conifer TEXT", "--deciduous TEXT", "--carbon-fraction TEXT",
                   "-n,--runs TEXT=1", "--seed N", "--edge clip|torus|buffer", "--bootstrap B"}},
      {"Вывод:", {"--results", "--json", "--plot FILE.svg", "--csv FILE", "--summary-csv FILE", "--decimal-comma"}},
      {"Схема исследования:", {"--summary ", "--stand-area HA", "--plan E", "--strata FILE"}},
      {"Запуск:", {"-j,--jobs N", "-h,--help", "--version"}},
  };
  std::size_t at = 0;
  for (const auto& [group, options] : groups) {
    // Appended, not "\n" + …: g++ 12 for mingw takes that for an overlapping copy.
    std::string heading = "\n";
    heading += group;
    heading += '\n';
    const std::size_t head = help.out.find(heading, at);
    ASSERT_NE(head, std::string::npos) << group << " after " << at << "\n" << help.out;
    const std::size_t end = help.out.find("\n\n", head + 1);
    const std::string body = help.out.substr(head, end - head);
    for (const char* option : options)
      EXPECT_NE(body.find(std::string("\n  ").append(option)), std::string::npos) << option << " under " << group;
    at = end;
  }
}

}  // namespace
}  // namespace deadwood::testing
