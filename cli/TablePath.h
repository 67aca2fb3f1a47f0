#pragma once
// Whether --csv or --summary-csv may write its table where it is told to: not
// over a data file (as `--csv *.txt` would), a results file of the same call
// or the picture. Anything else is replaced, as a shell's `>` would.

#include <optional>
#include <string>

#include "Options.h"

namespace deadwood::cli {

// The reason the path is refused, for a usage error, starting with `option`;
// none when the table may be written there. "-" is always fine.
std::optional<std::string> tablePathRefusal(const char* option, const std::string& path, const Options& options);

}  // namespace deadwood::cli
