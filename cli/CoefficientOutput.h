#pragma once
// The coefficients' own errors in every output, written only where some
// coefficient has one: without, each output is what it was.

#include <string>

#include "CsvOutput.h"
#include "deadwood/study/PlotResult.h"
#include "deadwood/study/Summary.h"

namespace deadwood::cli {

// ,"conifer_se":…,"deciduous_se":…,"carbon_fraction_se":… in the parameters.
void appendJsonCoefficientSe(std::string& out, const Parameters& parameters);
// ,"se_coefficients":{"carbon":…} in a plot's model 1 (model2 false) or model 2.
void appendJsonPlotCoefficients(std::string& out, const study::PlotResult& r, bool model2);
// ,"coefficient_errors":{"model1":{"carbon":{"mean","se_sampling","se_coefficients","se_total","df_total","ci95_total"}},"model2":…}
void appendJsonSummaryCoefficients(std::string& out, const study::StudySummary& s);

// The plot's lines, in Russian, after model 2's.
std::string plotCoefficientText(const study::PlotResult& r, const std::string& separator);
// The summary's lines.
std::string summaryCoefficientText(const study::StudySummary& s, const std::string& separator);

// The summary table's rows after the others: model1_carbon_coefficients
// (se the coefficients', no interval) and model1_carbon_total (se the total,
// the interval from it), the same for model 2.
std::string summaryCoefficientCsv(const study::StudySummary& s, CsvStyle style);

}  // namespace deadwood::cli
