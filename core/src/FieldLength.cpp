/*
 * Works out the horizontal length a plot's own data gives, in metres. A list of transects takes
 * precedence over the plot's single transect and is summed; each length is converted to metres
 * first and then shortened by its slope.
 */
#include "deadwood/FieldLength.h"

#include <cmath>

#include "deadwood/ParamText.h"
#include "deadwood/QuotedText.h"

namespace deadwood {

double toSlope(std::string_view text, std::string_view label) {
  const double s = toDecimal(text, label);
  if (!(s >= 0 && s <= 1000))
    throw Failure(std::string(label) + ": " + quotedForMessage(text) +
                  " вне диапазона 0..1000 (уклон в процентах, 100 — это 45°)");
  return s;
}

// A slope of 75 % gives f = sqrt(1 + 0.5625) = 1.25, so 100 m along the ground is 80 m
// horizontally.
double horizontalLength(double length, double slope) {
  const double g = slope / 100;
  const double f = std::sqrt(1 + g * g);
  return length / f;
}

namespace {

// One transect's horizontal length: its own length or the given one, its slope.
double transectLength(const std::string& length, std::int64_t lengthLine, const std::string& slope,
                      std::int64_t slopeLine, const std::string& where, double given, Units units) {
  const auto at = [&](std::int64_t line, const char* what) {
    return "Файл данных " + where + ", строка " + std::to_string(line) + ", " + what;
  };
  // Only a length from the data is converted; the given one is used as it stands.
  const double L =
      length.empty() ? given : lengthInMetres(toDecimalLength(length, at(lengthLine, "длина трансекты")), units);
  if (slope.empty()) return L;
  return horizontalLength(L, toSlope(slope, at(slopeLine, "уклон")));
}

}  // namespace

double fieldLength(const DataFile::Plot& plot, const std::string& shownFile, double given, Units units) {
  if (!plot.transects.empty()) {
    double total = 0;
    for (const DataFile::Plot::Transect& t : plot.transects)
      total = total + transectLength(t.length, t.lengthLine, t.slope, t.slopeLine, shownFile, given, units);
    return total;
  }
  // 0 means the plot gives neither length nor slope. A slope alone still counts and shortens the
  // given length.
  if (plot.transect.empty() && plot.slope.empty()) return 0;
  return transectLength(plot.transect, plot.transectLine, plot.slope, plot.slopeLine, shownFile, given, units);
}

}  // namespace deadwood
