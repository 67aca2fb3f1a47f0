#pragma once
// One table for a whole study: a data file whose header has a plot column
// holds many plots, each estimated as a file of its own would be.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deadwood::cli {

struct TablePlot {
  std::string name;      // as the plot column writes it
  std::string text;      // the header and the plot's rows, the table's other lines blank
  std::string transect;  // its transect length as the table writes it; empty: none
  std::string stratum;   // its stratum as the table writes it; empty: none
  std::int64_t stratumLine = 0;
};

// The plots of the data file at path, in the order they first appear; none
// when it has no plot column, or cannot be read (Start then says why).
// Throws Failure when its plots cannot be told apart (a row naming none, a
// plot with two transect lengths).
std::optional<std::vector<TablePlot>> tablePlots(const std::string& dataDir, const std::string& name);

// The stratum of a data file without a plot column (name and text unused):
// none without a stratum column or when it cannot be read. Throws Failure
// naming the line where a row gives another stratum.
TablePlot fileStratum(const std::string& dataDir, const std::string& name);

}  // namespace deadwood::cli
