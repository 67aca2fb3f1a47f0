#pragma once
// Strata of plots of unequal size: the separate ratio estimator, a ratio of
// means within each stratum, the strata combined by their areas.

#include <vector>

#include "deadwood/study/Summary.h"

namespace deadwood::study {

// One stratum's share of the stand's area and its ratio of means (ratioFigure
// with the stratum's own area for its finite-population correction).
struct StratumRatio {
  double weight = 0;
  FigureSummary ratio;
};

// Σ W_h R_h, se √Σ W_h² v(R_h), the interval with t(1 - (1 - level)/2) of
// Satterthwaite's degrees of freedom (Σ g)² / Σ g²/(n_h - 1), g = W_h² v(R_h);
// sd is that of `all` the plots. Every stratum needs 2 plots (the caller's check).
FigureSummary separateRatioFigure(const std::vector<StratumRatio>& strata, const std::vector<double>& all,
                                  double level);

// The spread of the ratio estimator's residuals a (y - R) / ā of plots of
// areas a: √(Σ a² (y - R)² / (n - 1)) / ā, whose ratio to R is the cv that
// plans the plots; not a number below 2 plots.
double ratioResidualSd(const std::vector<double>& values, const std::vector<double>& areas);

}  // namespace deadwood::study
