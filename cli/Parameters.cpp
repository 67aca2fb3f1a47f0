#include "Parameters.h"

#include <algorithm>
#include <charconv>

#include "CrewCodes.h"
#include "Options.h"
#include "deadwood/ParamText.h"

namespace deadwood::cli {

Parameters readParameters(const Options& o) {
  // The window's limits, so that Start would refuse none of these for every file alike.
  Parameters p;
  p.length = toTransectLength(o.length, "--length (-L)");
  p.conifer = toCoefficient(o.conifer, "--conifer");
  p.deciduous = toCoefficient(o.deciduous, "--deciduous");
  p.carbonFraction = toCoefficient(o.carbonFraction, "--carbon-fraction");
  p.runs = toRunCount(o.runs, "--runs (-n)");
  p.deciduousCodes = parseDeciduousCodes(o.deciduousCodes, "--deciduous-codes");
  if (!o.densitiesPath.empty()) p.densities = DensityTable::read(o.densitiesPath);
  for (const std::string& w :
       {roundedWarning(o.length, "--length (-L)", p.length), roundedWarning(o.runs, "--runs (-n)", p.runs)})
    if (!w.empty()) p.warnings.push_back(w);
  return p;
}

std::string roundedWarning(std::string_view text, std::string_view label, std::int64_t used) {
  std::string pointed(text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  const auto first = pointed.find_first_not_of(" \t+");
  const auto last = pointed.find_last_not_of(" \t");
  if (first == std::string::npos) return "";
  double value = 0;
  const char* begin = pointed.data() + first;
  const char* end = pointed.data() + last + 1;
  const auto [stop, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc{} || stop != end || value == static_cast<double>(used)) return "";
  return std::string(label) + ": \"" + std::string(text) + "\" округлено до целого, расчёт идёт с " + std::to_string(used);
}

}  // namespace deadwood::cli
