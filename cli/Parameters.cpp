#include "Parameters.h"

#include "deadwood/DeciduousCodes.h"
#include "deadwood/Failure.h"
#include "Options.h"

namespace deadwood::cli {

Parameters readParameters(const Options& o) {
  // The window's limits, so that Start would refuse none of these for every file alike.
  Parameters p = study::readNumbers({o.length, o.conifer, o.deciduous, o.carbonFraction, o.runs},
                                    {"--length (-L)", "--conifer", "--deciduous", "--carbon-fraction", "--runs (-n)"});
  p.deciduousCodes = parseDeciduousCodes(o.deciduousCodes, "--deciduous-codes");
  p.edge = o.edge;
  p.bootstrap = o.bootstrap;
  p.coniferSe = study::readCoefficientSe(o.coniferSe, "--conifer-se");
  p.deciduousSe = study::readCoefficientSe(o.deciduousSe, "--deciduous-se");
  p.carbonFractionSe = study::readCoefficientSe(o.carbonFractionSe, "--carbon-fraction-se");
  p.sec = toSec(o.sec, "--sec");
  p.halfPi = o.halfPi;
  study::takeUnits(p, o.units);
  if (!o.densitiesPath.empty()) {
    try {
      study::takeDensities(p, DensityTable::read(o.densitiesPath));
    } catch (const Failure& f) {
      throw Failure(std::string("--densities: ") + f.what());
    }
  }
  return p;
}

}  // namespace deadwood::cli
