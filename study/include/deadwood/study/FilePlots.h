#pragma once
// One way from a data file to the plots it holds, for every front end: a
// field table with a plot column holds many, each estimated as a file of its
// own would be; any other file is one plot.

#include <optional>
#include <string>
#include <vector>

#include "deadwood/DataFile.h"
#include "deadwood/study/Parameters.h"

namespace deadwood::study {

struct FilePlots {
  // The file read once; none when it cannot be read (its Start then says why).
  std::optional<DataFile> file;
  // A table of plots: each plot's text is made only when it is estimated
  // (DataFile::plotText). Otherwise the file is estimated as it is.
  bool table = false;
  // The table's plots in the order they first appear, a plot that cannot be
  // estimated carrying its error (DataFile::Plot::error); else one, the whole
  // file with its transect length and stratum.
  std::vector<DataFile::Plot> plots;
};

// Throws Failure naming the line where a file without a plot column gives a
// second transect length or stratum. A table of no rows is a file of no
// records, a plot of zeros.
FilePlots filePlots(const std::string& dataDir, const std::string& name);
// The same of a data file read already (an R data frame's text, say).
FilePlots filePlots(DataFile file);

// A plot's own transect length, given as `transect` (empty: none), taken as
// its L in the parameters by the box's rules (the estimate takes the decimal
// as read, unrounded, so there is no warning of rounding); `label` names it
// in a refusal.
void takeTransect(Parameters& parameters, const std::string& transect, const std::string& label);

}  // namespace deadwood::study
