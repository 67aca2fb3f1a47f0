/*
 * Builds the study's parameters from their texts and hands them on to the estimate. readNumbers
 * comes first, as it starts from a fresh Parameters; takeDensities and takeUnits then add to that
 * object, and forStart copies out what one start needs.
 */
#include "deadwood/study/Parameters.h"

#include "deadwood/Failure.h"
#include "deadwood/ParamText.h"
#include "deadwood/QuotedText.h"

namespace deadwood::study {

Parameters readNumbers(const ParameterTexts& t, const ParameterTexts& names) {
  Parameters p;
  p.length = toTransectLength(t.length, names.length);
  p.conifer = toCoefficient(t.conifer, names.conifer);
  p.deciduous = toCoefficient(t.deciduous, names.deciduous);
  p.carbonFraction = toCarbonFraction(t.carbonFraction, names.carbonFraction);
  p.runs = toRunCount(t.runs, names.runs);
  // Warnings are gathered after every number has been read, in this fixed order, and empty ones
  // are dropped.
  for (const std::string& w :
       {roundedWarning(t.length, names.length, p.length), roundedWarning(t.runs, names.runs, p.runs),
        densityWarning(t.conifer, p.conifer, names.conifer), densityWarning(t.deciduous, p.deciduous, names.deciduous)})
    if (!w.empty()) p.warnings.push_back(w);
  return p;
}

double readCoefficientSe(const std::string& text, const std::string& name) {
  const float value = toSingle(text, name);
  if (value < 0)
    throw Failure(name + ": " + quotedForMessage(text) + " меньше нуля, стандартная ошибка не бывает отрицательной");
  return static_cast<double>(value);
}

void takeDensities(Parameters& p, DensityTable densities) {
  p.densities = std::move(densities);
  // Read from p.densities, because the argument has just been moved from.
  p.warnings.insert(p.warnings.end(), p.densities.warnings().begin(), p.densities.warnings().end());
}

void takeUnits(Parameters& p, Units units) {
  p.units = units;
  // Converts p.length, so the length must be set before this call; metric units leave
  // decimalLength as it was.
  if (units != Units::Metric) p.decimalLength = lengthInMetres(p.length, units);
}

EstimateParameters forStart(const Parameters& p, const std::string& dataFileName, bool resultsFile) {
  // Filled by position: the order must match the struct's fields.
  return EstimateParameters{p.length, p.conifer, p.deciduous, p.carbonFraction, p.runs, dataFileName, resultsFile,
                            p.sec, p.halfPi, p.decimalLength};
}

}  // namespace deadwood::study
