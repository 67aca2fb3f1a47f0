/*
 * Converts measurements between US and metric units; metric values pass unchanged, so callers need
 * not test the units themselves.
 */
#include "deadwood/MeasureUnits.h"

#include "deadwood/QuotedText.h"

namespace deadwood {

std::optional<Units> unitsNamed(std::string_view name) {
  if (name == "metric") return Units::Metric;
  if (name == "us") return Units::Us;
  return std::nullopt;
}

const char* unitsName(Units units) { return units == Units::Us ? "us" : "metric"; }

std::string unknownUnits(std::string_view text) {
  return quotedForMessage(text) + " — нет таких единиц: metric (метрические) или us (дюймы, футы, акры)";
}

double diameterInCentimetres(double measured, Units units) {
  // Multiplies before dividing, so 10 inches gives 2540 / 100 = 25.4 cm, rounded once.
  return units == Units::Us ? measured * 254 / 100 : measured;
}

double lengthInMetres(double measured, Units units) { return units == Units::Us ? measured * 3048 / 10000 : measured; }

// A side of 100 feet is 30.48 m, so the square plot has 929.0304 m², or about 0.0929 ha.
double plotHectares(double side, Units units) {
  const double metres = lengthInMetres(side, units);
  return metres * metres / 10000;
}

double lengthAsMeasured(double metres, Units units) { return units == Units::Us ? metres * 10000 / 3048 : metres; }

}  // namespace deadwood
