#pragma once
// Whether --plot may write its picture where it is told to: not over a data
// file (as `--plot *.txt` would), not over anything this program did not
// write, not over a results file of the same call, and only under a name
// ending in .svg.

#include <optional>
#include <string>
#include <vector>

namespace deadwood::cli {

// The reason the path is refused, for a usage error; none when it may be
// written. With results, the results files beside the data files count too.
std::optional<std::string> plotPathRefusal(const std::string& plotPath, const std::vector<std::string>& dataFiles,
                                           bool results);

}  // namespace deadwood::cli
