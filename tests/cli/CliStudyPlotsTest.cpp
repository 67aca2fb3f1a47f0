// A study is made of plots, not of files: a table holds many, a results file
// passed by none. The summary counts both apart, weighs the stand against
// the plots estimated at their own size, and a plot that fails keeps its own
// length in the table.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "RunCli.h"

namespace deadwood::testing {
namespace {

using nlohmann::json;

// Three plots of L 100 (1 ha each) in one table.
const std::string ThreePlots = "Участок;Порода;D1;D2;Длина\n1;Е;21;16;2\n2;Е;30;22;4\n3;Л;18;12;6\n";
// One plot of L 50 (0.25 ha) by its transect-length column.
const std::string QuarterHectare = "Участок;Порода;D1;D2;Длина;Длина трансекты\nA;Е;21;16;2;50\n";

struct StandCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;  // written before the calls
  std::vector<std::string> before;                         // a call first, its results files left beside
  std::vector<std::string> args;                           // after --json --seed 5 --summary
  int status;
  std::string lastErr;    // the last line of standard error; empty: none
  double fraction;        // of the summary, where it is made
};

void PrintTo(const StandCase& c, std::ostream* os) { *os << c.name; }

const StandCase standCases[] = {
    // Three 1-ha plots do not fit in 2 ha, though one file might.
    {"ATableOverTheStand",
     {{"study.txt", ThreePlots}},
     {},
     {"--stand-area", "2", "study.txt"},
     1,
     "deadwood-cli: --stand-area: площадь насаждения 2 га меньше общей площади участков (3 × 1 га = 3 га)",
     0},
    // Four plots of 0.25 ha in 2 ha: f 0.5, though -L 100 would make them 4 ha.
    {"PlotsAtTheirOwnSize",
     {{"a.txt", QuarterHectare}, {"b.txt", QuarterHectare}, {"c.txt", QuarterHectare}, {"d.txt", QuarterHectare}},
     {},
     {"--stand-area", "2", "a.txt", "b.txt", "c.txt", "d.txt"},
     0,
     "",
     0.5},
    // A folder run again: its results files are passed by, no plots of the stand.
    {"ResultsFilesPassedBy",
     {{"a.txt", "Е,21,16,2\n"}, {"b.txt", "Л,18,12,6\n"}},
     {"--results", "a.txt", "b.txt"},
     {"--stand-area", "3", "a.txt", "b.txt", "Carbon_a.txt", "Carbon_b.txt"},
     0,
     "deadwood-cli: Carbon_b.txt: пропущен: это файл результатов программы, а не данные",
     2.0 / 3},
};

class CliStandArea : public ::testing::TestWithParam<StandCase> {};

TEST_P(CliStandArea, WeighsThePlotsEstimated) {
  const StandCase& c = GetParam();
  TempDir dir;
  for (const auto& [name, text] : c.files) dir.write(name, text);
  if (!c.before.empty()) {
    ASSERT_EQ(runCli(dir.path(), c.before).status, 0);
  }
  std::vector<std::string> args{"--json", "--seed", "5", "--summary"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, c.status) << run.err;
  const auto err = lines(run.err);
  EXPECT_EQ(err.empty() ? "" : err.back(), c.lastErr) << run.err;
  const auto all = objects(run);
  ASSERT_FALSE(all.empty());
  if (c.status != 0) {
    EXPECT_FALSE(all.back().contains("summary")) << run.out;  // the plots' own lines stand
    EXPECT_EQ(all.back()["plot"], "3");
    return;
  }
  const json& summary = all.back().at("summary");
  EXPECT_EQ(summary["design"], "srs-finite");
  EXPECT_EQ(summary["sampled_fraction"].get<double>(), c.fraction);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliStandArea, ::testing::ValuesIn(standCases),
                         [](const auto& info) { return info.param.name; });

// A table of three plots, a file of one, a file that cannot be read: three
// files, five plots, four of them estimated.
TEST(CliStudyCount, CountsFilesAndPlotsApart) {
  TempDir dir;
  dir.write("study.txt", ThreePlots);
  dir.write("a.txt", "Е,21,16,2\n");
  const std::vector<std::string> files{"study.txt", "a.txt", "missing.txt"};
  std::vector<std::string> args{"--json", "--summary", "--seed", "5"};
  args.insert(args.end(), files.begin(), files.end());
  const CliRun run = runCli(dir.path(), args);
  EXPECT_EQ(run.status, 1);
  const json summary = objects(run).back().at("summary");
  EXPECT_EQ(summary["files"], 3);
  EXPECT_EQ(summary["plots"], 4);
  EXPECT_EQ(summary["failed_plots"], 1);

  args.erase(args.begin());
  const auto out = lines(runCli(dir.path(), args).out);
  EXPECT_NE(std::find(out.begin(), out.end(), "Сводка по участкам: обработано 4 из 5 участков (файлов данных: 3)"),
            out.end());
}

// A plot of a table that fails: its row has the plot's own transect length,
// none where that is not a number.
TEST(CliStudyCount, AFailedPlotShowsItsOwnLength) {
  TempDir dir;
  dir.write("study.txt",
            "Участок;Порода;D1;D2;Длина;Длина трансекты\nA;Е;21;16;0;50\nB;Е;21;16;2;60\nC;Е;21;16;2;abc\n");
  const CliRun run = runCli(dir.path(), {"--seed", "5", "--csv", "-", "study.txt"});
  EXPECT_EQ(run.status, 1);
  const auto rows = lines(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[1].starts_with("study.txt,A,,50,")) << rows[1];
  EXPECT_NE(rows[1].find("деление на ноль"), std::string::npos) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("study.txt,B,")) << rows[2];
  EXPECT_TRUE(rows[3].starts_with("study.txt,C,,,")) << rows[3];
  EXPECT_NE(rows[3].find("участок C, длина трансекты"), std::string::npos) << rows[3];
}

}  // namespace
}  // namespace deadwood::testing
