#pragma once
// The parameter texts of the command line as numbers: read once, before any
// data file, by the rules of the window's boxes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deadwood/Densities.h"
#include "deadwood/DeciduousCodes.h"

namespace deadwood::cli {

struct Options;

struct Parameters {
  std::int16_t length = 0;    // m, Text1
  float conifer = 0;          // t/m³, Text2
  float deciduous = 0;        // t/m³, Text3
  float carbonFraction = 0;   // Text8
  std::int16_t runs = 0;      // Text5
  DeciduousCodes deciduousCodes = defaultDeciduousCodes();  // --deciduous-codes
  DensityTable densities = DensityTable();  // --densities; empty: none
  std::vector<std::string> warnings = {};  // a text rounded to a whole number, a density in a likely wrong unit
};

// Throws Failure naming the option as the user knows it, e.g.
// «--length (-L): "abc" не является числом».
Parameters readParameters(const Options& options);

}  // namespace deadwood::cli
