#pragma once
// The summary of a study in each of the batch's forms.

#include <string>
#include <vector>

#include "CsvOutput.h"
#include "deadwood/study/Summary.h"

namespace deadwood::cli {

// A readable block, numbers in the general number format with `separator`.
std::string summaryBlock(const study::StudySummary& summary, const std::string& separator);
// {"summary":{…}}: one line of its own after the files' lines.
std::string summaryJsonLine(const study::StudySummary& summary);
// The header line of summaryCsv.
std::string summaryCsvHeader(CsvStyle style);
// Those of the tables this program wrote before, which it may replace.
std::vector<std::string> earlierSummaryCsvHeaders(CsvStyle style);
// A header and a row per figure: figure, plots, mean, sd, se, ci95_low,
// ci95_high, then what reproduces its interval (design, level, df,
// stand_area, sampled_fraction, ci_low, ci_high at the level,
// relative_half_width), its total (total, total_se, total_ci_low,
// total_ci_high) and deff, then ci_positive_low, ci_positive_high, ci_form
// (lognormal where they are given, symmetric otherwise), plan_plots,
// plan_proportional, plan_neyman, plan_runs (empty without a plan); the
// file's start (csvStart) is the caller's.
std::string summaryCsv(const study::StudySummary& summary, CsvStyle style);

}  // namespace deadwood::cli
