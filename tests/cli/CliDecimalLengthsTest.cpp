// A field table's D2 and transect length are used as read, decimals and all;
// model 2 drops its pieces over a square of that decimal side.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

constexpr double Pi = 3.14159265358979323846;

// Model 1 of one record by its formula: 1.57·L/len pieces a plot of L², a cone
// of the two diameters; t C/ha, m³/ha, m²/ha, pieces/ha.
struct Model1 {
  double carbon, volume, surface, pieces;
};
Model1 byHand(double d1, double d2, double len, double L, double density, double fraction) {
  const double r1 = d1 / 200, r2 = d2 / 200;
  const double cone = Pi * (r1 * r1 + r1 * r2 + r2 * r2) / 3 * len;  // m³
  const double n = 1.57 * L / len / (L * L) * 10000;
  return {n * cone * density * fraction, n * cone, n * Pi * (d1 + d2) / 200 * len, std::floor(n)};
}

void expectClose(double value, double expected, const char* what) {
  EXPECT_NEAR(value, expected, 1e-12 * std::fabs(expected)) << what;
}

struct DecimalCase {
  const char* name;
  std::string table;
  double d2, L;
};

void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.name; }

const DecimalCase decimalCases[] = {
    {"DecimalD2", "D1;D2;Длина;Порода\n20;12,7;3;Е\n", 12.7, 100},
    {"DecimalLength", "Порода;D1;D2;Длина;Длина трансекты\nЕ;20;13;3;15,24\n", 13, 15.24},
    {"BothOfAPlot", "Участок;Порода;D1;D2;Длина;Длина трансекты\n4;Е;20;12.7;3;7.3152\n", 12.7, 7.3152},
};

class CliDecimalLengths : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(CliDecimalLengths, Model1TakesThemAsRead) {
  const DecimalCase& c = GetParam();
  TempDir dir;
  dir.write("t.txt", c.table);
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "5", "-n", "3", "--conifer", "0.5", "t.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json o = objects(run).at(0);
  EXPECT_FALSE(o.contains("warnings")) << o.dump();  // nothing rounded
  const Model1 m = byHand(20, c.d2, 3, c.L, 0.5, 0.5);
  expectClose(o["model1"]["carbon"].get<double>(), m.carbon, "carbon");
  expectClose(o["model1"]["volume"].get<double>(), m.volume, "volume");
  expectClose(o["model1"]["surface"].get<double>(), m.surface, "surface");
  EXPECT_EQ(o["model1"]["pieces"].get<double>(), m.pieces);
  if (c.L != 100) {
    EXPECT_EQ(o["horizontal_length"].get<double>(), c.L);
  } else {
    EXPECT_FALSE(o.contains("horizontal_length"));
  }
  // Model 2's pieces per hectare are the drawn over the square of side L.
  for (const json& r : o["model2"]["runs"])
    EXPECT_EQ(r["pieces"].get<double>(), (r["drawn"].get<double>() * 10000) / (c.L * c.L));
}

INSTANTIATE_TEST_SUITE_P(Tables, CliDecimalLengths, ::testing::ValuesIn(decimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's length column gives the L the plot was estimated with.
TEST(CliDecimalLengths, TableShowsTheLengthAsRead) {
  TempDir dir;
  dir.write("t.txt", "Участок;Порода;D1;D2;Длина;Длина трансекты\n4;Е;20;13;3;15,24\n5;Е;20;13;3;15\n");
  const CliRun run = runCli(dir.path(), {"--csv", "-", "--seed", "5", "t.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[1].find(",15.24,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(",15,"), std::string::npos) << rows[2];
}

// The seed's four columns keep their whole centimetres: D2 rounded, halves to even.
TEST(CliDecimalLengths, TheSeedsFileKeepsItsWholeD2) {
  TempDir dir;
  dir.write("seed.txt", "Е,20,12.5,3\n");
  dir.write("whole.txt", "Е,20,12,3\n");
  const CliRun seed = runCli(dir.path(), {"--json", "--seed", "5", "seed.txt"});
  const CliRun whole = runCli(dir.path(), {"--json", "--seed", "5", "whole.txt"});
  ASSERT_EQ(seed.status, 0) << seed.err;
  EXPECT_EQ(objects(seed).at(0)["model1"].dump(), objects(whole).at(0)["model1"].dump());
}

// Model 2's replicates drop their pieces over the plot's own decimal side.
TEST(CliDecimalLengths, ReplicatesTakeTheDecimalSide) {
  TempDir dir;
  const std::string head = "Порода;D1;D2;Длина;Длина трансекты\n";
  const std::string rows = "Е;20;13;3;{}\nЛ;18;12;2;\nЕ;31;20;5;\nЕ;12;8;1,5;\n";
  const auto table = [&](const std::string& L) {
    std::string t = head + rows;
    t.replace(t.find("{}"), 2, L);
    return t;
  };
  dir.write("decimal.txt", table("15,24"));
  dir.write("whole.txt", table("15"));
  const auto bootstrap = [&](const char* file) {
    const CliRun run = runCli(dir.path(), {"--json", "--seed", "5", "--bootstrap", "30", file});
    EXPECT_EQ(run.status, 0) << run.err;
    return objects(run).at(0)["model2"]["se"];
  };
  const json decimal = bootstrap("decimal.txt"), whole = bootstrap("whole.txt");
  EXPECT_NE(decimal["pieces"].get<double>(), whole["pieces"].get<double>());
  EXPECT_NE(decimal["carbon"].get<double>(), whole["carbon"].get<double>());
}

}  // namespace
}  // namespace deadwood::testing
