#pragma once
// The transect length of a plot as its field table gives it: decimals used
// as read, each transect's own, laid end to end, and measured along a slope
// made horizontal (Brown 1974; Van Wagner 1968): L / √(1 + (s/100)²).

#include <string>

#include "deadwood/DataFile.h"

namespace deadwood {

// A slope in per cent as a field table gives it: a number from 0 to 1000.
// Throws Failure naming `label`.
double toSlope(std::string_view text, std::string_view label);

// m, the horizontal length of `length` m measured along a slope of `slope` %.
double horizontalLength(double length, double slope);

// m, model 1's L for `plot` of the file shown as `shownFile`: the horizontal
// length of its transects laid end to end, each its transect-length column
// as read or else `given` m, made horizontal by its slope. 0 where the table
// gives no length, slope or transect: the given length stands as it is.
// Throws Failure naming the line of a length or slope that is no number in
// range. A column's lengths are in the units the file was measured in (feet
// in US units, MeasureUnits.h); `given` is in metres.
double fieldLength(const DataFile::Plot& plot, const std::string& shownFile, double given, Units units = Units::Metric);

}  // namespace deadwood
