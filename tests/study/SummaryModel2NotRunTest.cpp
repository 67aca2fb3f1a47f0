// A study with plots model 2 did not apply to (several transects, crossing
// diameters): model 2 and its comparison with model 1 are the summary of the
// plots it ran on, model 1 that of every plot.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SummaryPlots.h"
#include "deadwood/Strata.h"
#include "deadwood/study/Summary.h"

namespace deadwood::study {
namespace {

struct NotRunCase {
  const char* name;
  std::vector<Plot> plots;
  std::vector<bool> ran;  // per plot: model 2 ran
  bool strata;
  std::size_t model2Plots;  // that model 2's carbon is over; 0: none
  double model2Mean;        // by hand; NaN: none
};
void PrintTo(const NotRunCase& c, std::ostream* os) { *os << c.name; }

const double NaN = std::nan("");

const NotRunCase notRunCases[] = {
    // Plot 1's model 2 is not a number; the others' mean (6 + 10) / 2.
    {"OneOfThree", {{"A", 100, 4, NaN}, {"A", 100, 5, 6}, {"A", 100, 7, 10}}, {false, true, true}, false, 2, 8},
    {"None", {{"A", 100, 4, NaN}, {"A", 100, 5, NaN}}, {false, false}, false, 0, NaN},
    // Stratum B keeps a single plot with model 2: no stratified model 2 can be made.
    {"AStratumLeftWithOne",
     {{"A", 100, 4, 5}, {"A", 100, 6, 7}, {"B", 100, 8, NaN}, {"B", 100, 9, 11}},
     {true, true, false, true},
     true,
     0,
     NaN},
};

class Model2NotRun : public ::testing::TestWithParam<NotRunCase> {};

TEST_P(Model2NotRun, IsSummarisedOverThePlotsItRanOn) {
  const NotRunCase& c = GetParam();
  std::vector<PlotResult> plots = plotsOf(c.plots);
  for (std::size_t i = 0; i < plots.size(); ++i)
    if (!c.ran[i]) plots[i].model2Reason = "трансект на участке — 2";
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь\nA;10\nB;10\n");
  StudyDesign design;
  if (c.strata) design.strata = &strata;
  design.plan = 10;
  const StudySummary s = summarise(plots, {plots.size(), plots.size()}, Hundred, design);
  // Model 1 stands on every plot.
  EXPECT_EQ(s.model1[0].n, plots.size());
  EXPECT_TRUE(std::isfinite(s.model1[0].mean));
  EXPECT_EQ(s.model2[0].n, c.model2Plots);
  expectNear(s.model2[0].mean, c.model2Mean, 1e-15, "model 2's carbon");
  if (c.model2Plots == 0) {
    EXPECT_TRUE(s.comparison.empty());
    EXPECT_EQ(s.plan->runs[0], 0u);
  } else {
    ASSERT_FALSE(s.comparison.empty());
    // (6 - 5 + 10 - 7) / 2: the plots of both models only.
    EXPECT_EQ(s.comparison[0].difference.n, c.model2Plots);
    EXPECT_EQ(s.comparison[0].difference.mean, 2);
  }
  for (const StratumSummary& h : s.strata) EXPECT_TRUE(std::isnan(h.model2[0].mean)) << h.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Model2NotRun, ::testing::ValuesIn(notRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood::study
