#pragma once
// A stock's interval that stays above zero: where the symmetric interval's
// low end falls below zero, the log-normal interval beside it.

#include "deadwood/study/Summary.h"

namespace deadwood::study {

// mean ÷ c … mean × c, c = exp(t √ln(1 + (se / mean)²)), t that of the
// symmetric interval (t(1 - (1 - level)/2) with the figure's df, or n - 1);
// sets figure.positive only where ciLow < 0 and mean and se are above 0.
void addPositiveInterval(FigureSummary& figure, double level);

}  // namespace deadwood::study
