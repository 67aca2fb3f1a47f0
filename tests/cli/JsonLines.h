#pragma once
// What deadwood-cli --json wrote: an object a line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "RunCli.h"

namespace deadwood::testing {

inline std::vector<nlohmann::json> objects(const CliRun& run) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : lines(run.out)) out.push_back(nlohmann::json::parse(line));
  return out;
}

// The one object of a run of one file; a failure of the test where there are others or none.
inline nlohmann::json onlyObject(const CliRun& run) {
  const auto all = objects(run);
  EXPECT_EQ(all.size(), 1u) << run.err;
  return all.empty() ? nlohmann::json() : all.front();
}

}  // namespace deadwood::testing
