#pragma once
// Whether --csv or --summary-csv may write its table where it is told to: not
// over a data file (as `--csv *.txt` would), a results file of the same call,
// the picture or the other table, not through a link or into a pipe or
// device, and only over a table of its own kind that this program wrote.

#include <optional>
#include <string>

#include "Options.h"

namespace deadwood::cli {

// The reason the path is refused, for a usage error, starting with `option`;
// none when the table may be written there. "-" is always fine.
std::optional<std::string> tablePathRefusal(const char* option, const std::string& path, const Options& options);

// Nothing is there, or a regular file that is empty or starts as a table of
// this program does (the study table, or with `summary` the summary's table,
// in either form): replacing it loses nothing.
bool mayReplace(const std::string& path, bool summary);

}  // namespace deadwood::cli
