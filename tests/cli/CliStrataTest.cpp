// A study laid out in strata, as the field table names them: the stratified
// summary from the plots' own figures, and what is refused, by stratum and line.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "RunCli.h"
#include "StrataStand.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

const std::string& Stand = StrataStand;
const std::string& Areas = StrataAreas;

TEST(CliStrata, TheSummaryWeightsTheStrataMeansByArea) {
  TempDir dir;
  dir.write("stand.txt", Stand);
  dir.write("strata.txt", Areas);
  const CliRun run =
      runCli(dir.path(), {"--json", "--seed", "3", "-n", "4", "--strata", "strata.txt", "--summary-csv", "s.csv", "stand.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 6u);
  const json& s = all[5].at("summary");
  EXPECT_EQ(s["design"], "stratified");
  EXPECT_EQ(all[0]["stratum"], "Ельник");  // from its first row
  EXPECT_EQ(all[4]["stratum"], "Сосняк");
  EXPECT_EQ(s["stand_area"], 50);
  // By hand from the plots' figures: W 0.25 and 0.75, each stratum's mean.
  const auto carbon = [&](std::size_t i) { return all[i]["model1"]["carbon"].get<double>(); };
  const double spruce = (carbon(0) + carbon(1)) / 2, pine = (carbon(2) + carbon(3) + carbon(4)) / 3;
  EXPECT_NEAR(s["model1"]["carbon"]["mean"].get<double>(), 0.25 * spruce + 0.75 * pine, 1e-12);
  ASSERT_EQ(s["strata"].size(), 2u);
  EXPECT_EQ(s["strata"][0]["stratum"], "Ельник");
  EXPECT_EQ(s["strata"][0]["plots"], 2);
  EXPECT_EQ(s["strata"][0]["weight"], 0.25);
  EXPECT_EQ(s["strata"][0]["sampled_fraction"], 2 / 12.5);
  EXPECT_NEAR(s["strata"][1]["model1"]["carbon"]["mean"].get<double>(), pine, 1e-12);
  EXPECT_TRUE(s["model1"]["carbon"]["df"].is_number());
  EXPECT_NE(dir.read("s.csv").find("\nmodel1_carbon@Сосняк,3,"), std::string::npos) << dir.read("s.csv");

  const CliRun text = runCli(dir.path(), {"--seed", "3", "-n", "4", "--strata", "strata.txt", "stand.txt"});
  EXPECT_NE(text.out.find("По стратам: насаждение 50 га"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Страт Сосняк: 37"), std::string::npos) << text.out;
}

// The cells of the summary table's row of `figure` (no quoted cells in these
// rows); of "figure", its header.
std::vector<std::string> rowOf(const std::string& table, const std::string& figure) {
  const std::size_t found = figure == "figure" ? table.find("figure,") : table.find("\n" + figure + ",");
  if (found == std::string::npos) return {};
  const std::size_t begin = figure == "figure" ? found : found + 1;
  const std::string line = table.substr(begin, table.find('\n', begin) - begin);
  std::vector<std::string> cells;
  std::size_t from = 0;
  for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
    cells.push_back(line.substr(from, comma - from));
  cells.push_back(line.substr(from));
  return cells;
}

// Where the header names `column`; past its end where it does not.
std::size_t columnOf(const std::vector<std::string>& header, const std::string& column) {
  return static_cast<std::size_t>(std::find(header.begin(), header.end(), column) - header.begin());
}

// The stand in its strata through deadwood-cli, `options` before its file.
CliRun runStrata(TempDir& dir, std::vector<std::string> options) {
  dir.write("stand.txt", Stand);
  dir.write("strata.txt", Areas);
  std::vector<std::string> args{"--seed", "3", "-n", "4", "--strata", "strata.txt"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("stand.txt");
  return runCli(dir.path(), args);
}

TEST(CliStrata, ThePlanAllocatesThePlotsToTheStrata) {
  TempDir dir;
  const CliRun run = runStrata(dir, {"--json", "--plan", "20", "--summary-csv", "s.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto all = objects(run);
  const json& s = all.back().at("summary");
  const json& plan = s.at("plan");
  EXPECT_EQ(plan["level"], 95);
  EXPECT_EQ(plan["half_width"], 20);
  const json& carbon = plan["model1"]["carbon"];
  const json& proportional = carbon.at("proportional");
  ASSERT_EQ(proportional["strata"].size(), 2u);
  EXPECT_EQ(proportional["strata"][1]["stratum"], "Сосняк");
  const int spruce = proportional["strata"][0]["plots"], pine = proportional["strata"][1]["plots"];
  EXPECT_EQ(proportional["plots"], spruce + pine);
  EXPECT_EQ(carbon["plots"], proportional["plots"]);
  // In proportion to the areas, 1 : 3, each share rounded up.
  EXPECT_GE(pine, 3 * spruce - 3);
  EXPECT_LE(pine, 3 * spruce);
  EXPECT_TRUE(carbon.at("neyman")["plots"].is_number());

  // The table's rows carry the same plan: the stand's totals, each stratum's share.
  const std::string table = dir.read("s.csv");
  const std::vector<std::string> stand = rowOf(table, "model1_carbon"), inPine = rowOf(table, "model1_carbon@Сосняк");
  const std::vector<std::string> header = rowOf(table, "figure");
  ASSERT_EQ(stand.size(), header.size()) << table;
  ASSERT_EQ(inPine.size(), header.size()) << table;
  const std::size_t plans = columnOf(header, "plan_plots");
  EXPECT_EQ(stand[plans], std::to_string(carbon["plots"].get<int>()));
  EXPECT_EQ(stand[plans + 1], std::to_string(proportional["plots"].get<int>()));
  EXPECT_EQ(stand[plans + 2], std::to_string(carbon["neyman"]["plots"].get<int>()));
  EXPECT_EQ(inPine[plans], "");
  EXPECT_EQ(inPine[plans + 1], std::to_string(pine));
  EXPECT_EQ(inPine[plans + 2], std::to_string(carbon["neyman"]["strata"][1]["plots"].get<int>()));

  const CliRun text = runStrata(dir, {"--plan", "20"});
  EXPECT_NE(text.out.find("План: 95% ДИ среднего не шире ±20%; участки по стратам, коэф. вариации внутри стратов\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find(", пропорционально: " + std::to_string(spruce + pine) + " (Ельник " +
                          std::to_string(spruce) + ", Сосняк " + std::to_string(pine) + "), оптимально (Нейман): "),
            std::string::npos)
      << text.out;
}

// Where a figure's symmetric interval reaches below zero, the log-normal one
// beside it, in each output alike; where it does not, nothing new.
TEST(CliStrata, ALowEndBelowZeroGetsThePositiveIntervalInEveryOutput) {
  TempDir dir;
  const CliRun run = runStrata(dir, {"--json", "--summary-csv", "s.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto all = objects(run);
  const json& s = all.back().at("summary");
  const std::string table = dir.read("s.csv");
  const std::vector<std::string> header = rowOf(table, "figure");
  const std::size_t positive = columnOf(header, "ci_positive_low");
  std::size_t below = 0, above = 0;
  for (const char* model : {"model1", "model2"})
    for (const auto& [quantity, f] : s[model].items()) {
      const std::vector<std::string> row = rowOf(table, std::string(model) + "_" + quantity);
      ASSERT_EQ(row.size(), header.size()) << quantity;
      const double low = f["ci95"][0], mean = f["mean"];
      if (low < 0) {
        ++below;
        ASSERT_TRUE(f.contains("ci_positive")) << f;
        EXPECT_EQ(f["ci_form"], "lognormal");
        const double a = f["ci_positive"][0], b = f["ci_positive"][1];
        EXPECT_GT(a, 0);
        EXPECT_NEAR(a * b, mean * mean, 1e-12 * mean * mean);  // symmetric on the log scale
        EXPECT_EQ(std::stod(row[positive]), a);
        EXPECT_EQ(std::stod(row[positive + 1]), b);
        EXPECT_EQ(row[positive + 2], "lognormal");
      } else {
        ++above;
        EXPECT_FALSE(f.contains("ci_positive")) << f;
        EXPECT_FALSE(f.contains("ci_form")) << f;
        EXPECT_EQ(row[positive], "");
        EXPECT_EQ(row[positive + 2], "symmetric");
      }
    }
  // This stand has both kinds, so both paths ran.
  EXPECT_GT(below, 0u);
  EXPECT_GT(above, 0u);
  const CliRun text = runStrata(dir, {});
  EXPECT_NE(text.out.find("ДИ ниже нуля: логнормальный ДИ"), std::string::npos) << text.out;
}

struct StrataRefusal {
  const char* name;
  std::string data, strata;
  std::vector<std::string> args;
  int status;
  std::string err;  // a line of standard error
};

void PrintTo(const StrataRefusal& c, std::ostream* os) { *os << c.name; }

class CliStrataRefused : public ::testing::TestWithParam<StrataRefusal> {};

TEST_P(CliStrataRefused, NamingTheStratumAndLine) {
  const StrataRefusal& c = GetParam();
  TempDir dir;
  dir.write("stand.txt", c.data);
  dir.write("strata.txt", c.strata);
  std::vector<std::string> args{"--seed", "3", "-n", "2"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("stand.txt");
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, c.status);
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliStrataRefused,
    ::testing::Values(
        StrataRefusal{"TwoStrataInAPlot", Stand + "5;Ельник;Е;20;10;1\n", Areas, {"--strata", "strata.txt"}, 1,
                      "deadwood-cli: stand.txt: участок 5: Файл данных stand.txt, строка 10: страт участка \"5\" \"Ельник\", а "
                      "в строке 8 — \"Сосняк\": участок лежит в одном страте\n"},
        StrataRefusal{"StratumNotInTheTable", Stand, "Страт;Площадь\nЕльник;12,5\nБерезняк;20\n",
                      {"--strata", "strata.txt"}, 1,
                      "deadwood-cli: stand.txt: участок 3: Файл данных stand.txt, строка 5: страта \"Сосняк\" нет в "
                      "таблице стратов strata.txt\n"},
        StrataRefusal{"OnePlotInAStratum", Stand + "6;Березняк;Б;20;10;1\n", Areas + "Березняк;3\n",
                      {"--strata", "strata.txt"}, 1,
                      "deadwood-cli: сводка по стратам: в страте \"Березняк\" (таблица стратов strata.txt, строка 4) "
                      "один участок: по одному участку дисперсия страта неизвестна; нужно не меньше 2 участков в каждом "
                      "страте\n"},
        StrataRefusal{"StratumSmallerThanItsPlots", Stand, "Страт;Площадь\nЕльник;1,5\nСосняк;37,5\n",
                      {"--strata", "strata.txt"}, 1,
                      "deadwood-cli: сводка по стратам: площадь страта \"Ельник\" 1,5 га (таблица стратов strata.txt, "
                      "строка 2) меньше площади его участков 2 га\n"},
        StrataRefusal{"NoStratumColumn", "Е,21.5,16,2.5\n", Areas, {"--strata", "strata.txt"}, 1,
                      "deadwood-cli: stand.txt: с --strata у каждого участка нужен страт (столбец «Страт» или "
                      "stratum), а в файле данных stand.txt его нет\n"},
        StrataRefusal{"TwoStrataInAFileOfOnePlot", "Страт;Порода;D1;D2;Длина\nЕльник;Е;20;10;1\nСосняк;Е;20;10;1\n",
                      Areas, {}, 1,
                      "deadwood-cli: stand.txt: Файл данных stand.txt, строка 3: страт \"Сосняк\", а в строке 2 — "
                      "\"Ельник\": в файле одного участка страт один\n"},
        StrataRefusal{"WithAStandArea", Stand, Areas, {"--strata", "strata.txt", "--stand-area", "100"}, 2,
                      "deadwood-cli: --stand-area и --strata вместе не задаются: площадь насаждения — сумма площадей "
                      "стратов\nСправка: deadwood-cli --help\n"},
        StrataRefusal{"ATableWithoutAreas", Stand, "Страт\nЕльник\n", {"--strata", "strata.txt"}, 2,
                      "deadwood-cli: --strata: Таблица стратов strata.txt, строка 1: в заголовке «Страт» нет столбцов "
                      "«Площадь» (area)\nСправка: deadwood-cli --help\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Plots of unequal transect lengths: the ratio of means, weighted by area.
TEST(CliUnequalPlots, TheMeanIsWeightedByThePlotsAreas) {
  TempDir dir;
  dir.write("stand.txt",
            "Участок;Порода;D1;D2;Длина;Длина трансекты\n"
            "1;Е;21,5;16;2,5;50\n2;Е;27,9;19;5,5;100\n3;С;18;12;6;100\n3;Б;30;22;4,1;100\n");
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "3", "-n", "2", "--summary", "stand.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 4u);
  const json& s = all[3].at("summary");
  EXPECT_EQ(s["design"], "ratio");
  const auto carbon = [&](std::size_t i) { return all[i]["model1"]["carbon"].get<double>(); };
  EXPECT_NEAR(s["model1"]["carbon"]["mean"].get<double>(),
              (0.25 * carbon(0) + carbon(1) + carbon(2)) / 2.25, 1e-12);
  // Under strata such plots are a ratio of means in each stratum: of one
  // stratum, the same ratio (its own area's correction aside).
  dir.write("strata.txt", "stratum;area\nA;10\n");
  dir.write("in-a.txt",
            "Участок;Страт;Порода;D1;D2;Длина;Длина трансекты\n"
            "1;A;Е;21,5;16;2,5;50\n2;A;Е;27,9;19;5,5;100\n3;A;С;18;12;6;100\n");
  const CliRun strata = runCli(dir.path(), {"--json", "--seed", "3", "-n", "2", "--strata", "strata.txt", "in-a.txt"});
  ASSERT_EQ(strata.status, 0) << strata.err;
  const auto byStratum = objects(strata);
  const json& t = byStratum.back().at("summary");
  EXPECT_EQ(t["design"], "stratified-ratio");
  const auto carbonOf = [&](std::size_t i) { return byStratum[i]["model1"]["carbon"].get<double>(); };
  EXPECT_NEAR(t["model1"]["carbon"]["mean"].get<double>(), (0.25 * carbonOf(0) + carbonOf(1) + carbonOf(2)) / 2.25,
              1e-12);
  EXPECT_EQ(t["strata"][0]["plots"], 3);
}

}  // namespace
}  // namespace deadwood::testing
