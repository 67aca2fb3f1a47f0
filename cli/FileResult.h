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

struct FileResult {
  Parameters parameters;     // what produced it
  std::uint32_t seed = 0;
  std::int64_t records = 0;  // Text9
  double carbon1 = 0;        // Text10
  double pieces1 = 0;        // Text11, whole
  double volume1 = 0;        // m³/ha, no box
  double surface1 = 0;       // m²/ha, no box
  double carbon2 = 0;        // Text6
  double volume2 = 0;        // Text12
  double surface2 = 0;       // Text13
  double pieces2 = 0;        // Text7, whole
  std::optional<RunSpread> spread;  // none for a single run
  RunQuantile low, high;            // 2.5 % and 97.5 %
  std::vector<RunRecord> runs;
  std::vector<SpeciesTally> species;  // the data file's codes, in the order first met
};

// From the report of a successful Start: the very doubles the boxes show.
FileResult fileResult(StartReport report, const Parameters& parameters);

}  // namespace deadwood::cli
