#pragma once
// One data file's outcome in numbers: the values behind the result boxes, the
// runs, and their spread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/deadwood.h"

namespace deadwood::cli {

struct RunSpread {  // sample standard deviation (n - 1) over the runs
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

struct FileResult {
  std::uint32_t seed = 0;
  std::int64_t records = 0;  // Text9
  double carbon1 = 0;        // Text10
  double pieces1 = 0;        // Text11, whole
  double carbon2 = 0;        // Text6
  double volume2 = 0;        // Text12
  double surface2 = 0;       // Text13
  double pieces2 = 0;        // Text7, whole
  std::optional<RunSpread> spread;  // none for a single run
  std::vector<RunRecord> runs;
  std::vector<SpeciesTally> species;  // the data file's codes, in the order first met
};

// From the report of a successful Start: the very doubles the boxes show.
FileResult fileResult(StartReport report);

}  // namespace deadwood::cli
