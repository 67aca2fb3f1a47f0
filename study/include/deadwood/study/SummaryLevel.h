#pragma once
// The confidence level of a study's summary and its intervals at that level.

#include <optional>
#include <string>
#include <string_view>

#include "deadwood/study/Summary.h"

namespace deadwood::study {

// 0.90 or 0.95 for "90" or "95", as a front end's user writes the level in
// per cent (the levels carbon standards state precision at); none otherwise.
std::optional<double> summaryLevel(std::string_view percent);
// Why `percent` is refused, naming it as written.
std::string summaryLevelRefusal(std::string_view percent);

// The level in whole per cent, as the outputs write it: 90, 95.
int levelPercent(double level);

// Student's t quantile of a two-sided interval at `level`: t((1 + level) / 2, df);
// the normal one where df is infinite (an error given, not estimated).
double tQuantile(double level, double df);

// The degrees of freedom of a figure's t: its df, n - 1 where that is 0; not
// a number below two plots.
double degreesOfFreedom(const FigureSummary& f);

struct LevelInterval {
  double low = 0, high = 0;
  double half = 0;  // tQuantile(level, df) × se
};

// mean ∓ tQuantile(level, df) × se; the mean itself where se is 0, not a
// number where se is not a number.
LevelInterval intervalAt(double mean, double se, double df, double level);

}  // namespace deadwood::study
