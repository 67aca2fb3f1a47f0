#pragma once
// The parameters of an estimate as numbers, read once by the rules of the
// window's boxes, with what every plot of a study shares beside them.

#include <cstdint>
#include <string>
#include <vector>

#include "deadwood/Densities.h"
#include "deadwood/Edge.h"
#include "deadwood/DeciduousCodes.h"
#include "deadwood/EstimateParameters.h"
#include "deadwood/Model1Corrections.h"
#include "deadwood/MeasureUnits.h"

namespace deadwood::study {

struct Parameters {
  std::int16_t length = 0;    // m, Text1
  float conifer = 0;          // t/m³, Text2
  float deciduous = 0;        // t/m³, Text3
  float carbonFraction = 0;   // Text8
  std::int16_t runs = 0;      // Text5
  DeciduousCodes deciduousCodes = defaultDeciduousCodes();  // --deciduous-codes
  DensityTable densities = DensityTable();  // --densities; empty: none
  std::vector<std::string> warnings = {};  // a text rounded to a whole number, a density in a likely wrong unit
  Edge edge = Edge::Clip;   // what model 2 does at the plot's edge (--edge)
  unsigned bootstrap = 0;   // model 2's replicates for its interval (--bootstrap); 0: none
  // The coefficients' own standard errors (--conifer-se, --deciduous-se,
  // --carbon-fraction-se), ≥ 0; all 0 and no «СКО» in the densities: none.
  double coniferSe = 0, deciduousSe = 0, carbonFractionSe = 0;
  double sec = 1;                 // model 1's stock times this (--sec)
  HalfPi halfPi = HalfPi::Rough;  // π/2 of model 1 (--half-pi)
  double decimalLength = 0;  // m, in place of length as a decimal where above 0 (EstimateParameters)
  Units units = Units::Metric;  // of the data read and the figures given (--units)
};

// A coefficient's standard error as written (an option's text, an R
// argument's): a number ≥ 0, a decimal comma or point; refused naming it.
double readCoefficientSe(const std::string& text, const std::string& name);

// The five numbers as a front end has them written (an option's text, an R
// argument's), or the names its refusals and warnings give them.
struct ParameterTexts {
  std::string length, conifer, deciduous, carbonFraction, runs;
};

// The five numbers read once for a call by the rules of the boxes
// (ParamText.h), in the boxes' order, each refusal and warning naming the
// number as `names` does. The codes and the densities are the front end's to
// add (takeDensities).
Parameters readNumbers(const ParameterTexts& texts, const ParameterTexts& names);

// The density table taken into the parameters, its warnings after theirs.
void takeDensities(Parameters& parameters, DensityTable densities);

// The units of the data (--units): in US units the call's transect length,
// whole feet by the box's rules, becomes its L in metres (decimalLength).
void takeUnits(Parameters& parameters, Units units);

// What Start is given for one data file: it then reads no box.
EstimateParameters forStart(const Parameters& parameters, const std::string& dataFileName, bool resultsFile);

}  // namespace deadwood::study
