#pragma once
// One table for a whole study: a data file whose header has a plot column
// holds many plots, each estimated as a file of its own would be.

#include <optional>
#include <string>
#include <vector>

#include "deadwood/DataFile.h"

namespace deadwood::cli {

// The table read once, and its plots as rows of it: each plot's text is made
// only when it is estimated (DataFile::plotText).
struct TablePlots {
  DataFile file;
  std::vector<DataFile::Plot> plots;
};

// The plots of the data file at path, in the order they first appear; none
// when it has no plot column, or cannot be read (Start then says why). A
// plot that cannot be estimated carries its error (DataFile::Plot::error).
std::optional<TablePlots> tablePlots(const std::string& dataDir, const std::string& name);

// The transect length and stratum of a data file without a plot column: none
// without those columns or when it cannot be read. Throws Failure naming the
// line where a row gives another.
DataFile::Plot wholeFile(const std::string& dataDir, const std::string& name);

}  // namespace deadwood::cli
