#pragma once
// Whether --plot may write its picture where it is told to: not over a data
// file (as `--plot *.txt` would), not over anything this program did not
// write, and only under a name ending in .svg.

#include <optional>
#include <string>
#include <vector>

namespace deadwood::cli {

// The reason the path is refused, for a usage error; none when it may be written.
std::optional<std::string> plotPathRefusal(const std::string& plotPath, const std::vector<std::string>& dataFiles);

}  // namespace deadwood::cli
