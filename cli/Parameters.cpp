#include "Parameters.h"

#include <algorithm>
#include <charconv>

#include "deadwood/DeciduousCodes.h"
#include "deadwood/Failure.h"
#include "Options.h"
#include "deadwood/ParamText.h"

namespace deadwood::cli {

Parameters readParameters(const Options& o) {
  // The window's limits, so that Start would refuse none of these for every file alike.
  Parameters p;
  p.length = toTransectLength(o.length, "--length (-L)");
  p.conifer = toCoefficient(o.conifer, "--conifer");
  p.deciduous = toCoefficient(o.deciduous, "--deciduous");
  p.carbonFraction = toCarbonFraction(o.carbonFraction, "--carbon-fraction");
  p.runs = toRunCount(o.runs, "--runs (-n)");
  p.deciduousCodes = parseDeciduousCodes(o.deciduousCodes, "--deciduous-codes");
  if (!o.densitiesPath.empty()) {
    try {
      p.densities = DensityTable::read(o.densitiesPath);
    } catch (const Failure& f) {
      throw Failure(std::string("--densities: ") + f.what());
    }
  }
  for (const std::string& w :
       {roundedWarning(o.length, "--length (-L)", p.length), roundedWarning(o.runs, "--runs (-n)", p.runs),
        densityWarning(o.conifer, p.conifer, "--conifer"), densityWarning(o.deciduous, p.deciduous, "--deciduous")})
    if (!w.empty()) p.warnings.push_back(w);
  p.warnings.insert(p.warnings.end(), p.densities.warnings().begin(), p.densities.warnings().end());
  return p;
}


}  // namespace deadwood::cli
