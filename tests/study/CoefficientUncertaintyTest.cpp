// The coefficients' own errors carried into the carbon: the volume split by
// coefficient where model 1 and model 2 add their shares (their sums bit for
// bit as without it), the exact variance of c × ρ × V for a plot, and the
// study mean's systematic part, shared by every plot and not divided by √n.

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "RecordingWindow.h"
#include "deadwood/Failure.h"
#include "deadwood/deadwood.h"
#include "deadwood/study/CoefficientUncertainty.h"
#include "deadwood/study/Summary.h"

namespace deadwood::study {
namespace {

using deadwood::testing::RecordingWindow;

constexpr double Pi = 3.14159265358979;  // the program's π
constexpr double H = 1.57;               // its π/2 of the repeat factor

// L = 10: a record's volume share is L H π S / 3, per hectare × 100.
// Х 20 × 20 cm: S = 0.01 + 0.01 + 0.01 = 0.03, V = 10 H π m³/ha;
// Л 10 × 10 cm: S = 0.0075, V = 2.5 H π m³/ha.
const double VConifer = 10 * H * Pi, VDeciduous = 2.5 * H * Pi;
const std::string Plot = "Х,20,20,3\nЛ,10,10,2\n";

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

StartReport run(const Parameters& p, bool split, std::int16_t runs = 4, const std::string& data = Plot,
               double sec = 1) {
  RecordingWindow window;
  EstimateState state;
  StartSettings settings;
  settings.seed = 11;
  settings.dataText = data;
  settings.densities = p.densities;
  settings.coefficientSplit = split;
  settings.parameters = EstimateParameters{10, p.conifer, p.deciduous, p.carbonFraction, runs, "plot.txt", false};
  settings.parameters->sec = sec;
  return Start(state, window, settings);
}

Parameters parameters() {
  Parameters p;
  p.length = 10;
  p.conifer = 0.4f;
  p.deciduous = 0.361f;
  p.carbonFraction = 0.5f;
  p.runs = 4;
  return p;
}

TEST(CoefficientSplit, LeavesEveryNumberBitForBit) {
  Parameters p = parameters();
  p.densities = DensityTable::fromText("d.txt", "Код;Плотность;СКО\nХ;0,45;0,05\n");
  const StartReport with = run(p, true, 30), without = run(p, false, 30);
  EXPECT_FALSE(without.coefficientVolumes);
  ASSERT_TRUE(with.coefficientVolumes);
  ASSERT_EQ(with.runs.size(), without.runs.size());
  for (std::size_t i = 0; i < with.runs.size(); ++i) {
    EXPECT_TRUE(sameBits(with.runs[i].carbon, without.runs[i].carbon)) << i;
    EXPECT_TRUE(sameBits(with.runs[i].volume, without.runs[i].volume)) << i;
  }
  for (double FinalResults::*f : {&FinalResults::carbon1, &FinalResults::volume1, &FinalResults::carbon2,
                                  &FinalResults::volume2, &FinalResults::pieces2})
    EXPECT_TRUE(sameBits(with.results.*f, without.results.*f));
}

// The parts add up to the volume; model 1's are the records' own.
TEST(CoefficientSplit, ThePartsAreTheVolumeOfEachCoefficient) {
  Parameters p = parameters();
  p.densities = DensityTable::fromText("d.txt", "Код;Плотность;СКО\nХ;0,45;0,05\n");
  const StartReport r = run(p, true, 30);
  const CoefficientVolumes& v = *r.coefficientVolumes;
  ASSERT_EQ(v.model1.size(), 3u);  // conifer, deciduous, the row of Х
  EXPECT_EQ(v.model1[0], 0);       // Х takes its row, not the group's
  EXPECT_NEAR(v.model1[1], VDeciduous, 1e-12);
  EXPECT_NEAR(v.model1[2], VConifer, 1e-12);
  ASSERT_EQ(v.model2Densities, std::vector<float>{0.45f});
  ASSERT_EQ(v.model2.size(), 3u);
  EXPECT_EQ(v.model2[0], 0);
  EXPECT_NEAR(v.model2[0] + v.model2[1] + v.model2[2], r.results.volume2, 1e-12 * r.results.volume2);
  EXPECT_GT(v.model2[1], 0);
  EXPECT_GT(v.model2[2], 0);
}

// A tilted piece and an SEC: the parts are the volume model 1 reports, the
// corrections included, so the carbon's error is of the carbon reported.
TEST(CoefficientSplit, ThePartsTakeTheTiltAndTheSec) {
  Parameters p = parameters();
  p.coniferSe = 0.05;
  const StartReport r = run(p, true, 4, "Порода;D1;D2;Длина;Наклон\nХ;20;20;3;60\nЛ;10;10;2;0\n", 1.1);
  const CoefficientVolumes& v = *r.coefficientVolumes;
  ASSERT_EQ(v.model1.size(), 2u);
  // 1 / cos 60° = 2 for Х, 1 for Л; both times the SEC.
  EXPECT_NEAR(v.model1[0], VConifer * 2 * 1.1, 1e-9);
  EXPECT_NEAR(v.model1[1], VDeciduous * 1.1, 1e-9);
  EXPECT_NEAR(v.model1[0] + v.model1[1], r.results.volume1, 1e-12 * r.results.volume1);
}

struct Propagation {
  const char* name;
  double coniferSe, deciduousSe, carbonFractionSe;
  double expected1;  // model 1's, by hand
};
void PrintTo(const Propagation& c, std::ostream* os) { *os << c.name; }

class PlotPropagation : public ::testing::TestWithParam<Propagation> {};

// c = 0.5, ρ = 0.4 (Х) and 0.361 (Л), as floats.
const double C = 0.5, RhoC = static_cast<double>(0.4f), RhoD = static_cast<double>(0.361f);
const double Mass = RhoC * VConifer + RhoD * VDeciduous;  // Σ ρ V

const Propagation Propagations[] = {
    // One density's error: c σ V of its records only.
    {"OneDensity", 0.05, 0, 0, 0.5 * 0.05 * VConifer},
    {"BothDensities", 0.05, 0.02, 0,
     std::sqrt(C * C * ((0.05 * VConifer) * (0.05 * VConifer) + (0.02 * VDeciduous) * (0.02 * VDeciduous)))},
    // The carbon fraction's alone: σc Σ ρ V, the carbon's share σc / c.
    {"CarbonFraction", 0, 0, 0.025, 0.025 * Mass},
    // Both: (c² + σc²) σ² V² + σc² (Σ ρ V)², the product term included.
    {"DensityAndCarbonFraction", 0.05, 0, 0.025,
     std::sqrt((0.25 + 0.025 * 0.025) * (0.05 * VConifer) * (0.05 * VConifer) + (0.025 * Mass) * (0.025 * Mass))},
};

TEST_P(PlotPropagation, ModelOneByHand) {
  const Propagation& c = GetParam();
  Parameters p = parameters();
  p.coniferSe = c.coniferSe;
  p.deciduousSe = c.deciduousSe;
  p.carbonFractionSe = c.carbonFractionSe;
  const StartReport r = run(p, true);
  const std::optional<PlotCoefficientErrors> e = plotCoefficientErrors(r, p);
  ASSERT_TRUE(e);
  EXPECT_NEAR(e->carbon1, c.expected1, 1e-12 * c.expected1);
  // Model 2 by the same form on its own volumes.
  const CoefficientVolumes& v = *r.coefficientVolumes;
  const double mass2 = RhoC * v.model2[0] + RhoD * v.model2[1];
  const double a = c.coniferSe * v.model2[0], b = c.deciduousSe * v.model2[1];
  const double sc = c.carbonFractionSe;
  const double expected2 = std::sqrt((C * C + sc * sc) * (a * a + b * b) + (sc * mass2) * (sc * mass2));
  EXPECT_NEAR(e->carbon2, expected2, 1e-12 * expected2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotPropagation, ::testing::ValuesIn(Propagations),
                         [](const auto& info) { return std::string(info.param.name); });

// A table's density with its error: the carbon of its records has the
// error σ / ρ of its own, model 2's too (every piece of one density).
TEST(PlotPropagation, ADensityRowsErrorIsItsShareOfTheCarbon) {
  Parameters p = parameters();
  p.densities = DensityTable::fromText("d.txt", "Код;Плотность;СКО\nХ;0,45;0,09\nЛ;0,45;\n");
  const StartReport r = run(p, true, 20, "Х,20,20,3\nХ,14,9,2\n");
  const PlotCoefficientErrors e = *plotCoefficientErrors(r, p);
  const double share = 0.09 / static_cast<double>(0.45f);
  EXPECT_NEAR(e.carbon1, share * r.results.carbon1, 1e-12 * r.results.carbon1);
  EXPECT_NEAR(e.carbon2, share * r.results.carbon2, 1e-12 * r.results.carbon2);
}

// Model 2 draws one group for the rows of one density value: their errors
// are taken as one, the larger.
TEST(PlotPropagation, RowsOfOneDensityShareModelTwosGroupAndTheLargerError) {
  Parameters p = parameters();
  p.densities = DensityTable::fromText("d.txt", "Код;Плотность;СКО\nХ;0,45;0,02\nЛ;0,45;0,09\n");
  const std::vector<CoefficientTerm> terms = model2Terms({0, 0, 3, 4}, p);
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_EQ(terms[2].se, 0.09);
  EXPECT_EQ(terms[3].se, 0.09);
  CoefficientVolumes v{{0, 0, 1, 2}, {0, 0, 7}, {0.45f}};
  EXPECT_EQ(model2Volumes(v, p), (std::vector<double>{0, 0, 7, 0}));
  EXPECT_EQ(model1Terms(model1Volumes(v, p), p)[2].se, 0.02);
}

TEST(PlotPropagation, NoneWithoutAnError) {
  const Parameters p = parameters();
  EXPECT_FALSE(anyCoefficientSe(p));
  EXPECT_FALSE(plotCoefficientErrors(run(p, true), p));
}

PlotResult plotOf(const Parameters& p, double conifer, std::string stratum = {}) {
  PlotResult r;
  r.parameters = p;
  r.stratum = std::move(stratum);
  r.results.records = 5;
  r.results.carbon1 = C * static_cast<double>(p.conifer) * conifer;
  r.results.carbon2 = r.results.carbon1;
  r.coefficientVolumes = CoefficientVolumes{{conifer, 0}, {conifer, 0}, {}};
  return r;
}

// Three plots of conifer volumes 10, 20, 30 (ρ = 0.5, c = 0.5, σ = 0.1):
// carbon 2.5, 5, 7.5, se of the mean 2.5 / √3; the coefficient's error is
// c σ × the mean volume 20 = 1, the same in every plot, not divided by √3.
TEST(StudyPropagation, TheCoefficientsErrorIsSharedByThePlots) {
  Parameters p = parameters();
  p.conifer = 0.5f;
  p.coniferSe = 0.1;
  const std::vector<PlotResult> plots{plotOf(p, 10), plotOf(p, 20), plotOf(p, 30)};
  const StudySummary s = summarise(plots, {3, 3}, p);
  ASSERT_TRUE(s.coefficientErrors);
  const CombinedError& e = s.coefficientErrors->carbon1;
  EXPECT_DOUBLE_EQ(e.sampling, 2.5 / std::sqrt(3.0));
  EXPECT_NEAR(e.coefficients, 1, 1e-15);
  const double total2 = 6.25 / 3 + 1;
  EXPECT_NEAR(e.total, std::sqrt(total2), 1e-15);
  // Satterthwaite with the coefficient's part of infinite df: 2 (total² / sampling²)².
  EXPECT_NEAR(e.df, 2 * (total2 / (6.25 / 3)) * (total2 / (6.25 / 3)), 1e-12);
  EXPECT_NEAR(e.df, 4.3808, 1e-12);
  const double t = boost::math::quantile(boost::math::students_t(4.3808), 0.975);
  EXPECT_NEAR(e.ciLow, 5 - t * std::sqrt(total2), 1e-12);
  EXPECT_NEAR(e.ciHigh, 5 + t * std::sqrt(total2), 1e-12);
}

// Plots with no spread: the total is the coefficients' alone, the normal interval.
TEST(StudyPropagation, WithoutASamplingErrorTheIntervalIsNormal) {
  Parameters p = parameters();
  p.conifer = 0.5f;
  p.coniferSe = 0.1;
  const StudySummary s = summarise({plotOf(p, 20), plotOf(p, 20)}, {2, 2}, p);
  const CombinedError& e = s.coefficientErrors->carbon2;
  EXPECT_EQ(e.sampling, 0);
  EXPECT_TRUE(std::isinf(e.df));
  EXPECT_NEAR(e.ciHigh, 5 + 1.959963984540054, 1e-12);
}

TEST(StudyPropagation, StrataWeighThePlotsByTheirShareOfTheStand) {
  Parameters p = parameters();
  p.conifer = 0.5f;
  p.coniferSe = 0.1;
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь\nA;30\nB;10\n");
  const std::vector<PlotResult> plots{plotOf(p, 10, "A"), plotOf(p, 20, "A"), plotOf(p, 40, "B"),
                                      plotOf(p, 60, "B")};
  EXPECT_EQ(meanWeights(plots, &strata), (std::vector<double>{0.375, 0.375, 0.125, 0.125}));
  StudyDesign design;
  design.strata = &strata;
  const StudySummary s = summarise(plots, {4, 4}, p, design);
  // The stratified mean volume 0.75 × 15 + 0.25 × 50 = 23.75, × c σ.
  EXPECT_NEAR(s.coefficientErrors->carbon1.coefficients, 0.05 * 23.75, 1e-14);
  EXPECT_FALSE(summarise(plots, {4, 4}, parameters(), design).coefficientErrors);
}

}  // namespace
}  // namespace deadwood::study
