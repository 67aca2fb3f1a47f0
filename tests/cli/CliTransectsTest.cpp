// Several transects a plot, each with its own length and slope: model 1 of
// the plot over their horizontal length end to end, each one's own estimate,
// and the plot's error from the spread between them.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

const std::string Header = "Участок;Трансекта;Порода;D1;D2;Длина;Длина трансекты\n";
const std::string RowsA = "1;a;Е;21;16;2;11,34\n1;a;Л;18;12;6;\n";
const std::string RowsB = "1;b;Е;30;22;4;12,62\n1;b;Е;12;9;3,5;\n1;b;Л;25;14;1,5;\n";

json only(const TempDir& dir, const std::string& file) {
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "8", "-n", "2", file});
  EXPECT_EQ(run.status, 0) << run.err;
  return objects(run).at(0);
}

TEST(CliTransects, APlotOfTwoIsEachAloneLengthWeighted) {
  TempDir dir;
  dir.write("plot.txt", Header + RowsA + RowsB);
  dir.write("a.txt", Header + RowsA);
  dir.write("b.txt", Header + RowsB);
  const json plot = only(dir, "plot.txt"), a = only(dir, "a.txt"), b = only(dir, "b.txt");
  EXPECT_TRUE(plot["model2"].is_null());
  EXPECT_EQ(plot["horizontal_length"].get<double>(), 11.34 + 12.62);
  ASSERT_EQ(plot["transects"].size(), 2u);
  const json& ta = plot["transects"][0];
  const json& tb = plot["transects"][1];
  EXPECT_EQ(ta["id"], "a");
  EXPECT_EQ(ta["length"].get<double>(), 11.34);
  EXPECT_EQ(ta["slope"].get<double>(), 0);
  EXPECT_EQ(ta["horizontal_length"].get<double>(), 11.34);
  EXPECT_EQ(ta["records"], 2);
  EXPECT_EQ(tb["records"], 3);
  // Each transect's own model 1 is the transect estimated alone, bit for bit.
  for (const char* key : {"carbon", "pieces", "volume", "surface", "se"}) {
    EXPECT_EQ(ta["model1"][key].dump(), a["model1"][key].dump()) << key;
    EXPECT_EQ(tb["model1"][key].dump(), b["model1"][key].dump()) << key;
  }
  // The plot: their mean weighted by length; its error from their spread.
  const double la = 11.34, lb = 12.62, L = la + lb;
  for (const char* key : {"carbon", "volume", "surface"}) {
    const double ya = a["model1"][key].get<double>(), yb = b["model1"][key].get<double>();
    const double Y = plot["model1"][key].get<double>();
    EXPECT_NEAR(Y, (la * ya + lb * yb) / L, 1e-12 * Y) << key;
    const double se = std::sqrt(2 * (la * la * (ya - Y) * (ya - Y) + lb * lb * (yb - Y) * (yb - Y)) / (L * L));
    EXPECT_NEAR(plot["model1"]["se_transects"][key].get<double>(), se, 1e-12 * se) << key;
    // The compound-Poisson error stays beside it.
    EXPECT_GT(plot["model1"]["se"][key].get<double>(), 0) << key;
  }
}

// One transect: its own figures are the plot's, and no error between transects.
TEST(CliTransects, OneTransectHasNoErrorBetweenTransects) {
  TempDir dir;
  dir.write("a.txt", Header + RowsA);
  const json a = only(dir, "a.txt");
  ASSERT_EQ(a["transects"].size(), 1u);
  EXPECT_EQ(a["transects"][0]["model1"]["carbon"].dump(), a["model1"]["carbon"].dump());
  EXPECT_FALSE(a["model1"].contains("se_transects"));
  EXPECT_TRUE(a["model2"].is_object());
}

std::string shortest(double v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

class CliSlope : public ::testing::TestWithParam<double> {};

// Measured along a slope of s %, the transect is L / √(1 + (s/100)²) of
// horizontal length: the plot is the plot of that length, model 2 too.
TEST_P(CliSlope, IsThePlotOfTheHorizontalLength) {
  const double s = GetParam();
  const double g = s / 100;
  const double horizontal = 20 / std::sqrt(1 + g * g);
  TempDir dir;
  dir.write("slope.txt", "Порода;D1;D2;Длина;Длина трансекты;Уклон\nЕ;21;16;2;20;" + shortest(s) + "\nЛ;18;12;6;;\n");
  dir.write("level.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;21;16;2;" + shortest(horizontal) + "\nЛ;18;12;6;\n");
  const json slope = only(dir, "slope.txt"), level = only(dir, "level.txt");
  for (const char* key : {"model1", "model2", "records"}) EXPECT_EQ(slope[key].dump(), level[key].dump()) << key;
  if (s == 0) {
    EXPECT_EQ(horizontal, 20);
  } else {
    EXPECT_EQ(slope["horizontal_length"].get<double>(), horizontal);
  }
}

INSTANTIATE_TEST_SUITE_P(Percent, CliSlope, ::testing::Values(0.0, 10.0, 50.0));

TEST(CliSlope, ByHand) {
  // 10 %: √1.01; 50 %: √1.25.
  EXPECT_NEAR(20 / std::sqrt(1 + 0.1 * 0.1), 19.900743804199783, 1e-13);
  EXPECT_NEAR(20 / std::sqrt(1 + 0.5 * 0.5), 17.888543819998318, 1e-13);
}

TEST(CliTransects, TextAndTableShowThem) {
  TempDir dir;
  dir.write("plot.txt", Header + RowsA + RowsB);
  const CliRun text = runCli(dir.path(), {"--seed", "8", "-n", "2", "plot.txt"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("  Ст. ошибка углерода между трансектами (тС/га): "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  Трансекта \"b\": длина 12.62 м, по горизонтали 12.62 м, пересечений 3, углерод (тС/га) "),
            std::string::npos)
      << text.out;
  const CliRun table = runCli(dir.path(), {"--seed", "8", "-n", "2", "--csv", "-", "plot.txt"});
  ASSERT_EQ(table.status, 0) << table.err;
  const auto rows = lines(table.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].ends_with(",model2_reason,transects,model1_carbon_se_transects,model1_volume_se_transects,"
                                "model1_surface_se_transects,model1_pieces_se_transects"))
      << rows[0];
  const json j = only(dir, "plot.txt");
  const std::string tail = ",2," + shortest(j["model1"]["se_transects"]["carbon"].get<double>()) + ",";
  EXPECT_NE(rows[1].find(tail), std::string::npos) << rows[1];
}

}  // namespace
}  // namespace deadwood::testing
