#pragma once
// The summary of a study in each of the batch's forms.

#include <string>

#include "CsvOutput.h"
#include "deadwood/study/Summary.h"

namespace deadwood::cli {

// A readable block, numbers in the general number format with `separator`.
std::string summaryBlock(const study::StudySummary& summary, const std::string& separator);
// {"summary":{…}}: one line of its own after the files' lines.
std::string summaryJsonLine(const study::StudySummary& summary);
// The header line of summaryCsv.
std::string summaryCsvHeader(CsvStyle style);
// The header of a summary table from before its design and precision columns.
std::string earlierSummaryCsvHeader(CsvStyle style);
// A header and a row per figure: figure, plots, mean, sd, se, ci95_low,
// ci95_high, then what reproduces its interval (design, level, df,
// stand_area, sampled_fraction, ci_low, ci_high at the level,
// relative_half_width) and its total (total, total_se, total_ci_low,
// total_ci_high) and deff; the file's start (csvStart) is the caller's.
std::string summaryCsv(const study::StudySummary& summary, CsvStyle style);

}  // namespace deadwood::cli
