/*
 * Turns the report of one start into a plot's result, adding warnings, run-to-run spread,
 * intervals and coefficient errors. Model 1 gets log-normal intervals from its standard errors,
 * while model 2 gets the 2.5 % and 97.5 % quantiles of its runs. The report is moved in first, and
 * every later step reads it from the result.
 */
#include "deadwood/study/PlotResult.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

#include "deadwood/study/Quantile.h"
#include "deadwood/CodeDoubts.h"
#include "deadwood/MeasureUnits.h"
#include "deadwood/Slips.h"

namespace deadwood::study {
namespace {

// Divides by n - 1, so it needs at least 2 runs; plotResult checks that before calling.
double sampleDeviation(const std::vector<RunRecord>& runs, double RunRecord::*value) {
  const double n = static_cast<double>(runs.size());
  double sum = 0;
  for (const RunRecord& r : runs) sum += r.*value;
  const double mean = sum / n;
  double squares = 0;
  for (const RunRecord& r : runs) {
    const double d = r.*value - mean;
    squares += d * d;
  }
  return std::sqrt(squares / (n - 1));
}

RunQuantile quantiles(const std::vector<RunRecord>& runs, double p) {
  const auto of = [&](double RunRecord::*value) {
    // A fresh vector for each quantity, because quantile7 sorts its own and the runs must keep
    // their order.
    std::vector<double> x;
    x.reserve(runs.size());
    for (const RunRecord& r : runs) x.push_back(r.*value);
    return quantile7(std::move(x), p);
  };
  return {of(&RunRecord::carbon), of(&RunRecord::volume), of(&RunRecord::surface), of(&RunRecord::pieces)};
}

}  // namespace

// A log-normal interval, which stays above zero however large the error. Estimate 100, error 50
// and 11 records give t = 2.228 and c = exp(2.228 × sqrt(ln 1.25)), about 2.865, so the interval
// runs from 34.9 to 286.5. Fewer than 2 records leave no degrees of freedom.
Interval model1Interval(double estimate, double se, std::int64_t records) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  if (!(estimate > 0) || !std::isfinite(se) || records < 2) return {NaN, NaN};
  const double t = boost::math::quantile(boost::math::students_t(static_cast<double>(records - 1)), 0.975);
  const double ratio = se / estimate;
  const double c = std::exp(t * std::sqrt(std::log1p(ratio * ratio)));
  return {estimate / c, estimate * c};
}

// A positive length in the report takes precedence over the one in the parameters.
double plotSide(const PlotResult& r) { return r.length > 0 ? r.length : static_cast<double>(r.parameters.length); }

double plotHectares(const PlotResult& r) { return deadwood::plotHectares(plotSide(r), r.parameters.units); }

PlotResult plotResult(StartReport report, const Parameters& parameters) {
  PlotResult r;
  // Assigns the base part only; report is spent afterwards.
  static_cast<StartReport&>(r) = std::move(report);
  r.parameters = parameters;
  // The parameters' own first: they hold for every record.
  r.warnings.insert(r.warnings.begin(), parameters.warnings.begin(), parameters.warnings.end());
  for (const SpeciesTally& s : r.species)
    if (std::string w = noteWarning(s, parameters.deciduousCodes); !w.empty()) r.warnings.push_back(std::move(w));
  if (r.runs.size() > 1)
    r.spread = RunSpread{sampleDeviation(r.runs, &RunRecord::carbon), sampleDeviation(r.runs, &RunRecord::volume),
                         sampleDeviation(r.runs, &RunRecord::surface), sampleDeviation(r.runs, &RunRecord::pieces)};
  const Model1Errors& e = r.model1Error;
  const auto bound = [&](double FinalResults::*value, double se, double Model1Bound::*to) {
    // The same member pointer fills both bounds, so the low and high ends cannot come from
    // different quantities.
    const Interval i = model1Interval(r.results.*value, se, r.results.records);
    r.ciLow.*to = i.low;
    r.ciHigh.*to = i.high;
  };
  bound(&FinalResults::carbon1, e.carbon, &Model1Bound::carbon);
  bound(&FinalResults::volume1, e.volume, &Model1Bound::volume);
  bound(&FinalResults::surface1, e.surface, &Model1Bound::surface);
  bound(&FinalResults::pieces1, e.pieces, &Model1Bound::pieces);
  r.coefficientErrors = plotCoefficientErrors(r, parameters);
  if (!r.runs.empty()) {
    // With a single run both quantiles equal that run's value.
    r.low = quantiles(r.runs, 0.025);
    r.high = quantiles(r.runs, 0.975);
  }
  if (!r.model2Reason.empty()) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Comes after the quantiles so that it overrides them when model 2 did not apply.
    r.low = r.high = RunQuantile{NaN, NaN, NaN, NaN};
  }
  return r;
}

}  // namespace deadwood::study
