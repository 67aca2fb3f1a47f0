/*
 * Turns a confidence level written as percent text into a fraction, and builds two-sided intervals
 * from a mean, its standard error and its degrees of freedom.
 */
#include "deadwood/study/SummaryLevel.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

#include "deadwood/QuotedText.h"

namespace deadwood::study {

std::optional<double> summaryLevel(std::string_view percent) {
  if (percent == "90") return 0.90;
  if (percent == "95") return 0.95;
  return std::nullopt;
}

std::string summaryLevelRefusal(std::string_view percent) {
  return quotedForMessage(std::string(percent)) + " — не уровень доверия сводки: 90 или 95 (%)";
}

int levelPercent(double level) { return static_cast<int>(std::lround(level * 100)); }

double tQuantile(double level, double df) {
  // Half of what lies outside the level goes to each tail: level 0.95 gives p = 0.975.
  const double p = (1 + level) / 2;
  if (std::isinf(df)) return boost::math::quantile(boost::math::normal(), p);
  return boost::math::quantile(boost::math::students_t(df), p);
}

double degreesOfFreedom(const FigureSummary& f) {
  // A df of 0 counts as not set and falls back to n - 1, or NaN below two values.
  if (f.df != 0) return f.df;
  return f.n >= 2 ? static_cast<double>(f.n) - 1 : std::numeric_limits<double>::quiet_NaN();
}

LevelInterval intervalAt(double mean, double se, double df, double level) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  // Tested before tQuantile, so df is not used when se is not finite.
  if (!std::isfinite(se)) return {NaN, NaN, NaN};
  if (se == 0) return {mean, mean, 0};
  const double half = tQuantile(level, df) * se;
  return {mean - half, mean + half, half};
}

}  // namespace deadwood::study
