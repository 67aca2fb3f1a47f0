#pragma once
// The t quantile of a two-sided interval at a confidence level.

namespace deadwood::study {

// t(1 - (1 - level) / 2, df): level 0.95 gives t(0.975, df).
double twoSidedT(double level, double df);

}  // namespace deadwood::study
