#pragma once
// The summary of a study: the plots as replicates of one stand, each per-plot
// figure described by its mean, spread and the confidence interval of the mean.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/study/CoefficientUncertainty.h"
#include "deadwood/study/Allocation.h"
#include "deadwood/study/Design.h"
#include "deadwood/study/PlotResult.h"
#include "deadwood/Strata.h"

namespace deadwood::study {

// A per-hectare figure over an area of A ha (the stand's, a stratum's): the
// mean and se times A, the intervals from them with the figure's t.
struct FigureTotal {
  double value = 0, se = 0;
  double ciLow = 0, ciHigh = 0;        // 95 %
  double levelLow = 0, levelHigh = 0;  // at the summary's level
};

// Not a number where the sample is too small: the mean needs one plot, the
// rest two.
struct FigureSummary {
  std::size_t n = 0;  // plots
  double mean = 0;
  double sd = 0;      // sample standard deviation (n - 1)
  double se = 0;      // standard error of the mean, sd / √n
  double ciLow = 0;   // 95 % confidence interval of the mean,
  double ciHigh = 0;  // mean ∓ t(0.975, n - 1) × se
  double df = 0;      // of that t where it is not n - 1 (a stratified summary's); 0: n - 1
  // The interval at the summary's level, with the same se and t's degrees of
  // freedom (at 95 % the ends above), and its half-width in % of |mean|.
  double levelLow = 0, levelHigh = 0;
  double relativeHalfWidth = 0;
  std::optional<double> deff;        // stratified and ratio summaries: the design effect as R's survey gives it
  std::optional<FigureTotal> total;  // where the area is known
  // Where ciLow < 0: the log-normal interval, above zero (addPositiveInterval).
  bool positive = false;
  double positiveLow = 0, positiveHigh = 0;
};

FigureSummary describe(const std::vector<double>& values);
// The same with the standard error, and so the interval, multiplied by
// `correction` (the finite-population factor √(1 - f)); sd stays the plots'.
FigureSummary describe(const std::vector<double>& values, double correction);

// How the plots were chosen, and what the study is to plan.
struct StudyDesign {
  std::optional<double> standArea;  // ha: n plots of L²/10000 ha out of it, without replacement
  std::optional<double> plan;       // relative half-width of the interval, %
  const StrataTable* strata = nullptr;  // the plots' strata and their areas; none: no strata
  // How the front end's user names the stand area and the strata: refusals
  // start with it (deadwood-cli's options, R's arguments).
  std::string standAreaName = "--stand-area";
  std::string strataName = "--strata";
  double level = 0.95;  // two-sided confidence of the summary's intervals and of the plan
};

// One stratum's plots for a stratified figure: its share of the stand's area
// W = A_h / ΣA, the share of its own area its plots cover f = Σa / A_h, and
// the plots' figures.
struct StratumValues {
  double weight = 0, fraction = 0;
  std::vector<double> values;
};

// The stratified mean Σ W ȳ, its standard error √Σ W² s²/n (1 - f), and the
// interval with t of Satterthwaite's effective degrees of freedom
// (Σ g)² / Σ g²/(n - 1), g = W² s²/n (1 - f); sd is that of `all` the plots.
// Every stratum needs 2 plots (the caller's check).
FigureSummary stratifiedFigure(const std::vector<StratumValues>& strata, const std::vector<double>& all);

// A figure combined from strata, its mean set: se √variance and the interval
// with t(1 - (1 - level)/2) of Satterthwaite's df variance² / spread,
// spread = Σ g_h²/(n_h - 1) of the strata's parts g_h of the variance; no
// interval where se is 0, none known where it is not finite.
void setStrataInterval(FigureSummary& figure, double variance, double spread, double level);

// The ratio-of-means estimate of plots of unequal area a (ha): R = Σ a y / Σ a,
// v(R) = (1 - f) / (n ā²) × Σ a² (y - R)² / (n - 1), f = Σ a / standArea (0
// without), the interval with t(0.975, n - 1); sd is the plots' own.
FigureSummary ratioFigure(const std::vector<double>& values, const std::vector<double>& areas,
                          std::optional<double> standArea);

// A stratum's plots described: its figures with its own finite-population
// correction.
struct StratumSummary {
  std::string name;
  double area = 0, weight = 0, fraction = 0;  // ha; share of the stand; share of it the plots cover
  std::size_t plots = 0;
  std::vector<FigureSummary> model1, model2;  // in the order of Model1Figures, Model2Figures
};

// The finite-population factor √(1 - n a / A) of n plots of a ha each out of
// A ha; 1 without a stand area.
double finiteCorrection(std::size_t plots, double plotArea, std::optional<double> standArea);

// The smallest n ≥ 2 with t(1 - (1 - level)/2, n - 1) × cv / √n × √(1 - n a / A) ≤
// halfWidth / 100 (without a stand area, the last factor 1); 0 where cv is
// not a finite number ≥ 0.
std::uint64_t plannedPlots(double cv, double halfWidth, double plotArea, std::optional<double> standArea,
                           double level = 0.95);

// The fewest runs per plot whose share of the study mean's error, sd / √(runs
// × plots), is at most a tenth of its between-plot standard error se; 0
// where either is not a finite number, se is 0 or there are no plots.
std::uint64_t plannedRuns(double runSd, double se, std::size_t plots);

// Model 2 against model 1 on the same plots: the per-plot difference
// (model 2 - model 1) and ratio (model 2 / model 1, the plots where it is a
// finite number), each described as a figure is (t with n - 1), with no
// finite-population correction: a question about the models, not the stand.
struct Comparison {
  FigureSummary difference, ratio;
};

struct FigurePlan {
  double cv = 0;            // the plots' sd / mean; of the ratio's residuals, or within the strata, by design
  std::uint64_t plots = 0;  // 0: none can be said; under strata, proportional's
  Allocation proportional, neyman;  // under strata: in the order of the strata table
};

struct StudyPlan {
  double halfWidth = 0;                    // %
  double level = 0.95;                     // of the interval planned
  std::vector<FigurePlan> model1, model2;  // in the order of Model1Figures, Model2Figures
  std::vector<std::uint64_t> runs;         // per model-2 figure; 0: none can be said
};

// What a call gave the study: its data files (a results file passed by is
// none) and the plots they hold, a table's each, those that failed counted.
struct StudyCount {
  std::size_t files = 0, plots = 0;
};

struct StudySummary {
  std::size_t files = 0;       // data files given
  std::size_t plotsGiven = 0;  // the plots of those files
  std::size_t plots = 0;       // of them, those that succeeded
  std::size_t model2Plots = 0;  // of those, the plots model 2 ran on (its figures' plots)
  Parameters parameters;
  Design design = Design::Srs;
  double standArea = 0, fraction = 0;
  double level = 0.95;  // of the figures' levelLow, levelHigh
  std::vector<FigureSummary> model1, model2;  // in the order of Model1Figures, Model2Figures
  std::vector<Comparison> comparison;         // in the order of Model2Figures
  std::optional<StudyPlan> plan;
  std::vector<StratumSummary> strata;  // Design::Stratified, StratifiedRatio: in the order of the strata table
  // The carbon means' error from the coefficients, when some coefficient has one.
  std::optional<StudyCoefficientErrors> coefficientErrors;
};

// Throws Failure when the summary cannot be made: a stand area below the
// plots' total; for a stratified one, a stratum of fewer than 2 plots, a
// stratum smaller than its plots, a plot outside the strata. Strata of plots
// of unequal size are summarised by the separate ratio estimator.
StudySummary summarise(const std::vector<PlotResult>& plots, const StudyCount& given, const Parameters& parameters,
                       const StudyDesign& design = {});

}  // namespace deadwood::study
