/*
 * Adds a log-normal interval, mean / c to mean × c, where a positive mean's symmetric interval
 * reaches below zero; other figures are left untouched.
 */
#include "deadwood/study/PositiveInterval.h"

#include <cmath>

#include "deadwood/study/SummaryLevel.h"

namespace deadwood::study {

void addPositiveInterval(FigureSummary& f, double level) {
  if (!(f.ciLow < 0) || !(f.mean > 0) || !(f.se > 0) || !std::isfinite(f.se)) return;
  const double df = f.df > 0 ? f.df : static_cast<double>(f.n) - 1;
  const double cv = f.se / f.mean;
  const double c = std::exp(tQuantile(level, df) * std::sqrt(std::log(1 + cv * cv)));
  f.positive = true;
  f.positiveLow = f.mean / c;
  f.positiveHigh = f.mean * c;
}

}  // namespace deadwood::study
