#pragma once
// The parameter texts of the command line as numbers: read once, before any
// data file, by the rules of the window's boxes.

#include <cstdint>

#include "deadwood/Species.h"

namespace deadwood::cli {

struct Options;

struct Parameters {
  std::int16_t length = 0;    // m, Text1
  float conifer = 0;          // t/m³, Text2
  float deciduous = 0;        // t/m³, Text3
  float carbonFraction = 0;   // Text8
  std::int16_t runs = 0;      // Text5
  DeciduousCodes deciduousCodes = defaultDeciduousCodes();  // --deciduous-codes
};

// Throws Failure naming the option as the user knows it, e.g.
// «--length (-L): "abc" не является числом».
Parameters readParameters(const Options& options);

}  // namespace deadwood::cli
