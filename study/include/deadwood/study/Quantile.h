#pragma once
// Sample quantiles as R's quantile() gives them by default (type 7): linear
// between the order statistics around 1 + (n - 1) × p.

#include <vector>

namespace deadwood::study {

// p in [0, 1]; the values need not be sorted. Not for an empty sample.
double quantile7(std::vector<double> values, double p);

}  // namespace deadwood::study
