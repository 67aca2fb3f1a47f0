#pragma once
// The precision a summary reached, as a reviewer of an inventory reads it:
// each interval at the summary's level, its half-width in % of the mean, and
// the totals over the stand's and each stratum's area where it is known.

#include "deadwood/study/Summary.h"

namespace deadwood::study {

// Sets levelLow, levelHigh, relativeHalfWidth of every figure of `s` at
// s.level, and the totals of the stand's figures (srs-finite, ratio-finite,
// stratified: over s.standArea) and of each stratum's (over its area).
void addPrecision(StudySummary& s);

}  // namespace deadwood::study
