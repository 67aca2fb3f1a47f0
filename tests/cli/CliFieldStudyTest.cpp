// A study as a field crew keeps it: its own species codes, plots with nothing
// on them, a seed per plot, one table for many plots.

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <nlohmann/json.hpp>

#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

std::vector<json> objects(const CliRun& run) {
  std::vector<json> out;
  for (const std::string& line : lines(run.out)) out.push_back(json::parse(line));
  return out;
}

// Every number under a and b alike, bit for bit.
void expectSameBits(const json& a, const json& b, const std::string& where) {
  if (a.is_number()) {
    ASSERT_TRUE(b.is_number()) << where;
    EXPECT_EQ(bits(a.get<double>()), bits(b.get<double>())) << where;
    return;
  }
  if (a.is_object() || a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (const auto& [key, value] : a.items()) expectSameBits(value, a.is_array() ? b.at(std::stoul(key)) : b.at(key), where + "/" + key);
    return;
  }
  EXPECT_EQ(a, b) << where;
}

// Model 1, model 2 with its runs, and the record count.
void expectSameNumbers(const json& a, const json& b) {
  for (const char* key : {"model1", "model2", "records"}) expectSameBits(a.at(key), b.at(key), key);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Birch and aspen beside spruce and pine in the usual Russian notation.
const std::string Crew =
    "Е,24.5,18,6.3\n"
    "Б,31.2,20,4.1\n"
    "С,12.0,8,2.5\n"
    "Ос,18.7,12,7.9\n"
    "б,9.8,6,1.7\n"
    "Б,40.3,25,9.6\n";

struct CodesCase {
  const char* name;
  const char* option;  // --deciduous-codes
  std::vector<std::pair<std::string, std::string>> recode;  // each made «Л» in the file compared with
  int deciduous;
};

class CliDeciduousCodes : public ::testing::TestWithParam<CodesCase> {};

TEST_P(CliDeciduousCodes, NumbersAreThoseOfTheFileRecodedToL) {
  const CodesCase& c = GetParam();
  TempDir dir;
  std::string recoded = Crew;
  for (const auto& [from, to] : c.recode) recoded = replaced(recoded, from + ",", to + ",");
  dir.write("crew.txt", Crew);
  dir.write("recoded.txt", recoded);
  const CliRun crew = runCli(dir.path(), {"--json", "--seed", "17", "-n", "3", "--deciduous-codes", c.option, "crew.txt"});
  const CliRun plain = runCli(dir.path(), {"--json", "--seed", "17", "-n", "3", "recoded.txt"});
  ASSERT_EQ(crew.status, 0) << crew.err;
  ASSERT_EQ(plain.status, 0) << plain.err;
  const json a = objects(crew).at(0), b = objects(plain).at(0);
  expectSameNumbers(a, b);
  EXPECT_EQ(a["species"]["deciduous"], c.deciduous);
  json codes = json::array();
  for (const std::string& code : std::vector<std::string>{"Л"}) codes.push_back(code);
  EXPECT_EQ(b["parameters"]["deciduous_codes"], codes);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CliDeciduousCodes,
    ::testing::Values(CodesCase{"Birch", "Л,Б", {{"Б", "Л"}}, 2},
                      CodesCase{"BirchAndAspenWithBlanks", "Б, Ос", {{"Б", "Л"}, {"Ос", "Л"}}, 3},
                      // Lower-case б is not Б: conifer in both.
                      CodesCase{"CaseKept", "Б", {{"Б", "Л"}}, 2},
                      // Л is not among them: a file without Л has nothing to recode.
                      CodesCase{"NoneOfTheFile", "Лц", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliDeciduousCodesOption, ModelOneOfOnePieceByHand) {
  TempDir dir;
  dir.write("one.txt", "Б,20,20,5\n");
  // (100 × 1.57 / 5) × (π × 0.03) × 5 × 0.5 × ρ / 3, ρ the single-precision 0.361 or 0.492.
  for (const auto& [option, carbon] :
       std::vector<std::pair<std::vector<std::string>, double>>{{{}, 1.21334594818408},
                                                                {{"--deciduous-codes", "Б"}, 0.890280237665399}}) {
    std::vector<std::string> args{"--json", "--seed", "1", "-n", "1"};
    args.insert(args.end(), option.begin(), option.end());
    args.push_back("one.txt");
    const CliRun run = runCli(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(objects(run).at(0)["model1"]["carbon"].get<double>(), carbon, 1e-14);
  }
}

TEST(CliDeciduousCodesOption, RecordedInTheTableAndRefusedEmpty) {
  TempDir dir;
  dir.write("crew.txt", Crew);
  const CliRun run = runCli(dir.path(), {"--seed", "1", "-n", "1", "--deciduous-codes", "Б,Ос", "--csv", "-", "crew.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find(",runs,deciduous_codes,"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find(",\"Б,Ос\","), std::string::npos) << rows[1];
  for (const char* bad : {"", "Б,,Ос", "Б, "}) {
    const CliRun refused = runCli(dir.path(), {"--deciduous-codes", bad, "crew.txt"});
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.err.find("--deciduous-codes: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("пустой код породы"), std::string::npos) << refused.err;
  }
}

}  // namespace
}  // namespace deadwood::testing

namespace deadwood::testing {
namespace {

// A plot whose transect crossed nothing counts in the study with its zeros.
TEST(CliZeroPlot, CountsInTheSummaryWithItsZeros) {
  TempDir dir;
  dir.write("a.txt", "Л,24.5,18,6.3\nХ,31.2,20,4.1\n");
  dir.write("empty.txt", "");
  dir.write("header.txt", "Порода;D1;D2;Длина\r\n");
  dir.write("c.txt", "Х,33.5,21,7.2\nЛ,14,9,3.3\n");
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "4", "-n", "2", "--summary", "a.txt", "empty.txt",
                                         "header.txt", "c.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "deadwood-cli: empty.txt: пересечений нет, запас 0\n"
            "deadwood-cli: header.txt: пересечений нет, запас 0\n");
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 5u);
  for (const std::size_t zero : {1u, 2u}) {
    SCOPED_TRACE(all[zero]["file"].get<std::string>());
    EXPECT_EQ(all[zero]["records"], 0);
    EXPECT_EQ(all[zero]["model1"]["carbon"], 0);
    EXPECT_EQ(all[zero]["model2"]["carbon"], 0);
    EXPECT_EQ(all[zero]["model2"]["pieces"], 0);
    EXPECT_EQ(all[zero]["model2"]["runs"].size(), 0u);
  }
  const json& summary = all.back().at("summary");
  EXPECT_EQ(summary["plots"], 4);
  const double sum = all[0]["model1"]["carbon"].get<double>() + all[3]["model1"]["carbon"].get<double>();
  const double mean = summary["model1"]["carbon"]["mean"].get<double>();
  EXPECT_DOUBLE_EQ(mean, sum / 4);
  EXPECT_EQ(summary["model2"]["carbon"]["mean"].get<double>() * 4,
            all[0]["model2"]["carbon"].get<double>() + all[3]["model2"]["carbon"].get<double>());
}

}  // namespace
}  // namespace deadwood::testing

namespace deadwood::testing {
namespace {

const std::string SeedPlot = "Л,24.5,18,6.3\nХ,31.2,20,4.1\nЛ,12.0,8,2.5\n";

// Each plot of a call its own seed; given back alone, it gives the plot's numbers.
TEST(CliPlotSeeds, DistinctAndEachReproducesItsPlotAlone) {
  TempDir dir;
  const std::vector<std::string> files{"a.txt", "b.txt", "c.txt", "d.txt"};
  for (const std::string& f : files) dir.write(f, SeedPlot);  // alike: only the seed tells them apart
  for (const bool given : {true, false}) {
    SCOPED_TRACE(given ? "--seed 9" : "from the time of day");
    std::vector<std::string> args{"--json", "-n", "2", "-j", "4"};
    if (given) args.insert(args.end(), {"--seed", "9"});
    args.insert(args.end(), files.begin(), files.end());
    const CliRun run = runCli(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto all = objects(run);
    ASSERT_EQ(all.size(), files.size());
    if (given) {
      EXPECT_EQ(all[0]["seed"], 9);
    }
    std::set<std::uint32_t> seeds;
    for (const json& j : all) seeds.insert(j["seed"].get<std::uint32_t>());
    EXPECT_EQ(seeds.size(), files.size());
    for (const json& j : all) {
      const std::string seed = std::to_string(j["seed"].get<std::uint32_t>());
      const CliRun alone = runCli(dir.path(), {"--json", "-n", "2", "--seed", seed, j["file"].get<std::string>()});
      ASSERT_EQ(alone.status, 0) << alone.err;
      const json again = objects(alone).at(0);
      EXPECT_EQ(again["seed"], j["seed"]);
      expectSameNumbers(j, again);
    }
  }
}

// The table and the text block carry each plot's seed too.
TEST(CliPlotSeeds, PrintedInTheTableAndTheText) {
  TempDir dir;
  dir.write("a.txt", SeedPlot);
  dir.write("b.txt", SeedPlot);
  const CliRun json = runCli(dir.path(), {"--json", "-n", "1", "--seed", "9", "a.txt", "b.txt"});
  const std::string second = std::to_string(objects(json).at(1)["seed"].get<std::uint32_t>());
  const CliRun text = runCli(dir.path(), {"-n", "1", "--seed", "9", "--csv", "t.csv", "a.txt", "b.txt"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Начальное число генератора (--seed): 9\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Начальное число генератора (--seed): " + second + "\n"), std::string::npos) << text.out;
  const auto rows = lines(dir.read("t.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].starts_with("a.txt,9,")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("b.txt," + second + ",")) << rows[2];
}

}  // namespace
}  // namespace deadwood::testing
