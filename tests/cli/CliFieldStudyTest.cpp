// A study as a field crew keeps it: its own species codes, plots with nothing
// on them, a seed per plot, one table for many plots.

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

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
  EXPECT_TRUE(rows[1].starts_with("a.txt,,9,")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("b.txt,," + second + ",")) << rows[2];
}

}  // namespace
}  // namespace deadwood::testing

namespace deadwood::testing {
namespace {

// Plots 7, 12 and 3 as separate four-column files.
const std::pair<const char*, const char*> SeparatePlots[] = {
    {"p7.txt", "Е,21.5,16,2.5\nБ,30,22,4.1\nЛ,18,12,6\n"},
    {"p12.txt", "Л,40.3,25,9.6\nС,12,8,1\n"},
    {"p3.txt", "Е,27.9,19,5.5\n"},
};

struct StudyTable {
  const char* name;
  std::string text;
};

class CliStudyTable : public ::testing::TestWithParam<StudyTable> {};

TEST_P(CliStudyTable, GivesEachPlotTheNumbersOfItsOwnFile) {
  TempDir dir;
  dir.write("study.txt", GetParam().text);
  std::vector<std::string> separate;
  for (const auto& [name, text] : SeparatePlots) {
    dir.write(name, text);
    separate.push_back(name);
  }
  const CliRun table = runCli(dir.path(), {"--json", "--seed", "21", "-n", "3", "--deciduous-codes", "Л,Б", "study.txt"});
  ASSERT_EQ(table.status, 0) << table.err;
  const auto plots = objects(table);
  ASSERT_EQ(plots.size(), 3u);
  const char* names[] = {"7", "12", "3"};
  std::set<std::uint32_t> seeds;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(plots[i]["file"], "study.txt");
    EXPECT_EQ(plots[i]["plot"], names[i]);
    seeds.insert(plots[i]["seed"].get<std::uint32_t>());
    // The plot as a four-column file of its own, with the plot's printed seed.
    const CliRun alone = runCli(dir.path(), {"--json", "--seed", std::to_string(plots[i]["seed"].get<std::uint32_t>()),
                                             "-n", "3", "--deciduous-codes", "Л,Б", separate[i]});
    ASSERT_EQ(alone.status, 0) << alone.err;
    const auto own = objects(alone);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_FALSE(own[0].contains("plot"));
    expectSameNumbers(plots[i], own[0]);
  }
  EXPECT_EQ(plots[0]["seed"], 21);  // the first plot of the call keeps the seed given
  EXPECT_EQ(seeds.size(), 3u);
}

// The finite-population correction takes the plots' own size: a table's
// transect-length column, not -L.
TEST(CliStudyTableColumns, AStandAreaCountsThePlotsAtTheirOwnSize) {
  TempDir dir;
  dir.write("study.txt",
            "Участок;Порода;D1;D2;Длина;Длина трансекты\n"
            "A;Е;21;16;2;50\nB;Е;30;22;4;50\nC;Л;18;12;6;50\n");
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "5", "--stand-area", "2", "study.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 4u);
  const auto& summary = all.back()["summary"];
  // Three plots of 50 m × 50 m, 0.25 ha each, out of 2 ha.
  EXPECT_EQ(summary["design"], "srs-finite");
  EXPECT_DOUBLE_EQ(summary["sampled_fraction"].get<double>(), 0.375);
}

// A table's plots and the files after it in one call: no two share a seed
// (file k, plot j once had the seed of file j, plot k).
TEST(CliStudyTableSeeds, NoPlotSharesASeedWithAnotherFileOrPlot) {
  TempDir dir;
  dir.write("study.txt", "plot;code;D1;D2;length\n1;Е;21;16;2\n2;Е;30;22;4\n3;Л;18;12;6\n");
  dir.write("a.txt", "Е,21,16,2\n");
  dir.write("b.txt", "Л,18,12,6\n");
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "11", "study.txt", "a.txt", "b.txt", "study.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::set<std::uint32_t> seeds;
  const auto all = objects(run);
  for (const auto& j : all) seeds.insert(j["seed"].get<std::uint32_t>());
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(seeds.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, CliStudyTable,
    ::testing::Values(
        StudyTable{"SemicolonWithDecimalCommas",
                   "Участок;№ фрагмента;Порода;D1 (см);D2 (см);Длина (м);Примечание\r\n"
                   "7;1;Е;21,5;16;2,5;гнилой\r\n12;1;Л;40,3;25;9,6;\r\n7;2;Б;30;22;4,1;\r\n"
                   "3;1;Е;27,9;19;5,5;у ручья\r\n7;3;Л;18;12;6;\r\n12;2;С;12;8;1;\r\n"},
        StudyTable{"TabEnglish",
                   "plot\tpiece\tcode\tD1\tD2\tlength\tnotes\n"
                   "7\t1\tЕ\t21.5\t16\t2.5\trotten\n12\t1\tЛ\t40.3\t25\t9.6\t\n7\t2\tБ\t30\t22\t4.1\t\n"
                   "3\t1\tЕ\t27.9\t19\t5.5\t\n7\t3\tЛ\t18\t12\t6\t\n12\t2\tС\t12\t8\t1\t\n"},
        StudyTable{"CommaOtherOrder",
                   "piece,D1,D2,Length,Species,Plot,Notes\n"
                   "1,21.5,16,2.5,Е,7,\"rotten, soft\"\n1,40.3,25,9.6,Л,12,\n2,30,22,4.1,Б,7,\n"
                   "1,27.9,19,5.5,Е,3,\n3,18,12,6,Л,7,\n2,12,8,1,С,12,\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plot's transect length comes from its column; a plot with nothing on it
// counts with its zeros; the table has the plot beside the file.
TEST(CliStudyTableColumns, TransectLengthZeroPlotAndTheTable) {
  TempDir dir;
  dir.write("study.txt",
            "Участок;Порода;D1;D2;Длина;Длина трансекты\n"
            "A;Е;21,5;16;2,5;60\nB;;;;;100\nA;Б;30;22;4,1;60\n");
  dir.write("a.txt", "Е,21.5,16,2.5\nБ,30,22,4.1\n");
  const CliRun table = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "--summary", "study.txt"});
  const CliRun file = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "-L", "60", "a.txt"});
  ASSERT_EQ(table.status, 0) << table.err;
  // Б is birch in Russian field notation, counted as conifer without --deciduous-codes: told.
  EXPECT_EQ(table.err,
            "deadwood-cli: study.txt: участок A: предупреждение: код породы \"Б\" (записей: 1, первая в строке 4) "
            "— обозначение лиственной породы, но считается хвойным: лиственные — только код «Л»; чтобы считать "
            "эти записи лиственными, замените код на «Л»\n"
            "deadwood-cli: study.txt: участок B: пересечений нет, запас 0\n");
  const auto all = objects(table);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]["parameters"]["length"], 60);
  expectSameNumbers(all[0], objects(file).at(0));
  EXPECT_EQ(all[1]["plot"], "B");
  EXPECT_EQ(all[1]["records"], 0);
  EXPECT_EQ(all[2]["summary"]["plots"], 2);

  const CliRun csv = runCli(dir.path(), {"--seed", "5", "-n", "2", "--csv", "-", "study.txt"});
  const auto rows = lines(csv.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].starts_with("file,plot,seed,length,")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("study.txt,A,5,60,")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("study.txt,B,")) << rows[2];

  // A table of a header only is a plot with nothing on it, as a header-only file is.
  dir.write("header.txt", "Участок;Порода;D1;D2;Длина\n");
  const CliRun header = runCli(dir.path(), {"--json", "--seed", "5", "header.txt"});
  EXPECT_EQ(header.status, 0) << header.err;
  EXPECT_EQ(header.err, "deadwood-cli: header.txt: пересечений нет, запас 0\n");
  EXPECT_EQ(objects(header).at(0)["records"], 0);

  dir.write("bad.txt", "Участок;Порода;D1;D2;Длина;Длина трансекты\nA;Е;21,5;16;2,5;60\nA;Б;30;22;4,1;50\n");
  const CliRun bad = runCli(dir.path(), {"--seed", "5", "bad.txt"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "deadwood-cli: bad.txt: участок A: Файл данных bad.txt, строка 3: длина трансекты участка \"A\" \"50\", а в "
                     "строке 2 — \"60\": у участка одна длина трансекты\n");
}

}  // namespace
}  // namespace deadwood::testing

namespace deadwood::testing {
namespace {

// Slips are warned of on standard error, in the JSON and in the table, and
// the numbers are those of the records as written.
struct SlipCase {
  const char* name;
  std::string data;
  std::vector<std::string> args;
  std::string warning;  // the one warning, as the JSON holds it
};

class CliSlips : public ::testing::TestWithParam<SlipCase> {};

TEST_P(CliSlips, WarnedNotRefused) {
  const SlipCase& c = GetParam();
  TempDir dir;
  dir.write("plot.txt", c.data);
  std::vector<std::string> args{"--json", "--seed", "2", "--csv", "t.csv"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("plot.txt");
  const CliRun run = runCli(dir.path(), args);
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = objects(run).at(0);
  ASSERT_EQ(j.value("warnings", json::array()), json::array({c.warning}));
  const bool parameter = c.warning.starts_with("--");
  EXPECT_EQ(run.err, parameter ? "deadwood-cli: предупреждение: " + c.warning + "\n"
                               : "deadwood-cli: plot.txt: предупреждение: " + c.warning + "\n");
  const std::string table = dir.read("t.csv");
  EXPECT_NE(table.find(c.warning.substr(0, 14)), std::string::npos) << table;
}

INSTANTIATE_TEST_SUITE_P(
    Slips, CliSlips,
    ::testing::Values(
        SlipCase{"D1AboveThreeMetres", "Е,21,16,2.5\nЕ,350,16,2.5\n", {},
                 "строка 2: D1 350 см больше 300 см — проверьте запись (опечатка?)"},
        SlipCase{"D1TenTimesTheMedian", "Е,12,8,2.5\nЕ,11,8,2.5\nЕ,210,16,3\nЕ,13,9,2\n", {},
                 "строка 3: D1 210 см больше десяти медиан D1 участка (12,5 см) — проверьте запись (опечатка?)"},
        SlipCase{"LengthAboveTheTransect", "Е,21,16,2.5\nЕ,20,16,61\n", {"-L", "60"},
                 "строка 2: длина 61 м больше длины трансекты 60 м — проверьте запись"},
        SlipCase{"LengthRounded", "Е,21,16,2.5\n", {"-L", "12,5"},
                 "--length (-L): \"12,5\" округлено до целого, расчёт идёт с 12"},
        SlipCase{"NoteInTheCode", "Е,21,16,2.5\nЕ гнилой,20,15,3\n", {},
                 "строка 2: код породы \"Е гнилой\" похоже на примечание (пробел, скобка или больше трёх букв), "
                 "считается хвойным (записей: 1)"},
        SlipCase{"BracketAfterL", "Л (гниль),20,15,3\n", {},
                 "строка 1: код породы \"Л (гниль)\" похоже на примечание (пробел, скобка или больше трёх букв), "
                 "считается хвойным (записей: 1)"},
        SlipCase{"NoBreakSpaceShown", "Е\xC2\xA0,20,15,3\n", {},
                 "строка 1: код породы \"Е\\u00A0\" похоже на примечание (пробел, скобка или больше трёх букв), "
                 "считается хвойным (записей: 1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A comma export of a spreadsheet in a Russian locale quotes the numbers with
// a decimal comma: read, as the same numbers with a point.
TEST(CliSpreadsheetExport, QuotedDecimalCommasInACommaFile) {
  TempDir dir;
  dir.write("quoted.txt", "\"Участок\",\"Порода\",\"D1\",\"D2\",\"Длина\",\"Примечание\"\r\n"
                          "\"1\",\"Е\",\"21,5\",16,\"2,5\",\"\"\r\n\"1\",\"Б\",30,\"22\",\"4,1\",\"сухой, твёрдый\"\r\n");
  dir.write("plain.txt", "Е,21.5,16,2.5\nБ,30,22,4.1\n");
  const CliRun quoted = runCli(dir.path(), {"--json", "--seed", "3", "-n", "2", "quoted.txt"});
  const CliRun plain = runCli(dir.path(), {"--json", "--seed", "3", "-n", "2", "plain.txt"});
  ASSERT_EQ(quoted.status, 0) << quoted.err;
  expectSameNumbers(objects(quoted).at(0), objects(plain).at(0));
}

}  // namespace
}  // namespace deadwood::testing

namespace deadwood::testing {
namespace {

// A code whose table density is the deciduous coefficient gives the numbers
// of the same records written «Л», model 2 and its runs included; the table
// is recorded with the parameters.
TEST(CliDensities, SameDensityAsTheGroupGivesTheRecodedNumbers) {
  TempDir dir;
  dir.write("birch.txt", "Б,24.5,18,6.3\nБ,31.2,20,4.1\nБ,12.0,8,2.5\n");
  dir.write("l.txt", "Л,24.5,18,6.3\nЛ,31.2,20,4.1\nЛ,12.0,8,2.5\n");
  dir.write("densities.txt", "Код;Стадия;Плотность\nБ;;0,361\nЕ;4;0,3\n");
  const CliRun birch =
      runCli(dir.path(), {"--json", "--seed", "8", "-n", "3", "--densities", "densities.txt", "birch.txt"});
  const CliRun l = runCli(dir.path(), {"--json", "--seed", "8", "-n", "3", "l.txt"});
  ASSERT_EQ(birch.status, 0) << birch.err;
  const json b = objects(birch).at(0);
  expectSameNumbers(b, objects(l).at(0));
  EXPECT_EQ(b["parameters"]["densities"],
            json::parse(R"([{"code":"Б","decay":null,"density":0.3610000014305115},)"
                        R"({"code":"Е","decay":4,"density":0.30000001192092896}])"));
  const CliRun csv = runCli(dir.path(), {"--seed", "8", "--densities", "densities.txt", "--csv", "-", "birch.txt"});
  EXPECT_NE(csv.out.find(",Б=0.3610000014305115 Е/4=0.30000001192092896,"), std::string::npos) << csv.out;

  const CliRun missing = runCli(dir.path(), {"--densities", "none.txt", "birch.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace deadwood::testing

namespace deadwood::testing {
namespace {

// A study table written before the plot and parameter columns were added is
// still this program's table: a new call replaces it.
TEST(CliStudyTableUpgrade, ATableOfTheEarlierColumnsIsReplaced) {
  TempDir dir;
  dir.write("a.txt", "Л,24.5,18,6.3\n");
  const std::string earlier =
      "file,seed,length,conifer,deciduous,carbon_fraction,runs,records,deciduous_records,conifer_records,"
      "model1_carbon,model1_pieces,model1_volume,model1_surface,model2_carbon,model2_volume,model2_surface,"
      "model2_pieces,model2_carbon_sd,model2_carbon_q025,model2_carbon_q975,model2_volume_sd,model2_volume_q025,"
      "model2_volume_q975,model2_surface_sd,model2_surface_q025,model2_surface_q975,model2_pieces_sd,"
      "model2_pieces_q025,model2_pieces_q975,error\nold.txt,1,100,0.492000013589859,0.3610000014305115,0.5,1,1\n";
  for (const bool comma : {false, true}) {
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    std::string table = earlier;
    if (comma) {
      for (char& c : table)
        if (c == ',') c = ';';
      table = "\xEF\xBB\xBF" + table;
    }
    dir.write("t.csv", table);
    std::vector<std::string> args{"--seed", "1", "--csv", "t.csv", "a.txt"};
    if (comma) args.push_back("--decimal-comma");
    const CliRun run = runCli(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = dir.read("t.csv");
    EXPECT_EQ(written.find("old.txt"), std::string::npos) << written;
    EXPECT_NE(written.find("\na.txt"), std::string::npos) << written;
  }
}

// The rows of a table read as a spreadsheet writes them, each plot on its own.

TEST(CliTableTransect, OfATableWithoutAPlotColumnIsItsLength) {
  TempDir dir;
  dir.write("t.txt", "Порода;D1;D2;Длина;Длина трансекты\nЕ;21,5;16;2,5;50\nБ;30;22;4,1;50\n");
  dir.write("p.txt", "Е,21.5,16,2.5\nБ,30,22,4.1\n");
  const CliRun table = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "t.txt"});
  const CliRun plain = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "-L", "50", "p.txt"});
  ASSERT_EQ(table.status, 0) << table.err;
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(objects(table).at(0)["parameters"]["length"], 50);
  expectSameNumbers(objects(table).at(0), objects(plain).at(0));
}

TEST(CliTableNotes, ALineEndOrADoubledQuoteInANoteIsTheNotes) {
  TempDir dir;
  dir.write("notes.txt",
            "Участок;Порода;D1;D2;Длина;Примечание\r\n1;Е;20;15;3;\"сухой\r\nс грибами\"\r\n"
            "1;Л;30;22;4,1;\"гриб \"\"трутовик\"\"\"\r\n2;Е;12;8;1;\"а; б\"\r\n");
  dir.write("bare.txt", "Участок;Порода;D1;D2;Длина;Примечание\n1;Е;20;15;3;\n1;Л;30;22;4,1;\n2;Е;12;8;1;\n");
  const CliRun notes = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "--summary", "notes.txt"});
  const CliRun bare = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "--summary", "bare.txt"});
  ASSERT_EQ(notes.status, 0) << notes.err;
  EXPECT_EQ(notes.err, "");
  const auto a = objects(notes), b = objects(bare);
  ASSERT_EQ(a.size(), 3u);  // two plots and the summary
  ASSERT_EQ(b.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) expectSameNumbers(a[i], b[i]);
  expectSameBits(a[2]["summary"], b[2]["summary"], "summary");
}

// A second transect length of a one-plot table; «20,5» of a comma table
// moved on into its notes column, as a plain file refuses it.
TEST(CliTableRefusals, NameTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"Порода;D1;D2;Длина;Длина трансекты\nЕ;21,5;16;2,5;50\nБ;30;22;4,1;70\n",
       "deadwood-cli: t.txt: Файл данных t.txt, строка 3: длина трансекты \"70\", а в строке 2 — \"50\": в файле "
       "одного участка длина трансекты одна\n"},
      {"Участок,Порода,D1,D2,Длина,Примечание\n1,Е,20,5,15,3\n",
       "deadwood-cli: t.txt: участок 1: Файл данных t.txt, строка 2: число \"3\" в столбце «Примечание» после "
       "размеров — возможно, десятичная запятая: в файле данных дробная часть отделяется точкой\n"},
  };
  for (const auto& [text, err] : cases) {
    TempDir dir;
    dir.write("t.txt", text);
    const CliRun run = runCli(dir.path(), {"--seed", "5", "t.txt"});
    EXPECT_EQ(run.status, 1) << text;
    EXPECT_EQ(run.err, err);
  }
}

TEST(CliTablePlotSpellings, OneNumberWrittenTwoWaysIsWarned) {
  TempDir dir;
  dir.write("t.txt", "Участок;Порода;D1;D2;Длина\n1;Е;21;16;2\n01;Е;12;8;1\n1;Е;30;22;4\n");
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "--summary", "t.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string warning = "участки \"1\" (строка 2) и \"01\" (строка 3) — одно число, записанное по-разному, а "
                              "считаются два участка; если это один участок, запишите его номер одинаково";
  EXPECT_EQ(run.err, "deadwood-cli: t.txt: участок 01: предупреждение: " + warning + "\n");
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FALSE(all[0].contains("warnings"));
  EXPECT_EQ(all[1]["plot"], "01");
  EXPECT_EQ(all[1]["warnings"], json::array({warning}));
}

TEST(CliTablePlotFaults, APlotThatFailsLeavesTheOthers) {
  TempDir dir;
  dir.write("t.txt",
            "Участок;Порода;D1;D2;Длина;Длина трансекты\nA;Е;21,5;16;2,5;100\nA;Л;30;22;4,1;100,0\n"
            "B;Е;21;16;2;60\nB;Е;12;8;1;50\n;Е;1;1;1;\nC;Е;30;22;4;\n");
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "5", "-n", "2", "--summary", "t.txt"});
  EXPECT_EQ(run.status, 1);
  const std::string b = "Файл данных t.txt, строка 5: длина трансекты участка \"B\" \"50\", а в строке 4 — \"60\": "
                        "у участка одна длина трансекты";
  const std::string unnamed = "Файл данных t.txt, строка 6: не указан участок (столбец «Участок»)";
  EXPECT_EQ(run.err, "deadwood-cli: t.txt: участок B: " + b + "\ndeadwood-cli: t.txt: " + unnamed + "\n");
  const auto all = objects(run);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]["plot"], "A");
  EXPECT_EQ(all[0]["records"], 2);
  EXPECT_EQ(all[1]["plot"], "B");
  EXPECT_EQ(all[1]["error"], b);
  EXPECT_EQ(all[2]["plot"], "");
  EXPECT_EQ(all[2]["error"], unnamed);
  EXPECT_EQ(all[3]["plot"], "C");
  EXPECT_EQ(all[3]["records"], 1);
  EXPECT_EQ(all[4]["summary"]["plots"], 2);
}

}  // namespace
}  // namespace deadwood::testing
