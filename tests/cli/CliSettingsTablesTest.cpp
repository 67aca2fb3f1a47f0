// The tables and coefficients deadwood-cli takes beside the data: a table
// that cannot be read is refused naming its option and the table, a
// coefficient in a likely wrong unit is refused or told once for the call, and
// a densities row that no record took is told naming its line.

#include <gtest/gtest.h>

#include "RunCli.h"

namespace deadwood::testing {
namespace {

const std::string Spruce = "Порода;D1;D2;Длина\nЕ;20;15;3\nЕ;25;10;4\n";
const std::string Help = "\nСправка: deadwood-cli --help\n";

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

struct Refusal {
  const char* name;
  std::string table;  // written as t.csv; empty: none
  std::vector<std::string> args;
  std::string err;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class CliTablesRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(CliTablesRefused, BeforeAnyFileNamingTheOption) {
  const Refusal& c = GetParam();
  TempDir dir;
  dir.write("a.txt", Spruce);
  if (!c.table.empty()) dir.write("t.csv", c.table);
  std::vector<std::string> args = c.args;
  args.push_back("a.txt");
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "deadwood-cli: " + c.err + Help);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliTablesRefused,
    ::testing::Values(
        Refusal{"NoDensitiesFile", "", {"--densities", "nodens.csv"},
                "--densities: Не удалось открыть файл таблицы плотностей nodens.csv: нет такого файла или папки"},
        Refusal{"NoStrataFile", "", {"--strata", "nostrata.csv"},
                "--strata: Не удалось открыть файл таблицы стратов nostrata.csv: нет такого файла или папки"},
        Refusal{"DensitiesInUtf16", std::string("\xFF\xFE\x1A\x04;\0", 6), {"--densities", "t.csv"},
                "--densities: Файл таблицы плотностей t.csv записан в кодировке UTF-16; сохраните его как текст в "
                "Windows-1251 или UTF-8"},
        Refusal{"DecimalCommaInACommaDensities", "Код,Плотность\nЕ,0,45\n", {"--densities", "t.csv"},
                "--densities: Таблица плотностей t.csv, строка 2: 3 поля вместо 2, как в заголовке «Код,Плотность» — "
                "возможно, десятичная запятая: при запятой между полями число пишется с точкой (0.45) или в кавычках "
                "(\"0,45\")"},
        Refusal{"DecimalCommaInACommaStrata", "Страт,Площадь\nA,12,5\n", {"--strata", "t.csv"},
                "--strata: Таблица стратов t.csv, строка 2: 3 поля вместо 2, как в заголовке «Страт,Площадь» — "
                "возможно, десятичная запятая: при запятой между полями число пишется с точкой (0.45) или в кавычках "
                "(\"0,45\")"},
        Refusal{"CarbonFractionInPerCent", "", {"--carbon-fraction", "50"},
                "--carbon-fraction: \"50\" больше 1, а доля углерода в массе древесины не бывает больше 1; похоже, "
                "это проценты: 50 % — это 0,5"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Unit {
  const char* name;
  std::vector<std::string> args;
  std::string densities;  // written as d.csv and given by --densities; empty: none
  std::string warning;    // the line on standard error; empty: none at all
};
void PrintTo(const Unit& c, std::ostream* os) { *os << c.name; }

class CliCoefficientUnit : public ::testing::TestWithParam<Unit> {};

// Told once for the call, before the files, and the estimate runs with the
// value as given.
TEST_P(CliCoefficientUnit, ToldOnceForTheCall) {
  const Unit& c = GetParam();
  TempDir dir;
  dir.write("a.txt", Spruce);
  dir.write("b.txt", "Л,24.5,18,6.3\nЕ,30,20,2\n");
  std::vector<std::string> args{"--seed", "1"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  if (!c.densities.empty()) {
    dir.write("d.csv", c.densities);
    args.insert(args.end(), {"--densities", "d.csv"});
  }
  args.insert(args.end(), {"a.txt", "b.txt"});
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 0) << run.err;
  if (c.warning.empty()) {
    EXPECT_EQ(run.err.find("предупреждение"), std::string::npos) << run.err;
    return;
  }
  EXPECT_EQ(run.err.rfind("deadwood-cli: предупреждение: " + c.warning + "\n", 0), 0u) << run.err;
  EXPECT_EQ(count(run.err, c.warning), 1u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCoefficientUnit,
    ::testing::Values(
        Unit{"ConiferInKilograms", {"--conifer", "492"}, "",
             "--conifer: \"492\" больше 1,5 т/м³, а плотнее древесина не бывает; похоже, это кг/м³: 492 кг/м³ — "
             "это 0,492 т/м³, а расчёт идёт с 492 т/м³"},
        Unit{"DeciduousFarAbove", {"--deciduous", "36,1"}, "",
             "--deciduous: \"36,1\" больше 1,5 т/м³, а плотнее древесина не бывает; коэффициент задаётся в т/м³, "
             "расчёт идёт с 36,1 т/м³"},
        Unit{"TableDensityInKilograms", {}, "Код;Плотность\nЕ;520\nЛ;0,5\n",
             "Таблица плотностей d.csv, строка 2, плотность: \"520\" больше 1,5 т/м³, а плотнее древесина не бывает; "
             "похоже, это кг/м³: 520 кг/м³ — это 0,52 т/м³, а расчёт идёт с 520 т/м³"},
        Unit{"AtTheLimits", {"--conifer", "1,5", "--deciduous", "1.5", "--carbon-fraction", "1"}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows taken in one file or another are used by the call; the rest are told
// once, at its end, each by its line: a code of Latin letters for the
// data's Cyrillic ones as such.
TEST(CliDensities, ARowNoRecordOfTheCallTookIsTold) {
  TempDir dir;
  dir.write("a.txt", "Порода;D1;D2;Длина;Стадия\nЕ;20;15;3;1\n");
  dir.write("b.txt", "Порода;D1;D2;Длина;Стадия\nБ;20;15;3;2\nС;22;10;2;\n");
  dir.write("d.csv", "Код;Стадия;Плотность\nE;;0,2\nБ;3;0,5\nБ;;0,52\nС;;0,4\n");
  const CliRun run = runCli(dir.path(), {"--seed", "1", "--densities", "d.csv", "a.txt", "b.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string latin =
      "deadwood-cli: предупреждение: Таблица плотностей d.csv, строка 2: порода \"E\" не встречается в данных, "
      "плотность строки не использована; похоже на код \"Е\" данных: в таблице латинские буквы, в данных "
      "кириллические\n";
  const std::string stage =
      "deadwood-cli: предупреждение: Таблица плотностей d.csv, строка 3: плотность породы \"Б\", стадии 3 не взята "
      "ни одной записью (записей этой стадии нет)\n";
  EXPECT_EQ(count(run.err, latin), 1u) << run.err;
  EXPECT_EQ(count(run.err, stage), 1u) << run.err;
  EXPECT_EQ(count(run.err, "Таблица плотностей"), 2u) << run.err;

  const CliRun all = runCli(dir.path(), {"--seed", "1", "--densities", "d.csv", "b.txt"});
  EXPECT_NE(all.err.find("строка 2: порода \"E\" не встречается в данных, плотность строки не использована\n"),
            std::string::npos)
      << all.err;  // no data code looks like it in b.txt
}

}  // namespace
}  // namespace deadwood::testing
