// The study's statistics against values worked out by hand: the quantiles of
// the runs as R's quantile() gives them by default, and the summary across
// plots with Student's t.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "deadwood/study/Quantile.h"
#include "deadwood/study/Summary.h"

namespace deadwood::study {
namespace {

struct QuantileCase {
  std::string name;
  std::vector<double> values;
  double p;
  double expected;
};

void PrintTo(const QuantileCase& c, std::ostream* os) { *os << c.name; }

// Sorted x₁..xₙ, index i = 1 + (n - 1) p, h = i - ⌊i⌋:
// (1 - h) x⌊i⌋ + h x⌈i⌉; where the two are equal, x⌊i⌋ itself.
const QuantileCase quantileCases[] = {
    // 1 1 3 4 5: i = 1.1 falls between the two 1s.
    {"LowBetweenTies", {3, 1, 4, 1, 5}, 0.025, 1},
    // i = 4.9: 0.1 × 4 + 0.9 × 5, h being 4.9 - 4 in doubles (as R has it).
    {"HighBetweenValues", {3, 1, 4, 1, 5}, 0.975, 4.9000000000000004},
    // 0.1 0.2 0.7: i = 1.05 and 2.95.
    {"ThreeLow", {0.1, 0.7, 0.2}, 0.025, 0.10500000000000001},
    {"ThreeHigh", {0.1, 0.7, 0.2}, 0.975, 0.67500000000000004},
    // 1..40: i = 1.975 and 39.025.
    {"FortyLow", {}, 0.025, 1.9750000000000001},
    {"FortyHigh", {}, 0.975, 39.024999999999999},
    {"OneValue", {7.5}, 0.975, 7.5},
    {"Minimum", {0.3, 0.1, 0.2}, 0, 0.1},
    {"Maximum", {0.3, 0.1, 0.2}, 1, 0.3},
    {"Median", {0.3, 0.1, 0.2}, 0.5, 0.2},
};

class RunQuantile7 : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(RunQuantile7, IsRsDefault) {
  std::vector<double> values = GetParam().values;
  if (values.empty())
    for (int i = 40; i >= 1; --i) values.push_back(i);  // given unsorted
  EXPECT_EQ(quantile7(values, GetParam().p), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunQuantile7, ::testing::ValuesIn(quantileCases),
                         [](const auto& info) { return info.param.name; });

struct SummaryCase {
  std::string name;
  std::vector<double> values;
  double mean, sd, se, ciLow, ciHigh;  // NaN: not defined for so few plots
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// sd = √(Σ(x - mean)² / (n - 1)), se = sd / √n, mean ∓ t(0.975, n - 1) × se.
const SummaryCase summaryCases[] = {
    // Σ(x - 2.5)² = 5, sd = √(5/3); t(0.975, 3) = 3.1824463052837.
    {"FourPlots", {1, 2, 3, 4}, 2.5, 1.2909944487358056, 0.6454972243679028, 0.4457397432394794, 4.5542602567605206},
    // sd = √8, se = 2; t(0.975, 1) = 12.706204736174694.
    {"TwoPlots", {10, 14}, 12, 2.8284271247461903, 2, -13.412409472349388, 37.412409472349388},
    {"EqualPlots", {3.25, 3.25, 3.25}, 3.25, 0, 0, 3.25, 3.25},
    {"OnePlot", {5}, 5, NaN, NaN, NaN, NaN},
    {"NoPlot", {}, NaN, NaN, NaN, NaN, NaN},
};

class PlotSummary : public ::testing::TestWithParam<SummaryCase> {};

void expectValue(double actual, double expected, double tolerance, const char* what) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
  else
    EXPECT_NEAR(actual, expected, tolerance) << what;
}

TEST_P(PlotSummary, GivesMeanSpreadAndInterval) {
  const SummaryCase& c = GetParam();
  const FigureSummary s = describe(c.values);
  EXPECT_EQ(s.n, c.values.size());
  expectValue(s.mean, c.mean, 0, "mean");
  expectValue(s.sd, c.sd, 4e-16 * std::fabs(c.sd), "sd");
  expectValue(s.se, c.se, 4e-16 * std::fabs(c.se), "se");
  // The t quantile may differ from the tables in its last digit.
  expectValue(s.ciLow, c.ciLow, 1e-13 * std::fabs(c.ciLow), "ci low");
  expectValue(s.ciHigh, c.ciHigh, 1e-13 * std::fabs(c.ciHigh), "ci high");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotSummary, ::testing::ValuesIn(summaryCases),
                         [](const auto& info) { return info.param.name; });

TEST(StudySummary, TakesEachFigureOfEachPlot) {
  std::vector<PlotResult> plots(3);
  for (int i = 0; i < 3; ++i) {
    plots[i].results.carbon1 = 1 + i;  // 1 2 3
    plots[i].results.surface1 = 10 * i;  // 0 10 20
    plots[i].results.pieces2 = 100 - i;  // 100 99 98
  }
  const StudySummary s = summarise(plots, {5, 5}, Parameters{100, 0.5f, 0.25f, 0.5f, 3});
  EXPECT_EQ(s.files, 5u);
  EXPECT_EQ(s.plots, 3u);
  ASSERT_EQ(s.model1.size(), 4u);
  ASSERT_EQ(s.model2.size(), 4u);
  EXPECT_EQ(s.model1[0].mean, 2);        // carbon
  EXPECT_EQ(s.model1[0].sd, 1);
  EXPECT_EQ(s.model1[3].mean, 10);       // surface
  EXPECT_EQ(s.model1[3].sd, 10);
  EXPECT_EQ(s.model2[3].mean, 99);       // pieces
  EXPECT_EQ(s.model2[0].mean, 0);        // carbon, all 0
}

}  // namespace
}  // namespace deadwood::study
