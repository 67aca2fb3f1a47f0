#pragma once
// How many plots a stratified study needs, and how they are shared among the
// strata (Cochran 1977, ch. 5): in proportion to the strata's areas, or in
// proportion to area × spread (Neyman's optimum allocation).

#include <cstdint>
#include <vector>

namespace deadwood::study {

// One stratum as the plan sees it: its share of the stand's area W = A_h / ΣA,
// its plots' spread S_h (of the residuals where the plots differ in size),
// the area of one plot a_h and of the stratum A_h, ha.
struct StratumPlan {
  double weight = 0, sd = 0, plotArea = 0, area = 0;
};

// The plots of each stratum, in the order given, and their sum; none where
// nothing can be said (no mean above 0, a spread not known).
struct Allocation {
  std::uint64_t plots = 0;
  std::vector<std::uint64_t> byStratum;
};

// The fewest plots whose stratified interval, t(1 - (1 - level)/2, df) ×
// √Σ W² S²/n_h (1 - n_h a_h / A_h), df Satterthwaite's, is within halfWidth
// % of `mean`; n_h = ⌈n × share⌉, at least 2 and at most the stratum's
// ⌈A_h / a_h⌉ plots, the share W_h (proportional) or W_h S_h / Σ W S (Neyman).
Allocation proportionalAllocation(const std::vector<StratumPlan>& strata, double mean, double halfWidth, double level);
Allocation neymanAllocation(const std::vector<StratumPlan>& strata, double mean, double halfWidth, double level);

}  // namespace deadwood::study
