#include "Summary.h"

#include <boost/math/distributions/students_t.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "PlotFigures.h"

namespace deadwood::cli {
namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

std::vector<double> valuesOf(const PlotFigure& f, const std::vector<FileResult>& plots) {
  std::vector<double> values;
  values.reserve(plots.size());
  for (const FileResult& r : plots) values.push_back(r.results.*f.value);
  return values;
}

template <std::size_t N>
std::vector<FigureSummary> describeAll(const PlotFigure (&figures)[N], const std::vector<FileResult>& plots,
                                       double correction) {
  std::vector<FigureSummary> out;
  for (const PlotFigure& f : figures) out.push_back(describe(valuesOf(f, plots), correction));
  return out;
}

double t975(double df) { return boost::math::quantile(boost::math::students_t(df), 0.975); }

const PlotFigure& model1Figure(const char* quantity) {
  for (const PlotFigure& f : Model1Figures)
    if (std::string_view(f.quantity) == quantity) return f;
  throw std::logic_error("no model-1 figure");
}

// The run-to-run spread of a model-2 quantity over the plots: the root of the
// mean of the plots' variances; not a number where no plot has runs to spread.
double pooledRunSd(const std::vector<FileResult>& plots, double RunSpread::*value) {
  double squares = 0;
  std::size_t n = 0;
  for (const FileResult& r : plots)
    if (r.spread) {
      const double sd = (*r.spread).*value;
      squares += sd * sd;
      ++n;
    }
  return n == 0 ? NotANumber : std::sqrt(squares / static_cast<double>(n));
}

constexpr double RunSpread::*RunSpreads[] = {&RunSpread::carbon, &RunSpread::volume, &RunSpread::surface,
                                              &RunSpread::pieces};  // the order of Model2Figures

}  // namespace

FigureSummary describe(const std::vector<double>& x, double correction) {
  FigureSummary s = describe(x);
  if (correction == 1 || !std::isfinite(s.se)) return s;
  s.se = s.se * correction;
  const double half = t975(static_cast<double>(s.n) - 1) * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
  return s;
}

double finiteCorrection(std::size_t plots, double plotArea, std::optional<double> standArea) {
  if (!standArea) return 1;
  const double f = static_cast<double>(plots) * plotArea / *standArea;
  return std::sqrt(std::max(0.0, 1 - f));
}

std::uint64_t plannedPlots(double cv, double halfWidth, double plotArea, std::optional<double> standArea) {
  if (!std::isfinite(cv) || cv < 0 || !(halfWidth > 0)) return 0;
  const double target = halfWidth / 100;
  const auto enough = [&](std::uint64_t n) {
    const double x = static_cast<double>(n);
    return t975(x - 1) * cv / std::sqrt(x) * finiteCorrection(n, plotArea, standArea) <= target;
  };
  // Every plot of the stand leaves no sampling error: the search ends there.
  constexpr std::uint64_t Most = std::uint64_t{1} << 53;
  std::uint64_t high = Most;
  if (standArea) high = std::max<std::uint64_t>(2, static_cast<std::uint64_t>(std::ceil(*standArea / plotArea)));
  // The half-width only narrows as n grows: double, then halve the gap.
  std::uint64_t low = 2, upper = 2;
  while (upper < high && !enough(upper)) {
    low = upper + 1;
    upper = std::min(high, upper * 2);
  }
  if (!enough(upper)) return 0;
  while (low < upper) {
    const std::uint64_t mid = low + (upper - low) / 2;
    if (enough(mid))
      upper = mid;
    else
      low = mid + 1;
  }
  return upper;
}

std::uint64_t plannedRuns(double runSd, double se) {
  if (!std::isfinite(runSd) || !std::isfinite(se) || !(se > 0) || runSd < 0) return 0;
  const double ratio = 10 * runSd / se;
  const double runs = std::floor(ratio * ratio) + 1;  // sd / √runs strictly below se / 10
  return runs < 9.2e18 ? static_cast<std::uint64_t>(runs) : 0;
}

FigureSummary describe(const std::vector<double>& x) {
  FigureSummary s;
  s.n = x.size();
  s.mean = s.sd = s.se = s.ciLow = s.ciHigh = NotANumber;
  if (x.empty()) return s;
  const double n = static_cast<double>(x.size());
  double sum = 0;
  for (double v : x) sum += v;
  s.mean = sum / n;
  if (x.size() < 2) return s;
  double squares = 0;
  for (double v : x) {
    const double d = v - s.mean;
    squares += d * d;
  }
  s.sd = std::sqrt(squares / (n - 1));
  s.se = s.sd / std::sqrt(n);
  const double t = boost::math::quantile(boost::math::students_t(n - 1), 0.975);
  const double half = t * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
  return s;
}

StudySummary summarise(const std::vector<FileResult>& plots, std::size_t files, const Parameters& parameters,
                       const StudyDesign& design) {
  StudySummary s;
  s.files = files;
  s.plots = plots.size();
  s.parameters = parameters;
  const double plotArea = static_cast<double>(parameters.length) * parameters.length / 10000;  // ha
  const double correction = finiteCorrection(plots.size(), plotArea, design.standArea);
  if (design.standArea) {
    s.design = "srs-finite";
    s.standArea = *design.standArea;
    s.fraction = static_cast<double>(plots.size()) * plotArea / *design.standArea;
  }
  s.model1 = describeAll(Model1Figures, plots, correction);
  s.model2 = describeAll(Model2Figures, plots, correction);

  for (const PlotFigure& f2 : Model2Figures) {
    const PlotFigure& f1 = model1Figure(f2.quantity);
    std::vector<double> differences, ratios;
    for (const FileResult& r : plots) {
      const double a = r.results.*f1.value, b = r.results.*f2.value;
      differences.push_back(b - a);
      if (std::isfinite(b / a)) ratios.push_back(b / a);
    }
    s.comparison.push_back({describe(differences), describe(ratios)});
  }

  if (design.plan) {
    StudyPlan plan;
    plan.halfWidth = *design.plan;
    const auto figurePlan = [&](const FigureSummary& f) {
      const double cv = f.mean > 0 ? f.sd / f.mean : NotANumber;
      return FigurePlan{cv, plannedPlots(cv, plan.halfWidth, plotArea, design.standArea)};
    };
    for (const FigureSummary& f : s.model1) plan.model1.push_back(figurePlan(f));
    for (const FigureSummary& f : s.model2) plan.model2.push_back(figurePlan(f));
    for (std::size_t i = 0; i < s.model2.size(); ++i)
      plan.runs.push_back(plannedRuns(pooledRunSd(plots, RunSpreads[i]), s.model2[i].se));
    s.plan = plan;
  }
  return s;
}

}  // namespace deadwood::cli
