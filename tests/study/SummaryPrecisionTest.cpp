// The precision of a summary against values worked out by hand (the t
// quantiles and the design effects checked against R's qt() and survey's
// svymean(deff = TRUE)): totals over the stand's and strata's areas, the
// design effect, the intervals at 90 %.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "deadwood/study/SummaryLevel.h"
#include "deadwood/study/SummaryPrecision.h"
#include "SummaryPlots.h"

namespace deadwood::study {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Plots of 1 ha; stratum A 30 ha (1 3), B 10 ha (4 6 8): model 1 carbon's
// stratified mean 3, v = 7/12, df = 9800/7987 (SummaryStrataTest). Model 2
// carbon: A 1 3, B 5 5 5, mean 2.75, v = 0.525.
const std::vector<Plot> TwoStrata = {
    {"A", 100, 1, 1}, {"B", 100, 4, 5}, {"A", 100, 3, 3}, {"B", 100, 6, 5}, {"B", 100, 8, 5},
};

StudySummary twoStrata(double level) {
  static const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь (га)\nA;30\nB;10\n");
  StudyDesign design{{}, {}, &strata};
  design.level = level;
  return summarise(plotsOf(TwoStrata), {5, 5}, Hundred, design);
}

void expectTotal(const std::optional<FigureTotal>& t, const FigureTotal& expected, const std::string& what) {
  ASSERT_TRUE(t.has_value()) << what;
  expectNear(t->value, expected.value, 1e-15, what + " value");
  expectNear(t->se, expected.se, 1e-15, what + " se");
  expectNear(t->ciLow, expected.ciLow, 1e-13, what + " ci95 low");
  expectNear(t->ciHigh, expected.ciHigh, 1e-13, what + " ci95 high");
  expectNear(t->levelLow, expected.levelLow, 1e-13, what + " 90 % low");
  expectNear(t->levelHigh, expected.levelHigh, 1e-13, what + " 90 % high");
}

// The stand: 40 ha × 3 = 120 t C, se 40 √(7/12), 120 ∓ t(0.975 or 0.95,
// 9800/7987) se, t 8.3007149383797394 and 4.657487351725158 (R's qt; survey's
// svytotal gives the same total and se). A: 30 × 2, se 30 √2/√2 √(14/15),
// t(·, 1); B: 10 × 6, se 10 × 2/√3 √0.7, t(·, 2).
TEST(SummaryTotal, TwoStrataOverTheirAreas) {
  const StudySummary s = twoStrata(0.90);
  expectTotal(s.model1[0].total,
              {120, 30.550504633038933, -133.59103018250571, 373.59103018250571, -22.288588917199672, 262.28858891719967},
              "stand");
  ASSERT_EQ(s.strata.size(), 2u);
  expectTotal(s.strata[0].model1[0].total,
              {60, 28.982753492378877, -308.26079969224846, 428.26079969224846, -122.98990376196037, 242.98990376196037},
              "A");
  expectTotal(s.strata[1].model1[0].total,
              {60, 9.6609178307929590, 18.432425523453425, 101.56757447654658, 31.790259241102383, 88.209740758897617},
              "B");
  // B's model 2 has no spread: its total has no error either.
  expectTotal(s.strata[1].model2[0].total, {50, 0, 50, 50, 50, 50}, "B model 2");
  EXPECT_FALSE(s.comparison[0].difference.total.has_value());
}

struct TotalCase {
  std::string name;
  std::vector<Plot> plots;
  std::optional<double> standArea;
  double value;  // NaN: no total
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

const TotalCase totalCases[] = {
    {"SrsOfAnEndlessStand", {{"", 100, 2, 2}, {"", 100, 4, 4}}, std::nullopt, NaN},
    {"SrsOfTwentyHectares", {{"", 100, 2, 2}, {"", 100, 4, 4}}, 20.0, 60},
    {"RatioOfAnEndlessStand", {{"", 50, 8, 8}, {"", 100, 4, 4}, {"", 200, 2, 2}}, std::nullopt, NaN},
    // R = 8/3 over 21 ha.
    {"RatioOfTwentyOneHectares", {{"", 50, 8, 8}, {"", 100, 4, 4}, {"", 200, 2, 2}}, 21.0, 56},
};

class SummaryTotals : public ::testing::TestWithParam<TotalCase> {};

TEST_P(SummaryTotals, OnlyWhereTheAreaIsKnown) {
  const TotalCase& c = GetParam();
  const StudySummary s = summarise(plotsOf(c.plots), {c.plots.size(), c.plots.size()}, Hundred, {c.standArea, {}});
  for (const auto* figures : {&s.model1, &s.model2}) {
    const FigureSummary& f = (*figures)[0];
    if (std::isnan(c.value)) {
      EXPECT_FALSE(f.total.has_value());
      continue;
    }
    ASSERT_TRUE(f.total.has_value());
    expectNear(f.total->value, c.value, 1e-15, "value");
    EXPECT_EQ(f.total->se, f.se * *c.standArea);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryTotals, ::testing::ValuesIn(totalCases),
                         [](const auto& info) { return info.param.name; });

// survey's deff = TRUE: v over (1 - n/N)/n × svyvar, N = 40 plot places,
// svyvar = Σ w (y - ȳ)² / Σ w × n/(n - 1), w 15 in A and 10/3 in B.
//   model 1: Σ w (y - 3)² = 15 × 4 + 10/3 × 35 = 530/3, svyvar 265/48,
//            v_srs = 265/48 × 35/200, deff = (7/12) / that = 32/53
//   model 2: Σ w (y - 2.75)² = 46.875 + 50.625, svyvar 3.046875,
//            v_srs 0.533203125, deff = 0.525 / that = 64/65
// The ratio of means is its own srs variance (deff 1), with and without the
// stand's area; a simple random sample has none.
struct DeffCase {
  std::string name;
  std::vector<Plot> plots;
  std::optional<double> standArea;
  bool strata;
  std::optional<double> model1, model2;  // none: the design has none; NaN: none can be said
};

void PrintTo(const DeffCase& c, std::ostream* os) { *os << c.name; }

const DeffCase deffCases[] = {
    {"Stratified", TwoStrata, std::nullopt, true, 32.0 / 53, 64.0 / 65},
    {"Ratio", {{"", 50, 8, 8}, {"", 100, 4, 4}, {"", 200, 2, 2}}, std::nullopt, false, 1.0, 1.0},
    {"RatioFinite", {{"", 50, 8, 8}, {"", 100, 4, 4}, {"", 200, 2, 2}}, 21.0, false, 1.0, 1.0},
    {"RatioWithoutSpread", {{"", 50, 8, 5}, {"", 100, 4, 5}, {"", 200, 2, 5}}, std::nullopt, false, 1.0, NaN},
    {"Srs", {{"", 100, 2, 2}, {"", 100, 4, 4}}, std::nullopt, false, std::nullopt, std::nullopt},
    {"SrsFinite", {{"", 100, 2, 2}, {"", 100, 4, 4}}, 20.0, false, std::nullopt, std::nullopt},
};

class DesignEffect : public ::testing::TestWithParam<DeffCase> {};

TEST_P(DesignEffect, IsSurveys) {
  const DeffCase& c = GetParam();
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь (га)\nA;30\nB;10\n");
  const StudySummary s = summarise(plotsOf(c.plots), {c.plots.size(), c.plots.size()}, Hundred,
                                   {c.standArea, {}, c.strata ? &strata : nullptr});
  const auto check = [](const std::optional<double>& deff, const std::optional<double>& expected, const char* what) {
    ASSERT_EQ(deff.has_value(), expected.has_value()) << what;
    if (expected) expectNear(*deff, *expected, 1e-15, what);
  };
  check(s.model1[0].deff, c.model1, "model 1");
  check(s.model2[0].deff, c.model2, "model 2");
  for (const StratumSummary& h : s.strata) EXPECT_FALSE(h.model1[0].deff.has_value());
  EXPECT_FALSE(s.comparison[0].difference.deff.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignEffect, ::testing::ValuesIn(deffCases),
                         [](const auto& info) { return info.param.name; });

// At 90 %: t(0.95, 3) = 2.3533634348018246 for four plots (se √(5/3)/2);
// for the strata t(0.95, 9800/7987) = 4.657487351725158 (R's qt).
TEST(SummaryLevel, NinetyPerCent) {
  StudyDesign design;
  design.level = 0.90;
  const StudySummary srs =
      summarise(plotsOf({{"", 100, 1, 1}, {"", 100, 2, 2}, {"", 100, 3, 3}, {"", 100, 4, 4}}), {4, 4}, Hundred, design);
  EXPECT_EQ(srs.level, 0.90);
  const FigureSummary& f = srs.model1[0];
  expectNear(f.levelLow, 0.98091043490650823, 1e-14, "srs low");
  expectNear(f.levelHigh, 4.0190895650934918, 1e-14, "srs high");
  expectNear(f.relativeHalfWidth, 60.763582603739671, 1e-14, "srs ±%");
  expectNear(f.ciHigh, 4.5542602567605206, 1e-15, "the 95 % interval stays");
  const StudySummary strata = twoStrata(0.90);
  const FigureSummary& st = strata.model1[0];
  expectNear(st.levelLow, -0.55721472292999197, 1e-13, "stratified low");
  expectNear(st.levelHigh, 6.5572147229299915, 1e-14, "stratified high");
  expectNear(st.relativeHalfWidth, 118.57382409766639, 1e-14, "stratified ±%");
}

TEST(SummaryLevel, HalfWidthOfAMeanOfZeroIsNotANumber) {
  const StudySummary s = summarise(plotsOf({{"", 100, -1, 1}, {"", 100, 1, 1}}), {2, 2}, Hundred);
  EXPECT_TRUE(std::isnan(s.model1[0].relativeHalfWidth));
  EXPECT_EQ(s.model2[0].relativeHalfWidth, 0);  // no spread
}

// At 95 % the level's interval is the 95 % one to the bit, on every design
// and every row.
TEST(SummaryLevel, NinetyFiveIsTheNinetyFivePerCentIntervalItself) {
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь (га)\nA;30\nB;10\n");
  const std::vector<Plot> unequal{{"", 50, 8, 8}, {"", 100, 4, 4}, {"", 200, 2, 2}};
  const std::vector<Plot> equal{{"", 100, 2.55, 2.5}, {"", 100, 4.95, 3}, {"", 100, 4.49, 7}};
  const StudySummary summaries[] = {
      summarise(plotsOf(equal), {3, 3}, Hundred),
      summarise(plotsOf(equal), {3, 3}, Hundred, {30.0, {}}),
      summarise(plotsOf(unequal), {3, 3}, Hundred),
      summarise(plotsOf(unequal), {3, 3}, Hundred, {30.0, {}}),
      summarise(plotsOf(TwoStrata), {5, 5}, Hundred, {{}, {}, &strata}),
  };
  for (const StudySummary& s : summaries) {
    std::vector<const FigureSummary*> all;
    for (const auto* figures : {&s.model1, &s.model2})
      for (const FigureSummary& f : *figures) all.push_back(&f);
    for (const StratumSummary& h : s.strata)
      for (const FigureSummary& f : h.model1) all.push_back(&f);
    for (const Comparison& c : s.comparison) all.insert(all.end(), {&c.difference, &c.ratio});
    for (const FigureSummary* f : all) {
      SCOPED_TRACE(designName(s.design));
      if (std::isnan(f->ciLow)) {
        EXPECT_TRUE(std::isnan(f->levelLow));
        continue;
      }
      EXPECT_EQ(f->levelLow, f->ciLow);
      EXPECT_EQ(f->levelHigh, f->ciHigh);
      if (f->total) {
        EXPECT_EQ(f->total->levelLow, f->total->ciLow);
        EXPECT_EQ(f->total->levelHigh, f->total->ciHigh);
      }
    }
  }
}

struct LevelText {
  std::string written;
  double level;  // 0: refused
};

const LevelText levelTexts[] = {{"90", 0.90}, {"95", 0.95}, {"80", 0}, {"0.9", 0}, {"95 ", 0}, {"", 0}, {"095", 0}};

TEST(SummaryLevel, OnlyNinetyOrNinetyFive) {
  for (const LevelText& c : levelTexts) {
    const std::optional<double> level = summaryLevel(c.written);
    if (c.level == 0) {
      EXPECT_FALSE(level.has_value()) << c.written;
    } else {
      EXPECT_EQ(level, c.level) << c.written;
    }
  }
  EXPECT_EQ(summaryLevelRefusal("80"), "\"80\" — не уровень доверия сводки: 90 или 95 (%)");
}

}  // namespace
}  // namespace deadwood::study
