#pragma once
// Whether model 2 can simulate a plot. It drops the plot's pieces over one
// square plot whose side is the one transect through its middle, and draws
// each piece from its two end diameters and its length: a plot laid out or
// measured otherwise gets model 1 only, and the reason beside it.

#include <string>

#include "deadwood/DataFile.h"

namespace deadwood {

// Why model 2 does not apply to `plot` of `file`, in Russian, for every
// output to show beside model 1; empty when it applies.
std::string model2Reason(const DataFile& file, const DataFile::Plot& plot);

}  // namespace deadwood
