#include "deadwood/study/Summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "deadwood/study/DesignEffect.h"
#include "deadwood/study/PlotFigures.h"
#include "deadwood/study/SummaryPrecision.h"
#include "deadwood/study/PositiveInterval.h"
#include "deadwood/study/SeparateRatio.h"
#include "deadwood/study/SmallestEnough.h"
#include "deadwood/study/SummaryLevel.h"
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
    for (const PlotResult* r : out[h]) covered += plotHectares(*r);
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
  setStrataInterval(s, variance, spread, 0.95);
  return s;
}

void setStrataInterval(FigureSummary& s, double variance, double spread, double level) {
  constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
  s.se = std::sqrt(variance);
  if (!std::isfinite(s.se)) {
    s.se = s.ciLow = s.ciHigh = s.df = NotANumber;
    return;
  }
  if (s.se == 0) {  // no spread in any stratum, or every stratum covered
    s.ciLow = s.ciHigh = s.mean;
    s.df = NotANumber;
    return;
  }
  s.df = variance * variance / spread;
  const double half = tQuantile(level, s.df) * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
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
  const double half = tQuantile(0.95, n - 1) * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
  return s;
}

FigureSummary describe(const std::vector<double>& x, double correction) {
  FigureSummary s = describe(x);
  if (correction == 1 || !std::isfinite(s.se)) return s;
  s.se = s.se * correction;
  const double half = tQuantile(0.95, static_cast<double>(s.n) - 1) * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
  return s;
}

double finiteCorrection(std::size_t plots, double plotArea, std::optional<double> standArea) {
  if (!standArea) return 1;
  const double f = static_cast<double>(plots) * plotArea / *standArea;
  return std::sqrt(std::max(0.0, 1 - f));
}

std::uint64_t plannedPlots(double cv, double halfWidth, double plotArea, std::optional<double> standArea,
                           double level) {
  if (!std::isfinite(cv) || cv < 0 || !(halfWidth > 0)) return 0;
  const double target = halfWidth / 100;
  const auto enough = [&](std::uint64_t n) {
    const double x = static_cast<double>(n);
    return tQuantile(level, x - 1) * cv / std::sqrt(x) * finiteCorrection(n, plotArea, standArea) <= target;
  };
  // Every plot of the stand leaves no sampling error: the search ends there.
  constexpr std::uint64_t Most = std::uint64_t{1} << 53;
  std::uint64_t high = Most;
  if (standArea) high = std::max<std::uint64_t>(2, static_cast<std::uint64_t>(std::ceil(*standArea / plotArea)));
  // The half-width only narrows as n grows.
  return smallestEnough(high, enough);
}

std::uint64_t plannedRuns(double runSd, double se, std::size_t plots) {
  if (!std::isfinite(runSd) || !std::isfinite(se) || !(se > 0) || runSd < 0 || plots == 0) return 0;
  const double n = static_cast<double>(plots);
  const auto enough = [&](double runs) { return runSd / std::sqrt(runs * n) <= se / 10; };
  // runs ≥ (10 sd / se)² / n, then checked as the rule reads, a step either way.
  const double ratio = 10 * runSd / se;
  double runs = std::max(1.0, std::ceil(ratio * ratio / n));
  if (!(runs < 9.2e18)) return 0;
  while (runs > 1 && enough(runs - 1)) runs -= 1;
  while (!enough(runs)) runs += 1;
  return static_cast<std::uint64_t>(runs);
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
  const double t = tQuantile(0.95, n - 1);
  const double half = t * s.se;
  s.ciLow = s.mean - half;
  s.ciHigh = s.mean + half;
  return s;
}

namespace {

// Strata of the table, each summarised apart, the stand by their areas; of
// plots of unequal size, a ratio of means in each stratum.
void summariseStrata(StudySummary& s, const std::vector<PlotResult>& plots, const StudyDesign& design, bool unequal) {
  const auto byStratum = plotsByStratum(plots, *design.strata);
  double total = 0;
  for (const Stratum& h : design.strata->strata()) total += h.area;
  s.design = unequal ? Design::StratifiedRatio : Design::Stratified;
  s.standArea = total;
  std::vector<std::vector<StratumValues>> parts1(std::size(Model1Figures)), parts2(std::size(Model2Figures));
  std::vector<std::vector<StratumRatio>> ratios1(std::size(Model1Figures)), ratios2(std::size(Model2Figures));
  for (std::size_t h = 0; h < byStratum.size(); ++h) {
    const Stratum& stratum = design.strata->strata()[h];
    StratumSummary summary;
    summary.name = stratum.name;
    summary.area = stratum.area;
    summary.weight = stratum.area / total;
    summary.plots = byStratum[h].size();
    double covered = 0;
    for (const PlotResult* r : byStratum[h]) covered += plotHectares(*r);
    summary.fraction = covered / stratum.area;
    const double ownCorrection = std::sqrt(std::max(0.0, 1 - summary.fraction));
    std::vector<double> areas;
    for (const PlotResult* r : byStratum[h]) areas.push_back(plotHectares(*r));
    const auto add = [&](const auto& figures, std::vector<FigureSummary>& out,
                         std::vector<std::vector<StratumValues>>& parts, std::vector<std::vector<StratumRatio>>& ratios) {
      for (std::size_t i = 0; i < std::size(figures); ++i) {
        std::vector<double> values;
        for (const PlotResult* r : byStratum[h]) values.push_back(r->results.*figures[i].value);
        if (unequal) {
          out.push_back(ratioFigure(values, areas, stratum.area));
          ratios[i].push_back({summary.weight, out.back()});
        } else {
          out.push_back(describe(values, ownCorrection));
          parts[i].push_back({summary.weight, summary.fraction, std::move(values)});
        }
      }
    };
    add(Model1Figures, summary.model1, parts1, ratios1);
    add(Model2Figures, summary.model2, parts2, ratios2);
    s.strata.push_back(std::move(summary));
  }
  const auto combine = [&](std::size_t i, const PlotFigure& f, const auto& parts, const auto& ratios) {
    return unequal ? separateRatioFigure(ratios[i], valuesOf(f, plots), 0.95)
                   : stratifiedFigure(parts[i], valuesOf(f, plots));
  };
  for (std::size_t i = 0; i < std::size(Model1Figures); ++i)
    s.model1.push_back(combine(i, Model1Figures[i], parts1, ratios1));
  for (std::size_t i = 0; i < std::size(Model2Figures); ++i)
    s.model2.push_back(combine(i, Model2Figures[i], parts2, ratios2));
  // The design effect of survey's stratified mean; the separate ratio
  // estimator's is not given.
  if (!unequal)
    for (const auto& [figures, parts] : {std::pair{&s.model1, &parts1}, std::pair{&s.model2, &parts2}})
      for (std::size_t i = 0; i < figures->size(); ++i) {
        FigureSummary& f = (*figures)[i];
        f.deff = stratifiedDesignEffect((*parts)[i], f.mean, f.se * f.se);
      }
  double covered = 0;
  for (const PlotResult& r : plots) covered += plotHectares(r);
  s.fraction = covered / total;
}

// Plots of unequal sizes, each standing for its area: the ratio of means.
void summariseRatio(StudySummary& s, const std::vector<PlotResult>& plots, const StudyDesign& design) {
  s.design = design.standArea ? Design::RatioFinite : Design::Ratio;
  std::vector<double> areas;
  double covered = 0;
  for (const PlotResult& r : plots) {
    areas.push_back(plotHectares(r));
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
  for (auto* figures : {&s.model1, &s.model2})
    for (FigureSummary& f : *figures) f.deff = ratioDesignEffect(f);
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

// Under strata, each stratum as the plan sees it for one figure: its spread,
// of the ratio's residuals where the plots differ in size.
std::vector<StratumPlan> strataPlan(const StudySummary& s, const std::vector<PlotResult>& plots,
                                    const StudyDesign& design, const PlotFigure& figure) {
  const auto byStratum = plotsByStratum(plots, *design.strata);
  std::vector<StratumPlan> out;
  for (std::size_t h = 0; h < byStratum.size(); ++h) {
    std::vector<double> values, areas;
    for (const PlotResult* r : byStratum[h]) {
      values.push_back(r->results.*figure.value);
      areas.push_back(plotHectares(*r));
    }
    double covered = 0;
    for (double a : areas) covered += a;
    const double plotArea = covered / static_cast<double>(areas.size());
    const double sd = s.design == Design::StratifiedRatio ? ratioResidualSd(values, areas) : describe(values).sd;
    out.push_back({s.strata[h].weight, sd, plotArea, s.strata[h].area});
  }
  return out;
}

// The plots and runs for an interval of ± halfWidth % of each figure, as the
// design estimates it: under strata allocated to them, of plots of unequal
// size from the ratio's residuals, otherwise from the plots' cv.
StudyPlan planOf(const StudySummary& s, const std::vector<PlotResult>& plots, const StudyDesign& design,
                 double plotArea) {
  StudyPlan plan;
  plan.halfWidth = *design.plan;
  plan.level = design.level;
  std::vector<double> areas;
  for (const PlotResult& r : plots) areas.push_back(plotHectares(r));
  const auto figurePlan = [&](const FigureSummary& f, const PlotFigure& figure) {
    if (isStratified(s.design)) {
      const std::vector<StratumPlan> strata = strataPlan(s, plots, design, figure);
      double within = 0;  // Σ W S²: the variance of a plot under proportional allocation
      for (const StratumPlan& h : strata) within += h.weight * (h.sd * h.sd);
      FigurePlan p;
      p.cv = f.mean > 0 ? std::sqrt(within) / f.mean : NotANumber;
      p.proportional = proportionalAllocation(strata, f.mean, plan.halfWidth, plan.level);
      p.neyman = neymanAllocation(strata, f.mean, plan.halfWidth, plan.level);
      p.plots = p.proportional.plots;
      return p;
    }
    if (isRatio(s.design)) {
      const double cv = f.mean > 0 ? ratioResidualSd(valuesOf(figure, plots), areas) / f.mean : NotANumber;
      double covered = 0;
      for (double a : areas) covered += a;
      const double meanArea = covered / static_cast<double>(areas.size());
      return FigurePlan{cv, plannedPlots(cv, plan.halfWidth, meanArea, design.standArea, plan.level), {}, {}};
    }
    const double cv = f.mean > 0 ? f.sd / f.mean : NotANumber;
    return FigurePlan{cv, plannedPlots(cv, plan.halfWidth, plotArea, design.standArea, plan.level), {}, {}};
  };
  for (std::size_t i = 0; i < s.model1.size(); ++i) plan.model1.push_back(figurePlan(s.model1[i], Model1Figures[i]));
  for (std::size_t i = 0; i < s.model2.size(); ++i) plan.model2.push_back(figurePlan(s.model2[i], Model2Figures[i]));
  for (std::size_t i = 0; i < s.model2.size(); ++i)
    plan.runs.push_back(plannedRuns(pooledRunSd(plots, RunSpreads[i]), s.model2[i].se, plots.size()));
  return plan;
}

// Beside each stock's symmetric interval that reaches below zero, the log-normal one.
void addPositiveIntervals(StudySummary& s, double level) {
  for (auto* figures : {&s.model1, &s.model2})
    for (FigureSummary& f : *figures) addPositiveInterval(f, level);
  for (StratumSummary& h : s.strata)
    for (auto* figures : {&h.model1, &h.model2})
      for (FigureSummary& f : *figures) addPositiveInterval(f, level);
}

// Every figure of both models over all the plots.
StudySummary summariseAll(const std::vector<PlotResult>& plots, const StudyCount& given, const Parameters& parameters,
                          const StudyDesign& design) {
  StudySummary s;
  s.files = given.files;
  s.plotsGiven = given.plots;
  s.plots = plots.size();
  s.parameters = parameters;
  // A plot's own L: a table's transect-length column may set it apart from -L.
  const double length = plots.empty() ? static_cast<double>(parameters.length) : plotSide(plots.front());
  const double plotArea = deadwood::plotHectares(length, parameters.units);  // ha; in US units a side in feet
  // Plots of one size are a sample of equal units; of unequal sizes, each
  // stands for its area.
  const bool unequal = std::any_of(plots.begin(), plots.end(),
                                   [&](const PlotResult& r) { return plotSide(r) != plotSide(plots.front()); });
  if (design.strata)
    summariseStrata(s, plots, design, unequal);
  else if (unequal)
    summariseRatio(s, plots, design);
  else
    summariseEqualPlots(s, plots, design, plotArea);
  // Beside the 95 % interval, whose low end decides it.
  addPositiveIntervals(s, 0.95);
  s.comparison = compareModels(plots);
  s.level = design.level;
  s.coefficientErrors =
      studyCoefficientErrors(plots, parameters, design.strata, s.model1.at(0), s.model2.at(0), s.level);
  if (design.plan) s.plan = planOf(s, plots, design, plotArea);
  addPrecision(s);
  return s;
}

// A figure of no plot: not a number throughout.
FigureSummary noFigure() {
  FigureSummary f = describe(std::vector<double>{});
  f.levelLow = f.levelHigh = f.relativeHalfWidth = NotANumber;
  return f;
}

// Model 2's figures, its comparison with model 1, its plan and its carbon's
// coefficient error over `ran`, the plots it ran on; not a number where those
// cannot be summarised (none, or a stratum left with fewer than 2).
void model2Over(StudySummary& s, const std::vector<PlotResult>& ran, const StudyCount& given,
                const Parameters& parameters, const StudyDesign& design) {
  std::optional<StudySummary> part;
  if (!ran.empty()) try {
      part = summariseAll(ran, given, parameters, design);
    } catch (const Failure&) {
      part.reset();
    }
  for (std::size_t i = 0; i < s.model2.size(); ++i) s.model2[i] = part ? part->model2[i] : noFigure();
  for (StratumSummary& h : s.strata) {
    const StratumSummary* own = nullptr;
    if (part)
      for (const StratumSummary& k : part->strata)
        if (k.name == h.name) own = &k;
    for (std::size_t i = 0; i < h.model2.size(); ++i) h.model2[i] = own ? own->model2[i] : noFigure();
  }
  s.comparison = part ? part->comparison : std::vector<Comparison>{};
  if (s.plan) {
    for (std::size_t i = 0; i < s.plan->model2.size(); ++i) {
      s.plan->model2[i] = part && part->plan ? part->plan->model2[i] : FigurePlan{NotANumber, 0, {}, {}};
      s.plan->runs[i] = part && part->plan ? part->plan->runs[i] : 0;
    }
  }
  if (s.coefficientErrors) {
    if (part && part->coefficientErrors)
      s.coefficientErrors->carbon2 = part->coefficientErrors->carbon2;
    else
      s.coefficientErrors->carbon2 = CombinedError{NotANumber, NotANumber, NotANumber, NotANumber, NotANumber,
                                                   NotANumber, NotANumber, NotANumber, NotANumber};
  }
}

}  // namespace

StudySummary summarise(const std::vector<PlotResult>& plots, const StudyCount& given, const Parameters& parameters,
                       const StudyDesign& design) {
  StudySummary s = summariseAll(plots, given, parameters, design);
  // A plot model 2 did not apply to has no model-2 figures: model 2 is the
  // summary of the plots it ran on, not a mean poisoned by theirs.
  std::vector<PlotResult> ran;
  for (const PlotResult& r : plots)
    if (r.model2Reason.empty()) ran.push_back(r);
  s.model2Plots = ran.size();
  if (ran.size() != plots.size()) model2Over(s, ran, given, parameters, design);
  return s;
}

}  // namespace deadwood::study
