#pragma once
// The parameters of one estimate as numbers: what Start reads from the
// window's boxes, given instead by a front end that read its own texts once
// (deadwood-cli's options, R's arguments) by the same rules (ParamText.h).

#include <cstdint>
#include <string>

namespace deadwood {

struct EstimateParameters {
  std::int16_t transectLength = 0;  // m (Text1)
  float conifer = 0;                // t/m³ (Text2)
  float deciduous = 0;              // t/m³ (Text3)
  float carbonFraction = 0;         // share of the mass (Text8)
  std::int16_t runs = 0;            // model 2's runs (Text5)
  std::string dataFileName;         // in the data folder, or a full path (Text4)
  bool resultsFile = false;         // write Carbon_<name> beside the data (Check1)
  // m, a length in place of transectLength as a decimal (one converted from
  // another unit) where above 0 and the table gives none of its own.
  double decimalLength = 0;
};

// Throws Failure when a value is outside what the boxes' rules let through
// (a record not made by them), naming the value; the limits are ParamText's.
// The data file's name is Start's to check, as for the box.
void checkLimits(const EstimateParameters& parameters);

}  // namespace deadwood
