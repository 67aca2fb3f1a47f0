// deadwood-cli gives what the window's Start gives: the values of the result
// boxes, the runs, the results file; each file on its own.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "DirectStart.h"
#include "Fixtures.h"
#include "deadwood/PlotSeeds.h"
#include "RunCli.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

std::string shortest(double v) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// The JSON value is the very double behind the box: same bits, and the box
// shows it in the general number format.
void expectBox(const json& value, double boxValue, const std::string& boxText, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(value.is_number());
  EXPECT_EQ(bits(value.get<double>()), bits(boxValue));
  EXPECT_EQ(formatGeneral(value.get<double>(), "."), boxText);
}

void expectWhole(const json& value, const std::string& boxText, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(value.is_number_integer()) << value.dump();
  EXPECT_EQ(std::to_string(value.get<std::int64_t>()), boxText);
}

// Sample standard deviation, by running sums (not the program's two passes).
double welford(const std::vector<RunRecord>& runs, double RunRecord::*field) {
  double mean = 0, m2 = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const double x = runs[i].*field, delta = x - mean;
    mean += delta / static_cast<double>(i + 1);
    m2 += delta * (x - mean);
  }
  return std::sqrt(m2 / static_cast<double>(runs.size() - 1));
}

// The words after a label on its line of the readable output: the box text,
// and for several runs the spread.
std::vector<std::string> wordsAfter(const std::string& out, const std::string& label) {
  for (const std::string& line : lines(out)) {
    const auto at = line.find(label);
    if (at == std::string::npos) continue;
    std::vector<std::string> words;
    std::istringstream rest(line.substr(at + label.size()));
    for (std::string w; rest >> w;) words.push_back(w);
    return words;
  }
  ADD_FAILURE() << "no line " << label << " in\n" << out;
  return {};
}

struct ResultCase {
  std::string name;
  std::string path;  // as given on the command line, relative to the working folder
  std::string data;
  std::vector<std::string> args;            // besides --json, --seed and the file
  std::map<InputBox, std::string> inputs;   // the window's boxes those arguments stand for
  std::uint32_t seed;
  std::string err = "";  // standard error: the warnings, if any
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

const ResultCase resultCases[] = {
    {"Defaults", "plot.txt", PlotA, {}, {}, 42},
    {"EveryBox", "plot.txt", PlotA,
     {"-L", "60", "--conifer", "0.45", "--deciduous", "0,52", "--carbon-fraction", "0.47", "-n", "4"},
     {{InputBox::Text1, "60"}, {InputBox::Text2, "0.45"}, {InputBox::Text3, "0,52"}, {InputBox::Text8, "0.47"},
      {InputBox::Text5, "4"}},
     0},
    {"TextsPassedAsTyped", "участок 1/пл \"7\".txt", PlotB, {"--length", " 80,5 ", "--runs", "2,5"},
     {{InputBox::Text1, " 80,5 "}, {InputBox::Text5, "2,5"}}, 4294967295u,
     // Rounded as the window rounds them, and said so.
     "deadwood-cli: предупреждение: --length (-L): \" 80,5 \" округлено до целого, расчёт идёт с 80\n"
     "deadwood-cli: предупреждение: --runs (-n): \"2,5\" округлено до целого, расчёт идёт с 2\n"},
};

class CliResults : public ::testing::TestWithParam<ResultCase> {
 protected:
  void SetUp() override {
#ifdef _WIN32
    if (GetParam().path.find('"') != std::string::npos) GTEST_SKIP() << "a Windows file name cannot hold a double quote";
#endif
  }
};

// The case's data file in the test folder; its path.
std::filesystem::path writeCase(const TempDir& dir, const ResultCase& c) {
  const auto file = dir.path() / utf8Path(c.path);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << c.data;
  return file;
}

TEST_P(CliResults, JsonHoldsTheValuesStartGivesTheWindow) {
  const ResultCase& c = GetParam();
  TempDir dir;
  const auto file = writeCase(dir, c);

  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--json", "--seed", std::to_string(c.seed), c.path});
  const CliRun run = runCli(dir.path(), args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, c.err);
  const auto outLines = lines(run.out);
  ASSERT_EQ(outLines.size(), 1u) << run.out;

  const auto d = startDirect(file.parent_path().string() + "/", file.filename().string(), c.inputs, c.seed);
  const auto& box = d->window.results;
  const EstimateState& st = d->state;
  const double n = st.RunCount;

  const json j = json::parse(outLines[0]);
  EXPECT_EQ(j["file"], c.path);
  EXPECT_EQ(j["seed"], c.seed);
  expectWhole(j["records"], box.at(ResultBox::Text9), "records");
  expectBox(j["model1"]["carbon"], st.Carbon1, box.at(ResultBox::Text10), "model1 carbon");
  expectWhole(j["model1"]["pieces"], box.at(ResultBox::Text11), "model1 pieces");
  EXPECT_EQ(bits(j["model1"]["volume"].get<double>()), bits(st.Volume1));
  EXPECT_EQ(bits(j["model1"]["surface"].get<double>()), bits(st.Surface1));
  // What produced it: the parameters as Start read them, and the program.
  EXPECT_EQ(j["version"], DEADWOOD_VERSION);
  const json& p = j["parameters"];
  EXPECT_EQ(p["length"], st.TransectLen);
  EXPECT_EQ(bits(p["conifer"].get<double>()), bits(static_cast<double>(st.DensConifer)));
  EXPECT_EQ(bits(p["deciduous"].get<double>()), bits(static_cast<double>(st.DensDecid)));
  EXPECT_EQ(bits(p["carbon_fraction"].get<double>()), bits(static_cast<double>(st.CarbonFrac)));
  EXPECT_EQ(p["runs"], st.RunCount);
  const json& m2 = j["model2"];
  expectBox(m2["carbon"], st.SumCarbon / n, box.at(ResultBox::Text6), "model2 carbon");
  expectBox(m2["volume"], st.SumVolume / n, box.at(ResultBox::Text12), "model2 volume");
  expectBox(m2["surface"], st.SumSurface / n, box.at(ResultBox::Text13), "model2 surface");
  expectWhole(m2["pieces"], box.at(ResultBox::Text7), "model2 pieces");
  // Shortest round-trip text, '.' whatever the locale.
  EXPECT_NE(outLines[0].find("\"model1\":{\"carbon\":" + shortest(st.Carbon1) + ",\"pieces\":" +
                             box.at(ResultBox::Text11) + ",\"volume\":"),
            std::string::npos)
      << outLines[0];

  const auto& runs = d->report.runs;
  ASSERT_EQ(m2["runs"].size(), runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    const json& r = m2["runs"][i];
    EXPECT_EQ(bits(r["carbon"].get<double>()), bits(runs[i].carbon));
    EXPECT_EQ(bits(r["volume"].get<double>()), bits(runs[i].volume));
    EXPECT_EQ(bits(r["surface"].get<double>()), bits(runs[i].surface));
    EXPECT_EQ(bits(r["pieces"].get<double>()), bits(runs[i].pieces));
    ASSERT_TRUE(r["drawn"].is_number_integer());
    EXPECT_EQ(r["drawn"].get<std::int64_t>(), runs[i].drawn);
  }

  // The runs' 2.5 % and 97.5 % quantiles lie within the runs; one run is both.
  for (const char* key : {"carbon", "volume", "surface", "pieces"}) {
    SCOPED_TRACE(std::string("quantiles ") + key);
    const double low = m2["q025"][key].get<double>(), high = m2["q975"][key].get<double>();
    double least = HUGE_VAL, most = -HUGE_VAL;
    for (const json& r : m2["runs"]) least = std::min(least, r[key].get<double>()), most = std::max(most, r[key].get<double>());
    if (runs.size() == 1) {
      EXPECT_EQ(bits(low), bits(least));
      EXPECT_EQ(bits(high), bits(least));
    } else {
      EXPECT_LE(least, low);
      EXPECT_LT(low, high);
      EXPECT_LE(high, most);
    }
  }

  const json& sd = m2["sd"];
  const std::pair<const char*, double RunRecord::*> fields[] = {
      {"carbon", &RunRecord::carbon}, {"volume", &RunRecord::volume},
      {"surface", &RunRecord::surface}, {"pieces", &RunRecord::pieces}};
  for (const auto& [key, field] : fields) {
    SCOPED_TRACE(std::string("sd ") + key);
    if (runs.size() == 1) {
      EXPECT_TRUE(sd[key].is_null());
    } else {
      const double expected = welford(runs, field);
      EXPECT_NEAR(sd[key].get<double>(), expected, 1e-12 * expected);
    }
  }
}

TEST_P(CliResults, TextShowsTheWindowsBoxes) {
  const ResultCase& c = GetParam();
  TempDir dir;
  const auto file = writeCase(dir, c);
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--seed", std::to_string(c.seed), c.path});
  const CliRun run = runCli(dir.path(), args);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto d = startDirect(file.parent_path().string() + "/", file.filename().string(), c.inputs, c.seed);
  const auto& box = d->window.results;

  const auto valuesAfter = [&](const std::string& label) { return wordsAfter(run.out, label); };
  EXPECT_EQ(lines(run.out)[0], "Файл данных: " + c.path);
  EXPECT_EQ(valuesAfter("Начальное число генератора (--seed):"), std::vector<std::string>{std::to_string(c.seed)});
  EXPECT_EQ(valuesAfter("Число пересечений:"), std::vector{box.at(ResultBox::Text9)});
  EXPECT_EQ(valuesAfter("Углерод (тС/га) модель1"), std::vector{box.at(ResultBox::Text10)});
  EXPECT_EQ(valuesAfter("Число фрагментов/га модель1"), std::vector{box.at(ResultBox::Text11)});
  // No box: the number format of the boxes.
  EXPECT_EQ(valuesAfter("Объем (м3/га) модель1"), std::vector{formatGeneral(d->state.Volume1, ".")});
  EXPECT_EQ(valuesAfter("Поверхность (м2/га) модель1"), std::vector{formatGeneral(d->state.Surface1, ".")});
  const auto& runs = d->report.runs;
  const std::pair<const char*, std::pair<ResultBox, double RunRecord::*>> model2[] = {
      {"Углерод (тС/га) модель2", {ResultBox::Text6, &RunRecord::carbon}},
      {"Объем валежа м3/га", {ResultBox::Text12, &RunRecord::volume}},
      {"Повернхость валежа (м2/га)", {ResultBox::Text13, &RunRecord::surface}},
      {"Число фрагментов/га модель2", {ResultBox::Text7, &RunRecord::pieces}}};
  for (const auto& [label, what] : model2) {
    std::vector<std::string> expected{box.at(what.first)};
    if (runs.size() > 1) {
      // The spread as the general format writes it; its last digit may differ
      // from an independent sum, so compare it as a number.
      const auto words = valuesAfter(label);
      ASSERT_EQ(words.size(), 2u) << label;
      EXPECT_EQ(words[0], expected[0]) << label;
      const double sd = welford(runs, what.second);
      EXPECT_NEAR(std::stod(words[1]), sd, 1e-12 * sd) << label;
    } else {
      EXPECT_EQ(valuesAfter(label), expected) << label;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliResults, ::testing::ValuesIn(resultCases),
                         [](const auto& info) { return info.param.name; });

TEST(CliSeed, SameSeedSameOutputAndThePrintedSeedReproducesARun) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  for (const bool asJson : {true, false}) {
    SCOPED_TRACE(asJson ? "json" : "text");
    std::vector<std::string> common{"-n", "3", "a.txt"};
    if (asJson) common.push_back("--json");
    auto seeded = common;
    seeded.insert(seeded.end(), {"--seed", "123456789"});
    const CliRun first = runCli(dir.path(), seeded), second = runCli(dir.path(), seeded);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);

    // Without --seed the seed comes from the clock, and is printed.
    const CliRun clock = runCli(dir.path(), common);
    ASSERT_EQ(clock.status, 0) << clock.err;
    std::string seed;
    if (asJson) {
      seed = std::to_string(json::parse(clock.out)["seed"].get<std::uint32_t>());
    } else {
      const std::string label = "Начальное число генератора (--seed): ";
      const auto at = clock.out.find(label);
      ASSERT_NE(at, std::string::npos) << clock.out;
      seed = clock.out.substr(at + label.size(), clock.out.find('\n', at) - at - label.size());
    }
    auto again = common;
    again.insert(again.end(), {"--seed", seed});
    EXPECT_EQ(runCli(dir.path(), again).out, clock.out);
  }
}

// A seed whose first draw for PlotB chooses nothing: on a fresh state the
// piece placed again is the empty one of the program's start, of length 0.
// A seed given to a call whose second file is b.txt: b.txt's own seed then
// has an empty first draw.
std::uint32_t seedWithEmptyFirstDraw(const TempDir& dir) {
  for (std::uint32_t seed = 0; seed < 1000; ++seed) {
    const auto d = startDirect(dir.dir(), "b.txt", {}, deadwood::seedOfPlace(seed, 1));
    std::vector<Call> pieceLines;
    for (const Call& c : d->window.calls)
      if (c.op == "line" && !c.colour) pieceLines.push_back(c);
    const Call& first = pieceLines.at(1);  // after the first tick
    if (first.x1 == first.x2 && first.y1 == first.y2) return seed;
  }
  throw std::logic_error("no seed with an empty first draw");
}

TEST(CliSeed, EveryFileStartsFromTheSeedOfItsPlaceOnAFreshState) {
  TempDir dir;
  dir.write("a.txt", PlotA);
  dir.write("b.txt", PlotB);
  const std::uint32_t given = seedWithEmptyFirstDraw(dir);
  const std::string seed = std::to_string(given);
  const CliRun alone =
      runCli(dir.path(), {"--json", "--seed", std::to_string(deadwood::seedOfPlace(given, 1)), "-n", "2", "b.txt"});
  const CliRun after = runCli(dir.path(), {"--json", "--seed", seed, "-n", "2", "a.txt", "b.txt"});
  ASSERT_EQ(after.status, 0) << after.err;
  const auto afterLines = lines(after.out);
  ASSERT_EQ(afterLines.size(), 2u);
  // Not even the piece left over from a.txt reaches b.txt.
  EXPECT_EQ(afterLines[1] + "\n", alone.out);
  EXPECT_EQ(json::parse(afterLines[1])["seed"], deadwood::seedOfPlace(given, 1));
}

struct BrokenCase {
  std::string name;
  std::string data;  // empty: no such file
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

const BrokenCase brokenCases[] = {
    {"MissingFile", ""},
    {"BadField", "Л,20,20,5\nХ,abc,12,4\n"},
};

class CliBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(CliBroken, GivesTheErrorAndTheNextFilesStillRun) {
  const BrokenCase& c = GetParam();
  TempDir dir;
  if (!c.data.empty()) dir.write("broken.txt", c.data);
  dir.write("good.txt", PlotA);
  // Given with their folder, so that Start's messages name them the same way.
  const std::string broken = dir.dir() + "broken.txt", good = dir.dir() + "good.txt";
  const std::string message = startFailure(dir.dir(), "broken.txt", {}, 1);

  const CliRun run = runCli(dir.path(), {"--json", "--seed", "1", broken, good});
  EXPECT_EQ(run.status, 1);
  const auto outLines = lines(run.out);
  ASSERT_EQ(outLines.size(), 2u) << run.out;
  EXPECT_EQ(json::parse(outLines[0]), (json{{"file", broken}, {"error", message}}));
  const std::string err = "deadwood-cli: " + broken + ": " + message + "\n";

  const json result = json::parse(outLines[1]);
  EXPECT_EQ(result["file"], good);
  EXPECT_EQ(bits(result["model1"]["carbon"].get<double>()),
            bits(startDirect(dir.dir(), "good.txt", {}, 1)->state.Carbon1));
  EXPECT_EQ(run.err, err);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBroken, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return info.param.name; });

TEST(CliBroken, TextModeWritesTheErrorToStandardError) {
  TempDir dir;
  dir.write("good.txt", PlotA);
  const std::string missing = dir.dir() + "missing.txt";
  const CliRun run = runCli(dir.path(), {"--seed", "1", missing, "good.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "deadwood-cli: " + missing + ": " + startFailure(dir.dir(), "missing.txt", {}, 1) + "\n");
  EXPECT_EQ(lines(run.out)[0], "Файл данных: good.txt");
  EXPECT_EQ(run.out.find("missing.txt"), std::string::npos);
}

TEST(CliResultsFile, WritesWhatTheWindowWritesBesideEachDataFile) {
  TempDir dir, window;
  std::filesystem::create_directories(dir.path() / "plots");
  dir.write("plots/a.txt", PlotA);
  window.write("a.txt", PlotA);

  const CliRun without = runCli(dir.path(), {"--seed", "7", "-n", "3", "plots/a.txt"});
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "plots" / "Carbon_a.txt"));

  const CliRun run = runCli(dir.path(), {"--results", "--seed", "7", "-n", "3", "plots/a.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  startDirect(window.dir(), "a.txt", {{InputBox::Text5, "3"}}, 7, true);
  EXPECT_EQ(dir.read("plots/Carbon_a.txt"), window.read("Carbon_a.txt"));
  EXPECT_EQ(lines(window.read("Carbon_a.txt")).size(), 4u);
}

// A Russian locale, built for the test: systems without the locale sources skip.
class CliLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string command = "localedef -i ru_RU -f UTF-8 '" + (locales_.path() / "ru_RU.UTF-8").string() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "cannot build the ru_RU.UTF-8 locale here";
  }
  std::map<std::string, std::string> russian() const {
    return {{"LOCPATH", locales_.path().string()}, {"LC_ALL", "ru_RU.UTF-8"}};
  }
  TempDir locales_;
};

TEST_F(CliLocale, TextAndResultsFileTakeTheLocaleSeparatorJsonKeepsThePoint) {
  TempDir dir, window;
  dir.write("a.txt", PlotA);
  window.write("a.txt", PlotA);
  const auto d = startDirect(window.dir(), "a.txt", {{InputBox::Text5, "2"}}, 5, true, ",");
  ASSERT_NE(d->window.results.at(ResultBox::Text10).find(','), std::string::npos);

  const CliRun text = runCli(dir.path(), {"--results", "--seed", "5", "-n", "2", "a.txt"}, russian());
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(wordsAfter(text.out, "Углерод (тС/га) модель1"), std::vector{d->window.results.at(ResultBox::Text10)});
  EXPECT_EQ(dir.read("Carbon_a.txt"), window.read("Carbon_a.txt"));

  const CliRun asJson = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "a.txt"}, russian());
  ASSERT_EQ(asJson.status, 0) << asJson.err;
  EXPECT_EQ(bits(json::parse(asJson.out)["model1"]["carbon"].get<double>()), bits(d->state.Carbon1));
}

}  // namespace
}  // namespace deadwood::testing
