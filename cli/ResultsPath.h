#pragma once
// --results writes Carbon_<name> beside every data file. One that is another
// data file of the same call would be emptied by the first estimate: field
// data, unless it is a results file of an earlier run (the re-run over
// plots/*.txt, where it is passed by).

#include <optional>
#include <string>
#include <vector>

namespace deadwood::cli {

// The refusal naming the results file, its data file and the data file it
// is; none when no results file lands on field data of the call.
std::optional<std::string> resultsPathRefusal(const std::vector<std::string>& dataFiles);

}  // namespace deadwood::cli
