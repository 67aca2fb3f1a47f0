// Each plot of a call is seeded by its place among the call's plots: a
// table's plots get the seeds the same plots as separate files, in that
// order, get, and no two plots of a call share a seed however many there are.

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "RunCli.h"
#include "deadwood/PlotSeeds.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Two plots in one table, and the same plots as files of their own.
const std::string TwoPlots = "Участок;Порода;D1;D2;Длина\n1;Е;21,5;16;2,5\n1;Л;30;22;4,1\n2;Е;27,9;19;5,5\n";
const std::string PlotOne = "Е,21.5,16,2.5\nЛ,30,22,4.1\n";
const std::string PlotTwo = "Е,27.9,19,5.5\n";
const std::string Other = "Л,18,12,6\n";

TEST(CliPlotPlaces, ATablesPlotsTakeTheSeedsOfTheSamePlotsAsFiles) {
  TempDir dir;
  dir.write("study.txt", TwoPlots);
  dir.write("p1.txt", PlotOne);
  dir.write("p2.txt", PlotTwo);
  dir.write("a.txt", Other);
  dir.write("b.txt", Other);
  const std::vector<std::string> common{"--json", "--seed", "7", "-n", "3"};
  // A table first, between files, and last.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> calls{
      {{"study.txt", "a.txt", "b.txt"}, {"p1.txt", "p2.txt", "a.txt", "b.txt"}},
      {{"a.txt", "study.txt", "b.txt"}, {"a.txt", "p1.txt", "p2.txt", "b.txt"}},
      {{"a.txt", "b.txt", "study.txt"}, {"a.txt", "b.txt", "p1.txt", "p2.txt"}},
  };
  for (const auto& [withTable, asFiles] : calls) {
    SCOPED_TRACE(withTable[0] + " " + withTable[1] + " " + withTable[2]);
    std::vector<std::string> args = common;
    args.insert(args.end(), withTable.begin(), withTable.end());
    const auto table = objects(runCli(dir.path(), args));
    args = common;
    args.insert(args.end(), asFiles.begin(), asFiles.end());
    const auto files = objects(runCli(dir.path(), args));
    ASSERT_EQ(table.size(), 4u);
    ASSERT_EQ(files.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(table[i]["seed"], deadwood::seedOfPlace(7, i)) << i;
      EXPECT_EQ(files[i]["seed"], table[i]["seed"]) << i;
      EXPECT_EQ(bits(files[i]["model2"]["carbon"].get<double>()), bits(table[i]["model2"]["carbon"].get<double>()))
          << i;
    }
  }
  // The first three places of seed 7, by hand: 7 xor fmix32(k × 0x9E3779B9).
  const auto table = objects(runCli(dir.path(), {"--json", "--seed", "7", "study.txt", "a.txt"}));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0]["seed"], 7u);
  EXPECT_EQ(table[1]["seed"], 2462723849u);
  EXPECT_EQ(table[2]["seed"], 1020716020u);
}

// A table of two plots, then a table of 65 536 plots with nothing on them
// (no runs, quick; a command line of 65 536 names would not fit Windows'
// 32 767 characters): the last plot is place 65 537, not the first table's
// second plot again.
TEST(CliPlotPlaces, NoTwoOfMoreThan65536PlotsShareASeed) {
  TempDir dir;
  dir.write("study.txt", TwoPlots);
  std::string many = "Участок;Порода;D1;D2;Длина\n";
  for (int plot = 1; plot <= 65536; ++plot) many += std::to_string(plot) + ";;;;\n";
  dir.write("many.txt", many);
  const CliRun run = runCli(dir.path(), {"--seed", "3", "--csv", "t.csv", "study.txt", "many.txt"});
  ASSERT_EQ(run.status, 0) << run.err.substr(0, 300);
  const auto rows = lines(dir.read("t.csv"));
  ASSERT_EQ(rows.size(), 65539u);
  std::set<std::string> seeds;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::size_t from = rows[i].find(',', rows[i].find(',') + 1) + 1;  // after file and plot
    seeds.insert(rows[i].substr(from, rows[i].find(',', from) - from));
  }
  EXPECT_EQ(seeds.size(), 65538u);
  EXPECT_TRUE(rows.back().starts_with("many.txt,65536," + std::to_string(deadwood::seedOfPlace(3, 65537)) + ","))
      << rows.back();
}

}  // namespace
}  // namespace deadwood::testing
