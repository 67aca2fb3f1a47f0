#pragma once
// One data file's outcome in numbers: the values behind the result boxes, the
// runs, and their spread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Parameters.h"
#include "deadwood/deadwood.h"

namespace deadwood::cli {

struct RunSpread {  // sample standard deviation (n - 1) over the runs
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

// The 2.5 % or 97.5 % quantile of the runs (R's default definition).
struct RunQuantile {
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

// The Start's report (seed, the values behind the result boxes, the runs,
// the species codes) with what the batch adds to it.
// warnings: the parameters' (a text rounded to a whole number), then the
// records' slips.
struct FileResult : StartReport {
  Parameters parameters;            // what produced it
  std::string plot;                 // of a table with a plot column; empty for a file of one plot
  std::optional<RunSpread> spread;  // none for a single run
  RunQuantile low, high;            // 2.5 % and 97.5 %
};

// From the report of a successful Start: the very doubles the boxes show.
FileResult fileResult(StartReport report, const Parameters& parameters);

}  // namespace deadwood::cli
