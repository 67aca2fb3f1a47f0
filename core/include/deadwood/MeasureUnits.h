#pragma once
// The units a crew measured in and the figures are wanted in: the metric
// system of the window, or US units (diameters in inches, lengths in feet,
// figures per acre). The input is converted once, where the records and the
// transect lengths are read; the output once per plot, after its estimate
// (study/Units.h).

#include <optional>
#include <string>
#include <string_view>

namespace deadwood {

enum class Units { Metric, Us };

// "metric", "us"; none for any other text.
std::optional<Units> unitsNamed(std::string_view name);
const char* unitsName(Units units);

// What a refusal of another text says after its option's or argument's name:
// the text quoted and the two there are.
std::string unknownUnits(std::string_view text);

// Exact by definition (the international inch and foot of 1959).
inline constexpr double CentimetresPerInch = 2.54;
inline constexpr double MetresPerFoot = 0.3048;

// A diameter as measured, in centimetres; a length as measured, in metres.
// In US units times 254 then divided by 100 (times 3048, divided by 10000):
// the product of a whole or short decimal measure is exact, so the one
// rounding left gives the double nearest the exact metric value, the one a
// crew typing that value gets (5 in: 12.7 cm; 24 ft: 7.3152 m). Metric
// values come back as they are, to the bit.
double diameterInCentimetres(double measured, Units units);
double lengthInMetres(double measured, Units units);
// ha, the area of a square plot of side `side` in the units measured.
double plotHectares(double side, Units units);

// Back: metres in the units measured (feet: times 10000, divided by 3048, so
// 7.3152 m is 24 ft again).
double lengthAsMeasured(double metres, Units units);

}  // namespace deadwood
