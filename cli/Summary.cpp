#include "Summary.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

#include "PlotFigures.h"

namespace deadwood::cli {
namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

template <std::size_t N>
std::vector<FigureSummary> describeAll(const PlotFigure (&figures)[N], const std::vector<FileResult>& plots) {
  std::vector<FigureSummary> out;
  for (const PlotFigure& f : figures) {
    std::vector<double> values;
    values.reserve(plots.size());
    for (const FileResult& r : plots) values.push_back(r.results.*f.value);
    out.push_back(describe(values));
  }
  return out;
}

}  // namespace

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

StudySummary summarise(const std::vector<FileResult>& plots, std::size_t files, const Parameters& parameters) {
  StudySummary s;
  s.files = files;
  s.plots = plots.size();
  s.parameters = parameters;
  s.model1 = describeAll(Model1Figures, plots);
  s.model2 = describeAll(Model2Figures, plots);
  return s;
}

}  // namespace deadwood::cli
