/*
 * Relates a design's variance to that of a simple random sample of as many plots; above 1, the
 * design is the less precise. The ratio design is given 1 whenever its error is positive and
 * finite.
 */
#include "deadwood/study/DesignEffect.h"

#include <cmath>
#include <limits>

namespace deadwood::study {

double stratifiedDesignEffect(const std::vector<StratumValues>& strata, double mean, double variance) {
  double n = 0, f = 0, weighted = 0;
  for (const StratumValues& h : strata) {
    const double plots = static_cast<double>(h.values.size());
    n += plots;
    f += h.weight * h.fraction;
    double squares = 0;
    for (double y : h.values) {
      const double d = y - mean;
      squares += d * d;
    }
    weighted += h.weight / plots * squares;
  }
  const double s2 = n / (n - 1) * weighted;
  const double srs = (1 - f) / n * s2;
  const double deff = variance / srs;
  // Zero spread gives 0 / 0, reported as not a number.
  return std::isfinite(deff) ? deff : std::numeric_limits<double>::quiet_NaN();
}

double ratioDesignEffect(const FigureSummary& ratio) {
  return std::isfinite(ratio.se) && ratio.se > 0 ? 1 : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace deadwood::study
