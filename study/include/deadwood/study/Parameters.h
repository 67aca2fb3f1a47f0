#pragma once
// The parameters of an estimate as numbers, read once by the rules of the
// window's boxes, with what every plot of a study shares beside them.

#include <cstdint>
#include <string>
#include <vector>

#include "deadwood/Densities.h"
#include "deadwood/DeciduousCodes.h"

namespace deadwood::study {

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

}  // namespace deadwood::study
