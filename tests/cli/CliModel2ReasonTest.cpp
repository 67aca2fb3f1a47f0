// A plot that model 2 cannot simulate gets model 1 and the reason, in every
// output: JSON null and the reason, empty cells of the table and the reason in
// its last column, a line of the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

// Plot 1 of two transects, plot 2 of one.
const std::string TwoTransects =
    "Участок;Трансекта;Порода;D1;D2;Длина\n"
    "1;a;Е;21;16;2\n"
    "1;b;Л;18;12;6\n"
    "2;a;Е;30;22;4\n";

const std::string Reason =
    "трансект на участке — 2 (\"a\", \"b\"), а модель 2 моделирует одну трансекту через середину квадратной площади";

// The cells of a table's line: a quoted cell holds commas, a doubled quote is one.
std::vector<std::string> fields(const std::string& line, char sep) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == sep && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

TEST(CliModel2Reason, JsonHasModel2NullAndTheReasonBesideModel1) {
  TempDir dir;
  dir.write("t.txt", TwoTransects);
  // Replicates asked for are not made where model 2 is not run.
  for (const std::vector<std::string>& replicates : {std::vector<std::string>{}, {"--bootstrap", "20"}}) {
    std::vector<std::string> args{"--json", "--seed", "3", "-n", "4"};
    args.insert(args.end(), replicates.begin(), replicates.end());
    args.push_back("t.txt");
    const CliRun run = runCli(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto o = objects(run);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_TRUE(o[0].at("model2").is_null());
    EXPECT_EQ(o[0].at("model2_reason"), Reason);
    EXPECT_EQ(o[0].at("records"), 2);
    EXPECT_GT(o[0].at("model1").at("carbon").get<double>(), 0);
    EXPECT_TRUE(o[1].at("model2").is_object());
    EXPECT_FALSE(o[1].contains("model2_reason"));
  }
}

// One transect named is the plot without the column, bit for bit.
TEST(CliModel2Reason, OneTransectNamedIsThePlotWithoutTheColumn) {
  TempDir dir;
  dir.write("named.txt", "Участок;Трансекта;Порода;D1;D2;Длина\n2;a;Е;30;22;4\n2;a;Л;18;12;6\n");
  dir.write("plain.txt", "Участок;Порода;D1;D2;Длина\n2;Е;30;22;4\n2;Л;18;12;6\n");
  const CliRun named = runCli(dir.path(), {"--json", "--seed", "9", "-n", "3", "named.txt"});
  const CliRun plain = runCli(dir.path(), {"--json", "--seed", "9", "-n", "3", "plain.txt"});
  ASSERT_EQ(named.status, 0) << named.err;
  ASSERT_EQ(plain.status, 0) << plain.err;
  const json a = objects(named).at(0), b = objects(plain).at(0);
  for (const char* key : {"model1", "model2", "records"}) EXPECT_EQ(a.at(key).dump(), b.at(key).dump()) << key;
}

TEST(CliModel2Reason, TableLeavesModel2EmptyAndEndsWithTheReason) {
  TempDir dir;
  dir.write("t.txt", TwoTransects);
  const CliRun run = runCli(dir.path(), {"--csv", "-", "--seed", "3", "-n", "4", "t.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 3u);
  const auto header = fields(rows[0], ','), one = fields(rows[1], ','), two = fields(rows[2], ',');
  const auto reason = std::find(header.begin(), header.end(), "model2_reason") - header.begin();
  ASSERT_LT(reason, static_cast<std::ptrdiff_t>(header.size()));
  ASSERT_EQ(one.size(), header.size());
  ASSERT_EQ(two.size(), header.size());
  EXPECT_EQ(one[reason], Reason);
  EXPECT_EQ(two[reason], "");
  for (std::size_t i = 0; i < header.size(); ++i) {
    // Plot 2's model 2 is there but for the interval of replicates, not asked for.
    if (header[i].starts_with("model2_") && header[i] != "model2_reason") {
      EXPECT_EQ(one[i], "") << header[i];
      const bool replicates = header[i].ends_with("_se") || header[i].ends_with("_ci_low") || header[i].ends_with("_ci_high");
      EXPECT_EQ(two[i] == "", replicates) << header[i];
    }
    if (header[i] == "model1_carbon") {
      EXPECT_NE(one[i], "");
    }
  }
}

TEST(CliModel2Reason, TextSaysWhyInPlaceOfModel2) {
  TempDir dir;
  dir.write("t.txt", TwoTransects);
  const CliRun run = runCli(dir.path(), {"--seed", "3", "-n", "4", "t.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = "Модель 2 не применима: " + Reason + "\n";
  const auto at = run.out.find(line);
  ASSERT_NE(at, std::string::npos) << run.out;
  // Plot 1's block ends there; plot 2's has its model 2.
  const auto second = run.out.find("Участок: 2");
  EXPECT_LT(at, second);
  EXPECT_GT(run.out.find("Модель 2, прогонов"), second);
}

// Model 2's summary is of the plots it ran on: plot 1's has no figures.
TEST(CliModel2Reason, TheSummaryOfModel2IsOfThePlotsItRanOn) {
  TempDir dir;
  dir.write("t.txt", TwoTransects + "3;a;Л;25;20;3\n");
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "3", "-n", "4", "--summary", "t.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto o = objects(run);
  ASSERT_EQ(o.size(), 4u) << run.out;
  const json& s = o.back().at("summary");
  EXPECT_EQ(s["plots"], 3);
  EXPECT_EQ(s["model2_plots"], 2);
  const double a = o[1]["model2"]["carbon"], b = o[2]["model2"]["carbon"];
  EXPECT_EQ(s["model2"]["carbon"]["mean"].get<double>(), (a + b) / 2);
  const double d = (a - o[1]["model1"]["carbon"].get<double>()) + (b - o[2]["model1"]["carbon"].get<double>());
  EXPECT_DOUBLE_EQ(s["model2_vs_model1"]["carbon"]["difference"]["mean"].get<double>(), d / 2);
  const CliRun text = runCli(dir.path(), {"--seed", "3", "-n", "4", "--summary", "--conifer-se", "0.03", "t.txt"});
  EXPECT_NE(text.out.find("Модель 2 — по 2 участкам из 3: на остальных она неприменима\n"), std::string::npos)
      << text.out;
  // Model 1's carbon error from the coefficients is told on the plot model 2 did not run on too.
  const std::size_t reason = text.out.find("Модель 2 не применима: ");
  ASSERT_NE(reason, std::string::npos) << text.out;
  const std::size_t next = text.out.find('\n', reason);
  EXPECT_TRUE(text.out.substr(next + 1).starts_with("  Ст. ошибка углерода от погрешности коэффициентов (тС/га): модель 1 "))
      << text.out.substr(next + 1, 200);
  EXPECT_NE(text.out.find(", модель 2 -\n", next), std::string::npos) << text.out.substr(next + 1, 200);
}

struct TransectRefusal {
  const char* name;
  std::string table;
  std::string message;  // the plot's error
};

void PrintTo(const TransectRefusal& c, std::ostream* os) { *os << c.name; }

const TransectRefusal transectRefusals[] = {
    {"PieceWithoutATransect",
     "Участок;Трансекта;Порода;D1;D2;Длина\n1;a;Е;21;16;2\n1;;Л;18;12;6\n",
     "Файл данных t.txt, строка 3: не указана трансекта (столбец «Трансекта»)"},
    {"TwoLengthsOfATransect",
     "Участок;Трансекта;Порода;D1;D2;Длина;Длина трансекты\n1;a;Е;21;16;2;20\n1;a;Л;18;12;6;25\n",
     "Файл данных t.txt, строка 3: длина трансекты \"a\" участка \"1\" \"25\", а в строке 2 — \"20\": у трансекты одна длина"},
    {"TwoSlopesOfATransect",
     "Участок;Трансекта;Порода;D1;D2;Длина;Уклон\n1;a;Е;21;16;2;10\n1;b;Е;21;16;2;5\n1;a;Л;18;12;6;12\n",
     "Файл данных t.txt, строка 4: уклон трансекты \"a\" участка \"1\" \"12\", а в строке 2 — \"10\": уклон постоянен вдоль "
     "трансекты"},
    {"TwoSlopesOfAPlot",
     "Участок;Порода;D1;D2;Длина;Уклон\n1;Е;21;16;2;10\n1;Л;18;12;6;12\n",
     "Файл данных t.txt, строка 3: уклон участка \"1\" \"12\", а в строке 2 — \"10\": уклон постоянен вдоль трансекты"},
};

class CliTransectRefusal : public ::testing::TestWithParam<TransectRefusal> {};

TEST_P(CliTransectRefusal, NamesTheLine) {
  const TransectRefusal& c = GetParam();
  TempDir dir;
  dir.write("t.txt", c.table);
  const CliRun run = runCli(dir.path(), {"--json", "--seed", "3", "t.txt"});
  EXPECT_EQ(run.status, 1);
  const auto o = objects(run);
  ASSERT_EQ(o.size(), 1u) << run.out;
  EXPECT_EQ(o[0].at("error"), c.message);
}

INSTANTIATE_TEST_SUITE_P(Tables, CliTransectRefusal, ::testing::ValuesIn(transectRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood::testing
