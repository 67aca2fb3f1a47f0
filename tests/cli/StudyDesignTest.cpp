// The uncertainty a study reports, against values worked out by hand: model
// 1's standard error and interval on one plot, the finite-population
// correction, the two models side by side, and the plan.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "DirectStart.h"
#include "deadwood/study/PlotResult.h"
#include "Options.h"
#include "deadwood/study/Summary.h"
#include "deadwood/Failure.h"
#include "TempDir.h"

namespace deadwood::cli {
namespace {

using deadwood::testing::TempDir;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void expectNear(double actual, double expected, double relative, const char* what) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
  else
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << what;
}

// Three records, the species codes in Windows-1251 (Х conifer, Л deciduous):
//   Х 20 20  5 m   S = 0.01 + 0.01 + 0.01 = 0.03
//   Л 20  0  2 m   S = 0.01
//   Х 40 20 10 m   S = 0.04 + 0.02 + 0.01 = 0.07
// Each share is RepFactor × (π S) × len / 3 with RepFactor = 1.57 L / len, so
// the length cancels: volume share k S, k = 1.57 L π / 3 (π = 3.14159265358979).
// The variance is Σ share², the standard error per hectare √Σ share² × 10000 / L²:
//   volume   k √(0.03² + 0.01² + 0.07²) = k √0.0059
//   carbon   k × 0.5 √((0.03² + 0.07²) ρc² + 0.01² ρd²), ρc = 0.492f, ρd = 0.361f
//   surface  1.57 L π √(0.2² + 0.1² + 0.3²)   (shares 1.57 L π (D1 + D2) / 200)
//   pieces   1.57 L √(1/5² + 1/2² + 1/10²) = √(31.4² + 78.5² + 15.7²) for L 100
// The interval: estimate ÷ c … × c, c = exp(t √ln(1 + (se/estimate)²)), and
// with 3 records t(0.975, 2) = 0.95 √(2 / (4 × 0.975 × 0.025)) = 4.3026527297494639.
// Estimates: volume k × 0.11, carbon k × 0.5 (0.1 ρc + 0.01 ρd), surface
// 1.57 L π × 0.6, pieces ⌊1.57 L (1/5 + 1/2 + 1/10) × 10000 / L²⌋.
const char* const ThreeRecords = "\xD5,20,20,5\r\n\xCB,20,0,2\r\n\xD5,40,20,10\r\n";

struct PlotCase {
  std::string name;
  std::string length;
  double se[4];            // carbon, volume, surface, pieces
  double low[4], high[4];  // the 95 % interval
};

void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.name; }

const PlotCase plotCases[] = {
    // 10000 / L² = 1.
    {"Length100",
     "100",
     {3.0944517647649448, 12.628572917556887, 184.54978472906208, 85.99244152831108},
     {0.27535090030132316, 1.2014246269545142, 25.130263892263332, 8.5849394296243228},
     {68.445106910582998, 272.23589103541306, 3485.0137974334918, 1820.0477857866203}},
    // The shares halve with L and 10000 / L² is 4: every error doubles; the
    // pieces' estimate is ⌊251.2⌋.
    {"Length50",
     "50",
     {6.1889035295298897, 25.257145835113775, 369.09956945812415, 171.98488305662216},
     {0.55070180060264632, 2.4028492539090285, 50.260527784526664, 17.391876238626024},
     {136.890213821166, 544.47178207082611, 6970.0275948669836, 3622.438380746961}},
};

class PlotInterval : public ::testing::TestWithParam<PlotCase> {};

TEST_P(PlotInterval, ComesFromTheRecordsSquaredShares) {
  const PlotCase& c = GetParam();
  TempDir dir;
  dir.write("three.txt", ThreeRecords);
  dir.write("other.txt", "\xD5,33.5,21,7.2\r\n\xCB,14,9,0.3\r\n");
  // A Start before on the same state: its squares must not carry over.
  auto direct = deadwood::testing::startDirect(dir.dir(), "other.txt", {{InputBox::Text1, c.length}}, 1);
  direct->window.inputs[InputBox::Text4] = "three.txt";
  StartSettings settings;
  settings.dataDir = dir.dir();
  settings.seed = 1;
  const study::PlotResult r =
      study::plotResult(Start(direct->state, direct->window, settings), Parameters{});
  const Model1Errors& e = r.model1Error;
  const double se[] = {e.carbon, e.volume, e.surface, e.pieces};
  const double low[] = {r.ciLow.carbon, r.ciLow.volume, r.ciLow.surface, r.ciLow.pieces};
  const double high[] = {r.ciHigh.carbon, r.ciHigh.volume, r.ciHigh.surface, r.ciHigh.pieces};
  const char* names[] = {"carbon", "volume", "surface", "pieces"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    expectNear(se[i], c.se[i], 1e-13, "se");
    expectNear(low[i], c.low[i], 1e-12, "low");
    expectNear(high[i], c.high[i], 1e-12, "high");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotInterval, ::testing::ValuesIn(plotCases),
                         [](const auto& info) { return info.param.name; });

TEST(PlotInterval, NeedsTwoRecordsAndAPositiveEstimate) {
  EXPECT_TRUE(std::isnan(study::model1Interval(5, 1, 1).low));  // no t with 0 degrees of freedom
  EXPECT_TRUE(std::isnan(study::model1Interval(0, 0, 3).high));  // D1 and D2 all 0
  EXPECT_TRUE(std::isnan(study::model1Interval(-1, 1, 3).low));  // a negative length's pieces
  const study::Interval none = study::model1Interval(7, 0, 2);  // shares all the same size give no error only if 0
  EXPECT_EQ(none.low, 7);
  EXPECT_EQ(none.high, 7);
}

// Plots of L 100 (as each plot's result carries its L) whose figures are
// given; the rest 0.
std::vector<study::PlotResult> plotsOf(const std::vector<double>& carbon1, const std::vector<double>& carbon2) {
  std::vector<study::PlotResult> plots(carbon1.size());
  for (std::size_t i = 0; i < plots.size(); ++i) {
    plots[i].parameters.length = 100;
    plots[i].results.carbon1 = carbon1[i];
    plots[i].results.carbon2 = carbon2[i];
  }
  return plots;
}

struct DesignCase {
  std::string name;
  std::optional<double> standArea;  // ha; the plots of L 100 are 1 ha each
  std::string design;
  double fraction, se, ciLow, ciHigh;
};

void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

// Carbon 1 2 3 4: mean 2.5, sd √(5/3), se √(5/3)/2 = 0.6454972243679028.
// With A ha: f = 4 / A, se × √(1 - f); t(0.975, 3) = 3.1824463052837.
const DesignCase designCases[] = {
    {"Endless", std::nullopt, "srs", 0, 0.6454972243679028, 0.4457397432394794, 4.5542602567605206},
    // f = 0.4: se = √(5/3 × 0.6) / 2 = 0.5.
    {"TenHectares", 10.0, "srs-finite", 0.4, 0.5, 0.90877684735815, 4.09122315264185},
    // Every plot of the stand: no sampling error.
    {"TheWholeStand", 4.0, "srs-finite", 1, 0, 2.5, 2.5},
};

class StudyDesignSummary : public ::testing::TestWithParam<DesignCase> {};

TEST_P(StudyDesignSummary, CorrectsTheStandardErrorOnly) {
  const DesignCase& c = GetParam();
  const study::StudySummary s =
      study::summarise(plotsOf({1, 2, 3, 4}, {1, 2, 3, 4}), {4, 4}, Parameters{100, 0.5f, 0.25f, 0.5f, 3}, {c.standArea, {}});
  EXPECT_EQ(study::designName(s.design), c.design);
  EXPECT_EQ(s.fraction, c.fraction);
  const study::FigureSummary& carbon = s.model1[0];
  EXPECT_EQ(carbon.mean, 2.5);
  EXPECT_NEAR(carbon.sd, 1.2909944487358056, 4e-16);  // the plots' own spread
  expectNear(carbon.se, c.se, 1e-15, "se");
  expectNear(carbon.ciLow, c.ciLow, 1e-13, "ci low");
  expectNear(carbon.ciHigh, c.ciHigh, 1e-13, "ci high");
  // Model 2 is described by the same design.
  expectNear(s.model2[0].se, c.se, 1e-15, "model 2 se");
}

INSTANTIATE_TEST_SUITE_P(Cases, StudyDesignSummary, ::testing::ValuesIn(designCases),
                         [](const auto& info) { return info.param.name; });

// The stand cannot be smaller than the plots estimated, at their own size:
// four plots of 1 ha, or of 0.25 ha (L 50), against 3 ha.
TEST(StudyDesignSummary, RefusesAStandSmallerThanThePlotsEstimated) {
  const Parameters hundred{100, 0.5f, 0.25f, 0.5f, 3};
  try {
    study::summarise(plotsOf({1, 2, 3, 4}, {1, 2, 3, 4}), {2, 4}, hundred, {3.0, {}});
    FAIL() << "not refused";
  } catch (const Failure& e) {
    EXPECT_STREQ(e.what(), "--stand-area: площадь насаждения 3 га меньше общей площади участков (4 × 1 га = 4 га)");
  }
  std::vector<study::PlotResult> small = plotsOf({1, 2, 3, 4}, {1, 2, 3, 4});
  for (study::PlotResult& r : small) r.parameters.length = 50;
  EXPECT_EQ(study::summarise(small, {1, 4}, hundred, {3.0, {}}).fraction, 1.0 / 3);
}

struct PairCase {
  std::string name;
  std::vector<double> model1, model2;
  std::size_t n;
  double mean, sd, se, ciLow, ciHigh;
  bool ratio;  // the ratio's summary, else the difference's
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// t(0.975, 2) = 4.302652729749464, t(0.975, 1) = 12.706204736174694.
const PairCase pairCases[] = {
    // Differences 1 0 1: mean 2/3, sd √((1/9 + 4/9 + 1/9) / 2) = √(1/3), se 1/3.
    {"Difference", {1, 2, 4}, {2, 2, 5}, 3, 2.0 / 3, 0.5773502691896258, 1.0 / 3, -0.767550909916488,
     2.100884243249821, false},
    // Ratios 2 1 1.25: mean 4.25/3, Σ(r - mean)² = 0.5416…, sd √0.2708…
    {"Ratio", {1, 2, 4}, {2, 2, 5}, 3, 1.4166666666666667, 0.5204164998665332, 0.3004626062886658,
     0.1238804135311004, 2.709452919802233, true},
    // A plot of model 1 at 0 has no ratio: 2 and 1.25 remain, sd √(2 × 0.375²), se 0.375.
    {"RatioWithoutAZero", {1, 0, 4}, {2, 3, 5}, 2, 1.625, 0.5303300858899106, 0.375, -3.13982677606551,
     6.38982677606551, true},
};

class ModelComparison : public ::testing::TestWithParam<PairCase> {};

TEST_P(ModelComparison, IsPlotByPlot) {
  const PairCase& c = GetParam();
  // A finite stand changes the figures' errors, not the comparison's.
  const study::StudySummary s =
      study::summarise(plotsOf(c.model1, c.model2), {c.model1.size(), c.model1.size()}, Parameters{100, 0.5f, 0.25f, 0.5f, 3}, {5.0, {}});
  ASSERT_EQ(s.comparison.size(), 4u);
  const study::FigureSummary& f = c.ratio ? s.comparison[0].ratio : s.comparison[0].difference;  // carbon
  EXPECT_EQ(f.n, c.n);
  expectNear(f.mean, c.mean, 1e-15, "mean");
  expectNear(f.sd, c.sd, 1e-15, "sd");
  expectNear(f.se, c.se, 1e-15, "se");
  expectNear(f.ciLow, c.ciLow, 1e-13, "ci low");
  expectNear(f.ciHigh, c.ciHigh, 1e-13, "ci high");
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelComparison, ::testing::ValuesIn(pairCases),
                         [](const auto& info) { return info.param.name; });

struct PlanCase {
  std::string name;
  double cv, halfWidth;
  std::optional<double> standArea;  // ha, plots of 1 ha
  std::uint64_t plots;
  double level = 0.95;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// The smallest n ≥ 2 with t(0.975, n - 1) cv / √n √(1 - n / A) ≤ E / 100.
const PlanCase planCases[] = {
    // cv 0.5, ±10 %: t/√n ≤ 0.2. n 98: 1.98472 / 9.89949 = 0.20049; n 99: 1.98447 / 9.94987 = 0.19945.
    {"Endless", 0.5, 10, std::nullopt, 99},
    // Out of 100 ha: n 50: 2.00958 / 7.07107 × 0.5 × √0.5 = 0.10048; n 51: 2.00856 / 7.14143 × 0.5 × √0.49 = 0.09844.
    {"HundredHectares", 0.5, 10, 100.0, 51},
    // No spread: the fewest plots that have one.
    {"NoSpread", 0, 10, std::nullopt, 2},
    // cv 1, ±50 %: n 18: 2.10982 / 4.24264 = 0.4973 ≤ 0.5; n 17: 2.11991 / 4.12311 = 0.5142.
    {"Wide", 1, 50, std::nullopt, 18},
    // Three plots of 1 ha in 2.5 ha: at 3 the stand is covered, whatever the spread.
    {"AllThereIs", 5, 1, 2.5, 3},
    // Few plots, where the degrees of freedom weigh: cv 1, ±200 %: n 3: 4.30265 / √3 = 2.48414 > 2; n 4:
    // 3.18245 / 2 = 1.59122 ≤ 2 (t with n degrees of freedom would stop at 3: 3.18245 / √3 = 1.83740).
    {"FewPlots", 1, 200, std::nullopt, 4},
    {"NoMean", NaN, 10, std::nullopt, 0},
    // At 90 %, t(0.95, n - 1): n 70: 1.66724 / 8.36660 × 0.5 = 0.09964; n 69: 0.10038 (99 at 95 %).
    {"NinetyPerCent", 0.5, 10, std::nullopt, 70, 0.90},
};

class StudyPlanPlots : public ::testing::TestWithParam<PlanCase> {};

TEST_P(StudyPlanPlots, IsTheSmallestThatReachesTheWidth) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(study::plannedPlots(c.cv, c.halfWidth, 1, c.standArea, c.level), c.plots);
}

INSTANTIATE_TEST_SUITE_P(Cases, StudyPlanPlots, ::testing::ValuesIn(planCases),
                         [](const auto& info) { return info.param.name; });

struct RunsCase {
  std::string name;
  double runSd, se;
  std::size_t plots;
  std::uint64_t runs;
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

// The smallest runs with sd / √(runs × n) ≤ se / 10, i.e. runs ≥ (10 sd / se)² / n.
const RunsCase runsCases[] = {
    // (10 × 2 / 0.5)² = 1600: 2 / √1600 = 0.05, a tenth of 0.5 exactly.
    {"OnePlotOnTheBound", 2, 0.5, 1, 1600},
    {"OnePlotJustOnIt", 0.3, 1, 1, 9},  // 0.3 / 3 rounds to just below 0.1
    // Ten plots: (10 × 3.3)² / 10 = 108.9; 109: 3.3 / √1090 = 0.09995, 108: 3.3 / √1080 = 0.10042.
    // Leaving out the n asked 1 090 runs per plot.
    {"TenPlots", 3.3, 1, 10, 109},
    {"NoRunSpread", 0, 1, 10, 1},
    {"PlotsAgree", 1, 0, 10, 0},   // nothing to reach
    {"SingleRuns", NaN, 1, 10, 0},  // no spread known
    {"NoPlots", 1, 1, 0, 0},
};

class StudyPlanRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(StudyPlanRuns, BringTheRunsShareOfTheMeansErrorToATenth) {
  const RunsCase& c = GetParam();
  EXPECT_EQ(study::plannedRuns(c.runSd, c.se, c.plots), c.runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, StudyPlanRuns, ::testing::ValuesIn(runsCases),
                         [](const auto& info) { return info.param.name; });

TEST(StudyPlanPooledRuns, PoolTheRunsVarianceOverThePlots) {
  // Carbon 1 3 5 on three plots: se 2 / √3; runs' sd 3 and 4: pooled √12.5.
  // runs ≥ (10 √12.5 / (2/√3))² / 3 = 937.5 / 3 = 312.5, so 313.
  std::vector<study::PlotResult> plots = plotsOf({1, 3, 5}, {1, 3, 5});
  plots[0].spread = study::RunSpread{3, 0, 0, 0};
  plots[1].spread = study::RunSpread{4, 0, 0, 0};
  const study::StudySummary s = study::summarise(plots, {3, 3}, Parameters{100, 0.5f, 0.25f, 0.5f, 3}, {{}, 10.0});
  ASSERT_TRUE(s.plan);
  EXPECT_EQ(s.plan->runs[0], 313u);
  EXPECT_NEAR(s.plan->model1[0].cv, 2.0 / 3, 1e-15);  // sd 2 over the mean 3
}

struct StandAreaOption {
  std::string name;
  std::vector<std::string> args;
  std::string err;  // empty: accepted
  double area;
  std::optional<double> plan = {};
};

void PrintTo(const StandAreaOption& c, std::ostream* os) { *os << c.name; }

const StandAreaOption standAreaOptions[] = {
    {"CoversThePlots", {"--stand-area", "3", "a", "b", "c"}, "", 3},
    {"DecimalComma", {"--stand-area", "2,5", "-L", "50", "a", "b"}, "", 2.5},
    // Three files need not be three plots (a table holds many, a results file
    // none): the summary weighs the plots read against the stand.
    {"FewerThanTheFiles", {"--stand-area", "2,5", "a", "b", "c"}, "", 2.5},
    {"Exponent", {"--stand-area", "1e308", "--plan", "1e-9", "a"}, "", 1e308, 1e-9},
    {"ExponentWithDecimalComma", {"--stand-area", "2,5E+3", "--plan", "5E-1", "a"}, "", 2500, 0.5},
    {"SignedNumber", {"--stand-area", "+3", "a"},
     "deadwood-cli: --stand-area: \"+3\" не является положительным числом\nСправка: deadwood-cli --help\n", 0},
    {"NotAFiniteNumber", {"--plan", "1e999", "a"},
     "deadwood-cli: --plan: \"1e999\" не является положительным числом\nСправка: deadwood-cli --help\n", 0},
    {"Zero", {"--stand-area", "0", "a"},
     "deadwood-cli: --stand-area: \"0\" не является положительным числом\nСправка: deadwood-cli --help\n", 0},
};

class StandArea : public ::testing::TestWithParam<StandAreaOption> {};

TEST_P(StandArea, IsRefusedBelowThePlotsTotal) {
  const StandAreaOption& c = GetParam();
  std::vector<const char*> argv{"deadwood-cli"};
  for (const std::string& a : c.args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const ParseOutcome o = parseOptions(static_cast<int>(argv.size()), argv.data(), out, err);
  EXPECT_EQ(err.str(), c.err);
  if (c.err.empty()) {
    ASSERT_TRUE(o.options);
    if (c.area > 0) {
      EXPECT_EQ(o.options->standArea, c.area);
    }
    EXPECT_EQ(o.options->plan, c.plan);
    EXPECT_TRUE(o.options->summary);
  } else {
    EXPECT_EQ(o.exitCode, UsageError);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StandArea, ::testing::ValuesIn(standAreaOptions),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::cli
