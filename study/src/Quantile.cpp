#include "deadwood/study/Quantile.h"

#include <algorithm>
#include <cmath>

namespace deadwood::study {

double quantile7(std::vector<double> x, double p) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  // R's steps to the last rounding: a 1-based index, and (1 - h) × lo + h × hi
  // only where there is something between them.
  const double index = 1 + (n - 1) * p;
  const double lo = std::floor(index), hi = std::ceil(index);
  const double atLo = x[static_cast<std::size_t>(lo) - 1], atHi = x[static_cast<std::size_t>(hi) - 1];
  if (!(index > lo && atHi != atLo)) return atLo;
  const double h = index - lo;
  return (1 - h) * atLo + h * atHi;
}

}  // namespace deadwood::study
