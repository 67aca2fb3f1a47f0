#include "deadwood/study/Summary.h"

#include <boost/math/distributions/students_t.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "deadwood/study/PlotFigures.h"
#include "deadwood/Failure.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/QuotedText.h"

namespace deadwood::study {
namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

std::vector<double> valuesOf(const PlotFigure& f, const std::vector<PlotResult>& plots) {
  std::vector<double> values;
  values.reserve(plots.size());
  for (const PlotResult& r : plots) values.push_back(r.results.*f.value);
  return values;
}

template <std::size_t N>
std::vector<FigureSummary> describeAll(const PlotFigure (&figures)[N], const std::vector<PlotResult>& plots,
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
double pooledRunSd(const std::vector<PlotResult>& plots, double RunSpread::*value) {
  double squares = 0;
  std::size_t n = 0;
  for (const PlotResult& r : plots)
    if (r.spread) {
      const double sd = (*r.spread).*value;
      squares += sd * sd;
      ++n;
    }
  return n == 0 ? NotANumber : std::sqrt(squares / static_cast<double>(n));
}

constexpr double RunSpread::*RunSpreads[] = {&RunSpread::carbon, &RunSpread::volume, &RunSpread::surface,
                                              &RunSpread::pieces};  // the order of Model2Figures

// In US units its side is in feet.
double areaOf(const PlotResult& r) { return plotHectares(r.parameters.length, r.parameters.units); }

std::string hectares(double v) { return formatGeneral(v, ",") + " га"; }

// The plots of each stratum of the table, in its order; refused where the
// strata cannot be summarised.
std::vector<std::vector<const PlotResult*>> plotsByStratum(const std::vector<PlotResult>& plots,
                                                           const StrataTable& strata) {
  std::vector<std::vector<const PlotResult*>> out(strata.strata().size());
  for (const PlotResult& r : plots) {
    const Stratum* s = strata.find(r.stratum);
    if (!s) throw Failure("сводка по стратам: страта " + quotedForMessage(r.stratum) + " нет в таблице стратов " + strata.path());
    out[static_cast<std::size_t>(s - strata.strata().data())].push_back(&r);
  }
  for (std::size_t h = 0; h < out.size(); ++h) {
    const Stratum& s = strata.strata()[h];
    if (out[h].size() < 2)
      throw Failure("сводка по стратам: в страте " + quotedForMessage(s.name) + " (таблица стратов " + strata.path() +
                    ", строка " + std::to_string(s.line) + ") " +
                    (out[h].empty() ? "нет участков: среднее и дисперсия страта неизвестны"
                                    : "один участок: по одному участку дисперсия страта неизвестна") +
                    "; нужно не меньше 2 участков в каждом страте");
    double covered = 0;
    for (const PlotResult* r : out[h]) covered += areaOf(*r);
    if (covered > s.area)
      throw Failure("сводка по стратам: площадь страта " + quotedForMessage(s.name) + " " + hectares(s.area) +
                    " (таблица стратов " + strata.path() + ", строка " + std::to_string(s.line) +
                    ") меньше площади его участков " + hectares(covered));
  }
  return out;
}

}  // namespace

FigureSummary stratifiedFigure(const std::vector<StratumValues>& strata, const std::vector<double>& all) {
  FigureSummary s;
  s.n = all.size();
  s.sd = describe(all).sd;
  double mean = 0, variance = 0, spread = 0;
  for (const StratumValues& h : strata) {
    const FigureSummary d = describe(h.values);
    const double n = static_cast<double>(d.n);
    mean += h.weight * d.mean;
    // g_h s_h²: the stratum's part of the variance of the mean.
    const double part = h.weight * h.weight * (d.sd * d.sd) / n * (1 - h.fraction);
    variance += part;
    spread += part * part / (n - 1);
  }
  s.mean = mean;
  s.se = std::sqrt(variance);
  if (!std::isfinite(s.se)) {
    s.se = s.ciLow = s.ciHigh = s.df = NotANumber;
    return s;
  }
  if (s.se == 0) {  // no spread in any stratum, or every stratum covered
    s.ciLow = s.ciHigh = s.mean;
    s.df = NotANumber;
    return s;
  }
  s.df = variance * variance / spread;
  const double half = t975(s.df) * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
  return s;
}

FigureSummary ratioFigure(const std::vector<double>& y, const std::vector<double>& a, std::optional<double> standArea) {
  FigureSummary s = describe(y);
  double weighted = 0, area = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    weighted += a[i] * y[i];
    area += a[i];
  }
  s.mean = weighted / area;
  if (y.size() < 2) return s;
  const double n = static_cast<double>(y.size());
  const double mean = area / n;  // ā
  double squares = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double d = y[i] - s.mean;
    squares += a[i] * a[i] * (d * d);
  }
  const double f = standArea ? area / *standArea : 0;
  const double v = (1 - f) / (n * (mean * mean)) * (squares / (n - 1));
  s.se = std::sqrt(std::max(0.0, v));
  const double half = t975(n - 1) * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
  return s;
}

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

namespace {

// Strata of the table, each summarised apart, the stand by their areas.
void summariseStrata(StudySummary& s, const std::vector<PlotResult>& plots, const StudyDesign& design) {
  const auto byStratum = plotsByStratum(plots, *design.strata);
  double total = 0;
  for (const Stratum& h : design.strata->strata()) total += h.area;
  s.design = Design::Stratified;
  s.standArea = total;
  std::vector<std::vector<StratumValues>> parts1(std::size(Model1Figures)), parts2(std::size(Model2Figures));
  for (std::size_t h = 0; h < byStratum.size(); ++h) {
    const Stratum& stratum = design.strata->strata()[h];
    StratumSummary summary;
    summary.name = stratum.name;
    summary.area = stratum.area;
    summary.weight = stratum.area / total;
    summary.plots = byStratum[h].size();
    double covered = 0;
    for (const PlotResult* r : byStratum[h]) covered += areaOf(*r);
    summary.fraction = covered / stratum.area;
    const double ownCorrection = std::sqrt(std::max(0.0, 1 - summary.fraction));
    const auto add = [&](const auto& figures, std::vector<FigureSummary>& out,
                         std::vector<std::vector<StratumValues>>& parts) {
      for (std::size_t i = 0; i < std::size(figures); ++i) {
        std::vector<double> values;
        for (const PlotResult* r : byStratum[h]) values.push_back(r->results.*figures[i].value);
        out.push_back(describe(values, ownCorrection));
        parts[i].push_back({summary.weight, summary.fraction, std::move(values)});
      }
    };
    add(Model1Figures, summary.model1, parts1);
    add(Model2Figures, summary.model2, parts2);
    s.strata.push_back(std::move(summary));
  }
  for (std::size_t i = 0; i < std::size(Model1Figures); ++i)
    s.model1.push_back(stratifiedFigure(parts1[i], valuesOf(Model1Figures[i], plots)));
  for (std::size_t i = 0; i < std::size(Model2Figures); ++i)
    s.model2.push_back(stratifiedFigure(parts2[i], valuesOf(Model2Figures[i], plots)));
}

// Plots of unequal sizes, each standing for its area: the ratio of means.
void summariseRatio(StudySummary& s, const std::vector<PlotResult>& plots, const StudyDesign& design) {
  s.design = design.standArea ? Design::RatioFinite : Design::Ratio;
  std::vector<double> areas;
  double covered = 0;
  for (const PlotResult& r : plots) {
    areas.push_back(areaOf(r));
    covered += areas.back();
  }
  if (design.standArea) {
    s.standArea = *design.standArea;
    s.fraction = covered / *design.standArea;
    if (s.fraction > 1)
      throw Failure(design.standAreaName + ": площадь насаждения " + hectares(*design.standArea) +
                    " меньше общей площади участков " + hectares(covered));
  }
  for (const PlotFigure& f : Model1Figures) s.model1.push_back(ratioFigure(valuesOf(f, plots), areas, design.standArea));
  for (const PlotFigure& f : Model2Figures) s.model2.push_back(ratioFigure(valuesOf(f, plots), areas, design.standArea));
}

// Plots of one size, a sample of equal units (of the stand, without replacement, when its area is given).
void summariseEqualPlots(StudySummary& s, const std::vector<PlotResult>& plots, const StudyDesign& design,
                         double plotArea) {
  const double correction = finiteCorrection(plots.size(), plotArea, design.standArea);
  if (design.standArea) {
    // The plots estimated, each of its own transect's area: neither the
    // files given nor -L tell them.
    const double covered = static_cast<double>(plots.size()) * plotArea;
    if (covered > *design.standArea)
      throw Failure(design.standAreaName + ": площадь насаждения " + hectares(*design.standArea) +
                    " меньше общей площади участков (" + std::to_string(plots.size()) + " × " + hectares(plotArea) +
                    " = " + hectares(covered) + ")");
    s.design = Design::SrsFinite;
    s.standArea = *design.standArea;
    s.fraction = static_cast<double>(plots.size()) * plotArea / *design.standArea;
  }
  s.model1 = describeAll(Model1Figures, plots, correction);
  s.model2 = describeAll(Model2Figures, plots, correction);
}

// Model 2 against model 1, plot by plot: their differences and ratios.
std::vector<Comparison> compareModels(const std::vector<PlotResult>& plots) {
  std::vector<Comparison> out;
  for (const PlotFigure& f2 : Model2Figures) {
    const PlotFigure& f1 = model1Figure(f2.quantity);
    std::vector<double> differences, ratios;
    for (const PlotResult& r : plots) {
      const double a = r.results.*f1.value, b = r.results.*f2.value;
      differences.push_back(b - a);
      if (std::isfinite(b / a)) ratios.push_back(b / a);
    }
    out.push_back({describe(differences), describe(ratios)});
  }
  return out;
}

// The plots and runs for an interval of ± halfWidth % of each figure.
StudyPlan planOf(const StudySummary& s, const std::vector<PlotResult>& plots, double halfWidth, double plotArea,
                 std::optional<double> standArea) {
  StudyPlan plan;
  plan.halfWidth = halfWidth;
  const auto figurePlan = [&](const FigureSummary& f) {
    const double cv = f.mean > 0 ? f.sd / f.mean : NotANumber;
    return FigurePlan{cv, plannedPlots(cv, plan.halfWidth, plotArea, standArea)};
  };
  for (const FigureSummary& f : s.model1) plan.model1.push_back(figurePlan(f));
  for (const FigureSummary& f : s.model2) plan.model2.push_back(figurePlan(f));
  for (std::size_t i = 0; i < s.model2.size(); ++i)
    plan.runs.push_back(plannedRuns(pooledRunSd(plots, RunSpreads[i]), s.model2[i].se));
  return plan;
}

}  // namespace

StudySummary summarise(const std::vector<PlotResult>& plots, const StudyCount& given, const Parameters& parameters,
                       const StudyDesign& design) {
  StudySummary s;
  s.files = given.files;
  s.plotsGiven = given.plots;
  s.plots = plots.size();
  s.parameters = parameters;
  // A plot's own L: a table's transect-length column may set it apart from -L.
  const std::int16_t length = plots.empty() ? parameters.length : plots.front().parameters.length;
  const double plotArea = plotHectares(length, parameters.units);
  // Plots of one size are a sample of equal units; of unequal sizes, each
  // stands for its area.
  const bool unequal = std::any_of(plots.begin(), plots.end(), [&](const PlotResult& r) {
    return r.parameters.length != plots.front().parameters.length;
  });
  if (design.strata && unequal)
    throw Failure("сводка по стратам: у участков разная длина трансекты (" +
                  std::to_string(plots.front().parameters.length) + " м и другие); стратифицированная сводка — "
                  "для участков одного размера, без " + design.strataName + " участки разного размера сводятся отношением средних");
  if (design.strata)
    summariseStrata(s, plots, design);
  else if (unequal)
    summariseRatio(s, plots, design);
  else
    summariseEqualPlots(s, plots, design, plotArea);
  s.comparison = compareModels(plots);
  if (design.plan) s.plan = planOf(s, plots, *design.plan, plotArea, design.standArea);
  return s;
}

}  // namespace deadwood::study
