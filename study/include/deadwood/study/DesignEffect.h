#pragma once
// The design effect of a summary: its variance of the mean over that of a
// simple random sample of the same number of plots, as R's survey package
// gives it with deff = TRUE (docs/studies.md, "The design effect").

#include <vector>

#include "deadwood/study/Summary.h"

namespace deadwood::study {

// v / v_srs for the stratified mean `mean` of variance `variance`:
// v_srs = (1 - f) / n × S², f = n a / A = Σ W_h f_h, and S² survey's svyvar,
// the plots weighted by the plot places each stands for (W_h / n_h of the
// stand): n / (n - 1) × Σ_h W_h / n_h × Σ_i (y_hi - mean)². Not a number where
// v_srs is 0 or either is not a number.
double stratifiedDesignEffect(const std::vector<StratumValues>& strata, double mean, double variance);

// The ratio of means from one sample: survey linearises it to the residuals
// a_i (y_i - R) / Σ a_i, and their srs variance is v(R) itself, so its design
// effect is 1 (with replacement without a stand area: survey's deff = TRUE
// there divides by N - n of a population it does not know). Not a number
// where the se is 0 or not a number.
double ratioDesignEffect(const FigureSummary& ratio);

}  // namespace deadwood::study
