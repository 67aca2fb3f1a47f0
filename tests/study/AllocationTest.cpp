// The plots a stratified study needs under proportional and under Neyman's
// allocation, against the fewest n found by hand (each n and n - 1 worked
// out: t(0.975, Satterthwaite's df) × √Σ W² S²/n_h (1 - n_h a/A_h) against
// the half-width).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "deadwood/study/Allocation.h"

namespace deadwood::study {
namespace {

struct AllocationCase {
  std::string name;
  bool neyman;
  double areaA, areaB;  // ha, of plots of 1 ha
  std::vector<std::uint64_t> byStratum;
};

void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

// W 0.75 and 0.25, S 2 and 6, mean 10, ±10 %: the half-width at most 1.
const AllocationCase allocationCases[] = {
    // n 49: n_h ⌈36.75⌉ = 37, ⌈12.25⌉ = 13, df 21.054, half-width 0.99912;
    // n 48: 36 and 12, 1.04060.
    {"ProportionalLargeStrata", false, 3000, 1000, {37, 13}},
    // Shares W S / Σ W S = 1.5 / 3 each. n 37: 19 and 19, df 35.9985, 0.98073;
    // n 36: 18 and 18, 1.01001. Fewer plots, more where the spread is.
    {"NeymanLargeStrata", true, 3000, 1000, {19, 19}},
    // Strata of 60 and 20 ha: the finite-population correction of each.
    // n 33: 25 and 9, df 14.567, 0.93149; n 32: 24 and 8, 1.03315.
    {"ProportionalSmallStrata", false, 60, 20, {25, 9}},
    // n 23: 12 and 12, df 19.8, 0.99010; n 22: 11 and 11, 1.06751.
    {"NeymanSmallStrata", true, 60, 20, {12, 12}},
};

class StratifiedAllocation : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(StratifiedAllocation, IsTheFewestPlotsThatReachTheWidth) {
  const AllocationCase& c = GetParam();
  const std::vector<StratumPlan> strata{{0.75, 2, 1, c.areaA}, {0.25, 6, 1, c.areaB}};
  const Allocation a = c.neyman ? neymanAllocation(strata, 10, 10, 0.95) : proportionalAllocation(strata, 10, 10, 0.95);
  EXPECT_EQ(a.byStratum, c.byStratum);
  EXPECT_EQ(a.plots, c.byStratum[0] + c.byStratum[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, StratifiedAllocation, ::testing::ValuesIn(allocationCases),
                         [](const auto& info) { return info.param.name; });

TEST(StratifiedAllocation, EdgesOfWhatCanBeSaid) {
  const std::vector<StratumPlan> spread{{0.75, 2, 1, 3000}, {0.25, 6, 1, 1000}};
  // No mean above zero: no relative width to reach.
  EXPECT_EQ(proportionalAllocation(spread, 0, 10, 0.95).plots, 0u);
  // A spread not known.
  const std::vector<StratumPlan> unknown{{0.75, std::numeric_limits<double>::quiet_NaN(), 1, 3000},
                                         {0.25, 6, 1, 1000}};
  EXPECT_EQ(neymanAllocation(unknown, 10, 10, 0.95).plots, 0u);
  // No stratum spread: the 2 plots each needs to show one.
  const std::vector<StratumPlan> flat{{0.75, 0, 1, 3000}, {0.25, 0, 1, 1000}};
  EXPECT_EQ(neymanAllocation(flat, 10, 10, 0.95).byStratum, (std::vector<std::uint64_t>{2, 2}));
  // Strata of 3 and 2 plots, ±0.1 %: all of them, which leave no error.
  const std::vector<StratumPlan> small{{0.6, 2, 1, 3}, {0.4, 6, 1, 2}};
  EXPECT_EQ(proportionalAllocation(small, 10, 0.1, 0.95).byStratum, (std::vector<std::uint64_t>{3, 2}));
}

TEST(StratifiedAllocation, A90PerCentIntervalNeedsFewer) {
  // At 90 % t(0.95, df): the proportional large strata need n 37: 28 and 10
  // (⌈9.25⌉), df 15.905, half-width 0.96036; n 36: 27 and 9, 1.01360.
  const std::vector<StratumPlan> strata{{0.75, 2, 1, 3000}, {0.25, 6, 1, 1000}};
  EXPECT_EQ(proportionalAllocation(strata, 10, 10, 0.90).byStratum, (std::vector<std::uint64_t>{28, 10}));
}

}  // namespace
}  // namespace deadwood::study
