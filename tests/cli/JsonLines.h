#pragma once
// What deadwood-cli --json wrote: an object a line.

#include <nlohmann/json.hpp>
#include <vector>

#include "RunCli.h"

namespace deadwood::testing {

inline std::vector<nlohmann::json> objects(const CliRun& run) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : lines(run.out)) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace deadwood::testing
