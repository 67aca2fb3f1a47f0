// The coefficients' errors in deadwood-cli's outputs: only where some
// coefficient has one, every output otherwise byte for byte what it was; the
// plot's part beside model 1 and model 2, the study's systematic part with
// the sampling error and their total, the table's columns at the end.

#include <gtest/gtest.h>

#include <cmath>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

const std::string PlotA = "Х,20,20,3\nЛ,10,10,2\nХ,31,22,4\n";
const std::string PlotB = "Х,14,9,2\nЛ,24,18,6\nЛ,18,18,8\nХ,25,20,5\n";
const std::string Densities = "Код;Плотность;СКО\nХ;0,45;0,04\n";

struct Outputs {
  CliRun run;
  std::string csv, summaryCsv;
};

Outputs runWith(const std::vector<std::string>& extra, bool json) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  dir.write("d.txt", Densities);
  std::vector<std::string> args{"-L", "10", "-n", "5", "--seed", "9", "--csv", "t.csv", "--summary-csv", "s.csv"};
  args.insert(args.end(), extra.begin(), extra.end());
  if (json) args.push_back("--json");
  args.insert(args.end(), {"a.txt", "b.txt"});
  Outputs o{runCli(dir.path(), args), {}, {}};
  o.csv = dir.read("t.csv");
  o.summaryCsv = dir.read("s.csv");
  return o;
}

TEST(CliCoefficientErrors, ZeroErrorsLeaveEveryOutputAsItWas) {
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    const Outputs none = runWith({}, json);
    const Outputs zero =
        runWith({"--conifer-se", "0", "--deciduous-se", "0,0", "--carbon-fraction-se", "0"}, json);
    ASSERT_EQ(none.run.status, 0) << none.run.err;
    EXPECT_EQ(zero.run.out, none.run.out);
    EXPECT_EQ(zero.run.err, none.run.err);
    EXPECT_EQ(zero.csv, none.csv);
    EXPECT_EQ(zero.summaryCsv, none.summaryCsv);
  }
}

TEST(CliCoefficientErrors, ThePlotsAndTheStudysInTheJson) {
  const Outputs o = runWith({"--densities", "d.txt", "--carbon-fraction-se", "0.02"}, true);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const std::vector<nlohmann::json> lines = objects(o.run);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    const nlohmann::json& plot = lines[i];
    EXPECT_EQ(plot["parameters"]["densities"][0]["se"], 0.04);
    EXPECT_DOUBLE_EQ(plot["parameters"]["carbon_fraction_se"].get<double>(), static_cast<double>(0.02f));
    // At least the carbon fraction's share of each model's carbon.
    for (const char* model : {"model1", "model2"}) {
      const double se = plot[model]["se_coefficients"]["carbon"].get<double>();
      EXPECT_GT(se, static_cast<double>(0.02f) / 0.5 * plot[model]["carbon"].get<double>()) << model;
    }
  }
  const nlohmann::json& e = lines[2]["summary"]["coefficient_errors"]["model1"]["carbon"];
  const double sampling = e["se_sampling"], coefficients = e["se_coefficients"], total = e["se_total"];
  EXPECT_EQ(sampling, lines[2]["summary"]["model1"]["carbon"]["se"].get<double>());
  EXPECT_DOUBLE_EQ(total, std::sqrt(sampling * sampling + coefficients * coefficients));
  // Shared by the plots: the error of the mean's volumes, not divided by √2.
  const double plots = (lines[0]["model1"]["se_coefficients"]["carbon"].get<double>() +
                        lines[1]["model1"]["se_coefficients"]["carbon"].get<double>()) / 2;
  EXPECT_GT(coefficients, plots / std::sqrt(2.0) * 1.1);
  EXPECT_LE(coefficients, plots * (1 + 1e-12));
  const double df = e["df_total"];
  EXPECT_GT(df, 1);  // one plot's df and more
  EXPECT_LT(e["ci95_total"][0].get<double>(), e["mean"].get<double>() - 1.96 * total);
}

TEST(CliCoefficientErrors, TheTablesEndWithThemAndTheTextTellsThem) {
  const Outputs o = runWith({"--conifer-se", "0.05", "--summary"}, false);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const std::vector<std::string> rows = lines(o.csv);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].ends_with(",model1_pieces_se_transects,model1_carbon_se_coefficients,model2_carbon_se_coefficients"))
      << rows[0];
  const Outputs none = runWith({"--summary"}, false);
  const std::vector<std::string> before = lines(none.csv);
  // The same row, two fields more.
  EXPECT_TRUE(rows[1].starts_with(before[1] + ",")) << rows[1];
  EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), ','), std::count(before[1].begin(), before[1].end(), ',') + 2);
  const std::vector<std::string> summary = lines(o.summaryCsv);
  ASSERT_GE(summary.size(), 4u);
  EXPECT_TRUE(o.summaryCsv.starts_with(none.summaryCsv));
  EXPECT_TRUE(summary[summary.size() - 4].starts_with("model1_carbon_coefficients,2,")) << summary[summary.size() - 4];
  EXPECT_TRUE(summary[summary.size() - 3].starts_with("model1_carbon_total,2,"));
  EXPECT_TRUE(summary[summary.size() - 1].starts_with("model2_carbon_total,2,"));
  // Their rows have every column of the header, so a reader of the table
  // finds the level's interval where the figures' rows have it.
  for (const std::string& row : summary)
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), std::count(summary[0].begin(), summary[0].end(), ',')) << row;
  EXPECT_NE(o.run.out.find("Ст. ошибка углерода от погрешности коэффициентов (тС/га): модель 1 "), std::string::npos);
  EXPECT_NE(o.run.out.find("Погрешность коэффициентов (систематическая, общая для всех участков), углерод (тС/га):\n"
                           "  модель 1: ст. ошибка выборки "),
            std::string::npos)
      << o.run.out;
}

// A table with the coefficients' columns is one of this program's: a later
// call may replace it, with or without them.
TEST(CliCoefficientErrors, ATableWithTheirColumnsMayBeReplaced) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  for (const bool comma : {false, true}) {
    SCOPED_TRACE(comma ? "--decimal-comma" : "comma");
    std::vector<std::string> args{"-L", "10", "--seed", "9", "--csv", "t.csv", "a.txt"};
    if (comma) args.push_back("--decimal-comma");
    std::vector<std::string> withErrors = args;
    withErrors.insert(withErrors.end(), {"--conifer-se", "0.05"});
    ASSERT_EQ(runCli(dir.path(), withErrors).status, 0);
    const CliRun again = runCli(dir.path(), args);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(dir.read("t.csv").find("se_coefficients"), std::string::npos);
  }
}

}  // namespace
}  // namespace deadwood::testing
