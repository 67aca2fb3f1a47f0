#include "Parameters.h"

#include <string>

#include "Options.h"
#include "deadwood/Failure.h"
#include "deadwood/ParamText.h"

namespace deadwood::cli {

Parameters readParameters(const Options& o) {
  Parameters p;
  p.length = toWhole16(o.length, "--length (-L)");
  // Start would refuse these for every file alike.
  if (p.length < 1)
    throw Failure("--length (-L): длина должна быть не меньше 1 м, задано " + std::to_string(p.length));
  p.conifer = toSingle(o.conifer, "--conifer");
  p.deciduous = toSingle(o.deciduous, "--deciduous");
  p.carbonFraction = toSingle(o.carbonFraction, "--carbon-fraction");
  p.runs = toWhole16(o.runs, "--runs (-n)");
  if (p.runs < 1)
    throw Failure("--runs (-n): число прогонов должно быть не меньше 1, задано " + std::to_string(p.runs));
  return p;
}

}  // namespace deadwood::cli
