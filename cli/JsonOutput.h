#pragma once
// JSON Lines: one object per data file. Numbers in the shortest form that reads
// back to the same double, '.' always; whole numbers without a fraction; a
// number that is not finite as null, so the line stays valid JSON.

#include <string>
#include <string_view>

#include "Parameters.h"
#include "deadwood/study/PlotResult.h"

namespace deadwood::cli {

std::string jsonLine(std::string_view file, const study::PlotResult& result);
std::string jsonErrorLine(std::string_view file, std::string_view message);
// A plot of a table that failed: {"file":…,"plot":…,"error":…}.
std::string jsonPlotErrorLine(std::string_view file, std::string_view plot, std::string_view message);

// Parts, exposed for their own checks.
void appendJsonNumber(std::string& out, double value);
// ,"key":[low,high]: an interval after other keys.
void appendJsonPair(std::string& out, const char* key, double low, double high);
void appendJsonWhole(std::string& out, double value);  // a whole-valued double
void appendJsonString(std::string& out, std::string_view text);
// {"length":…,"conifer":…,"deciduous":…,"carbon_fraction":…,"runs":…}
void appendJsonParameters(std::string& out, const Parameters& parameters);

}  // namespace deadwood::cli
