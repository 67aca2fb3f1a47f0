// The summary's precision through deadwood-cli: --level, the summary table
// that reproduces each interval from its own columns, the totals in every
// output.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "JsonLines.h"
#include "RunCli.h"
#include "StrataStand.h"
#include "deadwood/study/SummaryLevel.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

const std::string& Stand = StrataStand;
const std::string& Areas = StrataAreas;

// A plain table: fields between commas, none quoted.
std::vector<std::map<std::string, std::string>> tableRows(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream l(line);
    for (std::string field; std::getline(l, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    lines.push_back(fields);
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::map<std::string, std::string> row;
    for (std::size_t k = 0; k < lines[0].size(); ++k) row[lines[0][k]] = k < lines[i].size() ? lines[i][k] : "";
    rows.push_back(row);
  }
  return rows;
}

double number(const std::string& field) { return field.empty() ? std::nan("") : std::stod(field); }

struct DesignCase {
  const char* name;
  std::vector<std::string> args;
  const char* design;
  const std::string* stand = &Stand;
};

void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

const DesignCase designCases[] = {
    {"StratifiedAtNinety", {"--strata", "strata.txt", "--level", "90"}, "stratified"},
    {"StratifiedAtNinetyFive", {"--strata", "strata.txt"}, "stratified"},
    {"StandAreaAtNinety", {"--stand-area", "20", "--level", "90"}, "srs-finite"},
    {"EndlessAtNinety", {"--level", "90"}, "srs"},
    {"StrataOfUnequalPlotsAtNinety", {"--strata", "strata.txt", "--level", "90"}, "stratified-ratio",
     &StrataStandUnequal},
};

class CliSummaryTable : public ::testing::TestWithParam<DesignCase> {};

// mean ∓ t(level, df) × se from the row's own columns gives its interval's
// ends to the bit, and total ∓ t × total_se the total's; the JSON holds the
// same numbers.
TEST_P(CliSummaryTable, ReproducesEachInterval) {
  const DesignCase& c = GetParam();
  TempDir dir;
  dir.write("stand.txt", *c.stand);
  dir.write("strata.txt", Areas);
  std::vector<std::string> args{"--json", "--seed", "3", "-n", "4", "--summary-csv", "s.csv"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("stand.txt");
  const CliRun run = runCli(dir.path(), args);
  ASSERT_EQ(run.status, 0) << run.err;
  const json summary = objects(run).back().at("summary");
  const auto rows = tableRows(dir.read("s.csv"));
  const bool strata = std::string(c.design).starts_with("stratified");
  ASSERT_EQ(rows.size(), strata ? 32u : 16u);
  const std::string level = std::find(c.args.begin(), c.args.end(), "90") != c.args.end() ? "90" : "95";
  EXPECT_EQ(summary["level"], std::stoi(level));
  for (const auto& row : rows) {
    const std::string& figure = row.at("figure");
    SCOPED_TRACE(figure);
    EXPECT_EQ(row.at("level"), level);
    const bool comparison = figure.starts_with("model2_");
    const bool stratum = figure.find('@') != std::string::npos;
    EXPECT_EQ(row.at("design"), comparison && figure.find("_model1_") != std::string::npos ? "srs"
                                : stratum ? (std::string(c.design) == "stratified-ratio" ? "ratio-finite" : "srs-finite")
                                          : c.design);
    const double mean = number(row.at("mean")), se = number(row.at("se")), df = number(row.at("df"));
    ASSERT_TRUE(se > 0) << row.at("se");
    const double t = study::tQuantile(*study::summaryLevel(level), df), t95 = study::tQuantile(0.95, df);
    EXPECT_EQ(mean - t * se, number(row.at("ci_low")));
    EXPECT_EQ(mean + t * se, number(row.at("ci_high")));
    EXPECT_EQ(mean - t95 * se, number(row.at("ci95_low")));
    EXPECT_EQ(mean + t95 * se, number(row.at("ci95_high")));
    EXPECT_EQ(100 * (t * se) / std::fabs(mean), number(row.at("relative_half_width")));
    if (row.at("total").empty()) {
      EXPECT_TRUE(comparison || std::string(c.design) == "srs");
      continue;
    }
    const double total = number(row.at("total")), totalSe = number(row.at("total_se"));
    EXPECT_EQ(total, mean * number(row.at("stand_area")));
    EXPECT_EQ(totalSe, se * number(row.at("stand_area")));
    EXPECT_EQ(total - t * totalSe, number(row.at("total_ci_low")));
    EXPECT_EQ(total + t * totalSe, number(row.at("total_ci_high")));
    if (stratum || comparison) continue;
    const std::size_t at = figure.find('_');
    const json& f = summary[figure.substr(0, at)][figure.substr(at + 1)];
    EXPECT_EQ(f["ci"][0].get<double>(), number(row.at("ci_low")));
    EXPECT_EQ(f["relative_half_width"].get<double>(), number(row.at("relative_half_width")));
    EXPECT_EQ(f["df"].get<double>(), df);
    EXPECT_EQ(f["total"]["value"].get<double>(), total);
    EXPECT_EQ(f["total"]["ci"][1].get<double>(), number(row.at("total_ci_high")));
    EXPECT_EQ(f["total"]["ci95"][0].get<double>(), total - t95 * totalSe);
    EXPECT_EQ(f.contains("deff"), std::string(c.design) == "stratified");
    if (f.contains("deff")) {
      EXPECT_EQ(f["deff"].get<double>(), number(row.at("deff")));
    }
    EXPECT_EQ(number(row.at("sampled_fraction")), summary["sampled_fraction"].get<double>());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliSummaryTable, ::testing::ValuesIn(designCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliSummaryLevel, TheTextShowsTheLevelsIntervalAndTheTotals) {
  TempDir dir;
  dir.write("stand.txt", Stand);
  dir.write("strata.txt", Areas);
  const CliRun ninety = runCli(dir.path(), {"--seed", "3", "-n", "4", "--strata", "strata.txt", "--level", "90", "stand.txt"});
  ASSERT_EQ(ninety.status, 0) << ninety.err;
  const auto head = ninety.out.find("среднее", ninety.out.find("Сводка по участкам"));
  ASSERT_NE(head, std::string::npos) << ninety.out;
  const std::string captions = ninety.out.substr(head, ninety.out.find('\n', head) - head);
  EXPECT_LT(captions.find("95% ДИ: от"), captions.find("90% ДИ: от")) << captions;
  EXPECT_TRUE(captions.ends_with("   ±, % среднего")) << captions;
  EXPECT_NE(ninety.out.find("Итого на площадь (т С, м3, м2, фрагментов):\n"), std::string::npos) << ninety.out;
  EXPECT_NE(ninety.out.find("\nНасаждение, 50 га, модель 1\n  Углерод (тС) "), std::string::npos) << ninety.out;
  EXPECT_NE(ninety.out.find("\nСтрат Сосняк, 37.5 га, модель 2\n"), std::string::npos) << ninety.out;
  EXPECT_NE(ninety.out.find("±, % (90% ДИ)"), std::string::npos) << ninety.out;
  // Without an area or a level: as before, no total and no other level.
  const CliRun plain = runCli(dir.path(), {"--seed", "3", "-n", "4", "--summary", "stand.txt"});
  EXPECT_EQ(plain.out.find("90%"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("Итого"), std::string::npos) << plain.out;
}

struct LevelRefusal {
  const char* name;
  std::string value;
};

void PrintTo(const LevelRefusal& c, std::ostream* os) { *os << c.name; }

const LevelRefusal levelRefusals[] = {{"Eighty", "80"}, {"AShare", "0.9"}, {"Empty", ""}, {"Words", "девяносто"}};

class CliLevelRefused : public ::testing::TestWithParam<LevelRefusal> {};

TEST_P(CliLevelRefused, NamingTheValue) {
  TempDir dir;
  dir.write("stand.txt", Stand);
  const CliRun run = runCli(dir.path(), {"--level", GetParam().value, "stand.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "deadwood-cli: --level: \"" + GetParam().value +
                         "\" — не уровень доверия сводки: 90 или 95 (%)\nСправка: deadwood-cli --help\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliLevelRefused, ::testing::ValuesIn(levelRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A summary table written before its precision columns is still this
// program's table: replaced, not refused.
TEST(CliSummaryLevel, ASummaryTableOfBeforeItsPrecisionColumnsIsReplaced) {
  TempDir dir;
  dir.write("stand.txt", Stand);
  dir.write("s.csv", "figure,plots,mean,sd,se,ci95_low,ci95_high\nmodel1_carbon,5,1,1,1,0,2\n");
  const CliRun run = runCli(dir.path(), {"--seed", "3", "-n", "2", "--summary-csv", "s.csv", "stand.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(dir.read("s.csv").starts_with("figure,plots,mean,sd,se,ci95_low,ci95_high,design,")) << dir.read("s.csv");
}

}  // namespace
}  // namespace deadwood::testing
