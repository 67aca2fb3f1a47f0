/*
 * Combines ratio estimates made stratum by stratum into one stand figure, and measures the spread
 * of plots around a ratio.
 */
#include "deadwood/study/SeparateRatio.h"

#include <cmath>
#include <limits>


namespace deadwood::study {

FigureSummary separateRatioFigure(const std::vector<StratumRatio>& strata, const std::vector<double>& all,
                                  double level) {
  FigureSummary s;
  s.n = all.size();
  s.sd = describe(all).sd;
  double mean = 0, variance = 0, spread = 0;
  for (const StratumRatio& h : strata) {
    mean += h.weight * h.ratio.mean;
    const double part = h.weight * h.weight * (h.ratio.se * h.ratio.se);
    variance += part;
    // Feeds the Satterthwaite degrees of freedom that setStrataInterval derives.
    spread += part * part / (static_cast<double>(h.ratio.n) - 1);
  }
  s.mean = mean;
  setStrataInterval(s, variance, spread, level);
  return s;
}

double ratioResidualSd(const std::vector<double>& y, const std::vector<double>& a) {
  if (y.size() < 2) return std::numeric_limits<double>::quiet_NaN();
  double weighted = 0, area = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    weighted += a[i] * y[i];
    area += a[i];
  }
  const double ratio = weighted / area;
  const double n = static_cast<double>(y.size());
  double squares = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double d = y[i] - ratio;
    squares += a[i] * a[i] * (d * d);
  }
  // Dividing by the mean area returns the spread to the units of y; equal areas give the ordinary
  // deviation. Values 10 and 20 with areas 1 and 3 have ratio 17.5 and give sqrt(112.5) / 2, about
  // 5.3.
  return std::sqrt(squares / (n - 1)) / (area / n);
}

}  // namespace deadwood::study
