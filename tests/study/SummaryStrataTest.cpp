// The stand's summary as the plots were laid out, against values worked out
// by hand: strata of their own areas, and plots of unequal size.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "deadwood/study/Summary.h"
#include "deadwood/Failure.h"
#include "SummaryPlots.h"

namespace deadwood::study {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Two strata of plots of L 100 m, 1 ha each; A 30 ha, B 10 ha, so W = 0.75, 0.25.
//   model 1 carbon: A 1 3 (mean 2, s² 2), B 4 6 8 (mean 6, s² 4)
//     mean 0.75 × 2 + 0.25 × 6 = 3
//     f_A = 2/30, f_B = 3/10
//     g_A s_A² = 0.75² × 2/2 × (1 - 1/15) = 0.525
//     g_B s_B² = 0.25² × 4/3 × 0.7 = 7/120
//     v = 0.525 + 7/120 = 7/12, se √(7/12) = 0.76376261582597333
//     df = v² / (0.525²/1 + (7/120)²/2) = (49/144) / (7987/28800) = 9800/7987 = 1.2269938650306748
//     t(0.975, 9800/7987) = 8.3007149383797462 (the t quantile at a fractional df,
//     from the regularized incomplete beta function), ci 3 ∓ t se
//     sd of all five plots: mean 4.4, Σ d² = 29.2, √(29.2/4) = 2.7018512172212592
//   model 2 carbon: A 1 3, B 5 5 5: B has no spread, so only A's part is left:
//     mean 0.75 × 2 + 0.25 × 5 = 2.75, v 0.525, se 0.72456883730947193,
//     df 0.525² / (0.525²/1) = 1, the n - 1 of A alone; t(0.975, 1) = 12.706204736174705
//   per stratum: A se √2/√2 × √(14/15) = 0.96609178307929590;
//                B se 2/√3 × √0.7 = √(14/15) too, B's model 2 se 0.
const std::vector<Plot> TwoStrata = {
    {"A", 100, 1, 1}, {"B", 100, 4, 5}, {"A", 100, 3, 3}, {"B", 100, 6, 5}, {"B", 100, 8, 5},
};

struct StratifiedCase {
  std::string name;
  bool model2;
  double mean, sd, se, df, ciLow, ciHigh;
};

void PrintTo(const StratifiedCase& c, std::ostream* os) { *os << c.name; }

const StratifiedCase stratifiedCases[] = {
    {"BothStrataSpread", false, 3, 2.7018512172212592, 0.76376261582597333, 1.2269938650306748,
     -3.3397757545626480, 9.3397757545626480},
    {"OneStratumWithoutSpread", true, 2.75, 1.7888543819998318, 0.72456883730947193, 1, -6.4565199923062113,
     11.956519992306211},
};

class StratifiedSummary : public ::testing::TestWithParam<StratifiedCase> {};

TEST_P(StratifiedSummary, WeightsEachStratumByItsArea) {
  const StratifiedCase& c = GetParam();
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь (га)\nA;30\nB;10\n");
  const StudySummary s = summarise(plotsOf(TwoStrata), {5, 5}, Hundred, {{}, {}, &strata});
  EXPECT_EQ(s.design, Design::Stratified);
  EXPECT_EQ(s.standArea, 40);
  const FigureSummary& f = c.model2 ? s.model2[0] : s.model1[0];
  EXPECT_EQ(f.n, 5u);
  expectNear(f.mean, c.mean, 1e-15, "mean");
  expectNear(f.sd, c.sd, 1e-15, "sd");
  expectNear(f.se, c.se, 1e-15, "se");
  expectNear(f.df, c.df, 1e-14, "df");
  expectNear(f.ciLow, c.ciLow, 1e-12, "ci low");
  expectNear(f.ciHigh, c.ciHigh, 1e-12, "ci high");

  ASSERT_EQ(s.strata.size(), 2u);
  EXPECT_EQ(s.strata[0].name, "A");
  EXPECT_EQ(s.strata[0].plots, 2u);
  EXPECT_EQ(s.strata[0].weight, 0.75);
  expectNear(s.strata[0].fraction, 1.0 / 15, 1e-15, "A's fraction");
  EXPECT_EQ(s.strata[0].model1[0].mean, 2);
  expectNear(s.strata[0].model1[0].se, 0.96609178307929590, 1e-15, "A's se");
  EXPECT_EQ(s.strata[1].model1[0].mean, 6);
  EXPECT_EQ(s.strata[1].model1[0].sd, 2);
  expectNear(s.strata[1].model1[0].se, 0.96609178307929590, 1e-15, "B's se");
  EXPECT_EQ(s.strata[1].model2[0].se, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StratifiedSummary, ::testing::ValuesIn(stratifiedCases),
                         [](const auto& info) { return info.param.name; });

TEST(StratifiedSummary, EqualStrataAddTheirDegreesOfFreedom) {
  // Two strata alike in area, plots and spread: df = (2g)² / (2 g²/(n - 1)) = 2 (n - 1) = 4.
  const std::vector<double> values{1, 2, 3};
  const FigureSummary f = stratifiedFigure({{0.5, 0, values}, {0.5, 0, values}}, {1, 2, 3, 1, 2, 3});
  expectNear(f.df, 4, 1e-15, "df");
  // v = 2 × 0.25 × 1/3, se √(1/6); t(0.975, 4) = 2.7764451051977944.
  expectNear(f.se, 0.40824829046386302, 1e-15, "se");
  expectNear(f.ciHigh, 2 + 2.7764451051977944 * 0.40824829046386302, 1e-15, "ci high");
}

// Σ(n_h - 1) only where each part g_h s_h² goes with its stratum's n_h - 1;
// strata of equal parts and n_h 4, 9, 15 give less. A stratum of n - 1 zeros
// and one x has s² = x²/n, so with equal shares its part is W² x²/n².
TEST(StratifiedSummary, DegreesOfFreedomAddUpOnlyWithPartsInProportion) {
  const auto stratum = [](std::size_t n, double x) {
    std::vector<double> values(n, 0.0);
    values.back() = x;
    return StratumValues{1.0 / 3, 0, values};
  };
  // x = n: every part W²; df = 9 / (1/3 + 1/8 + 1/14) = 16.98876…
  const FigureSummary equal = stratifiedFigure({stratum(4, 4), stratum(9, 9), stratum(15, 15)}, {0, 0});
  expectNear(equal.df, 9 / (1.0 / 3 + 1.0 / 8 + 1.0 / 14), 1e-13, "equal parts");
  // x = n √(n - 1): parts W² (n - 1), in proportion: 3 + 8 + 14.
  const FigureSummary proportional = stratifiedFigure(
      {stratum(4, 4 * std::sqrt(3.0)), stratum(9, 9 * std::sqrt(8.0)), stratum(15, 15 * std::sqrt(14.0))}, {0, 0});
  expectNear(proportional.df, 25, 1e-13, "parts in proportion");
}

struct StrataRefusal {
  std::string name;
  std::vector<Plot> plots;
  std::string strata;
  std::string message;
};

void PrintTo(const StrataRefusal& c, std::ostream* os) { *os << c.name; }

const StrataRefusal strataRefusals[] = {
    {"OnePlotInAStratum", {{"A", 100, 1, 1}, {"A", 100, 2, 2}, {"B", 100, 3, 3}}, "Страт;Площадь\nA;30\nB;10\n",
     "сводка по стратам: в страте \"B\" (таблица стратов s.txt, строка 3) один участок: по одному участку дисперсия "
     "страта неизвестна; нужно не меньше 2 участков в каждом страте"},
    {"NoPlotInAStratum", {{"A", 100, 1, 1}, {"A", 100, 2, 2}}, "Страт;Площадь\nA;30\n\nC;10\n",
     "сводка по стратам: в страте \"C\" (таблица стратов s.txt, строка 4) нет участков: среднее и дисперсия "
     "страта неизвестны; нужно не меньше 2 участков в каждом страте"},
    {"StratumSmallerThanItsPlots", {{"A", 100, 1, 1}, {"A", 100, 2, 2}, {"A", 100, 2, 2}}, "stratum,area\nA,2.5\n",
     "сводка по стратам: площадь страта \"A\" 2,5 га (таблица стратов s.txt, строка 2) меньше площади его "
     "участков 3 га"},
};

class StrataRefused : public ::testing::TestWithParam<StrataRefusal> {};

TEST_P(StrataRefused, NamingTheStratumAndLine) {
  const StrataRefusal& c = GetParam();
  const StrataTable strata = StrataTable::fromText("s.txt", c.strata);
  try {
    summarise(plotsOf(c.plots), {c.plots.size(), c.plots.size()}, Hundred, {{}, {}, &strata});
    ADD_FAILURE() << "summarised";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrataRefused, ::testing::ValuesIn(strataRefusals),
                         [](const auto& info) { return info.param.name; });

struct StrataTableCase {
  std::string name;
  std::string text;
  std::string message;  // empty: read
};

void PrintTo(const StrataTableCase& c, std::ostream* os) { *os << c.name; }

const StrataTableCase strataTableCases[] = {
    {"SemicolonsAndDecimalComma", "№;Страт;Площадь (га)\n1;Ельник;12,5\n2;Сосняк;7\n", ""},
    {"CommasAndPoint", "Stratum,Area\nspruce,12.5\npine,7\n", ""},
    {"NoArea", "Страт;Га\nA;3\n",
     "Таблица стратов s.txt, строка 1: в заголовке «Страт;Га» нет столбцов «Площадь» (area)"},
    {"Twice", "Страт;Площадь\nA;3\nA;4\n", "Таблица стратов s.txt, строка 3: страт \"A\" уже задан в строке 2"},
    {"ZeroArea", "Страт;Площадь\nA;0\n",
     "Таблица стратов s.txt, строка 2: площадь страта \"A\" \"0\" — не положительное число гектаров"},
    {"NotANumber", "Страт;Площадь\nA;много\n",
     "Таблица стратов s.txt, строка 2: площадь страта \"A\" \"много\" не является числом"},
    {"HeaderOnly", "Страт;Площадь\n", "Таблица стратов s.txt: нет ни одного страта, только заголовок"},
};

class StrataTableReading : public ::testing::TestWithParam<StrataTableCase> {};

TEST_P(StrataTableReading, ByTheHeadersNames) {
  const StrataTableCase& c = GetParam();
  try {
    const StrataTable t = StrataTable::fromText("s.txt", c.text);
    EXPECT_EQ(c.message, "");
    ASSERT_EQ(t.strata().size(), 2u);
    EXPECT_EQ(t.strata()[0].area, 12.5);
    EXPECT_EQ(t.strata()[1].area, 7);
    EXPECT_EQ(t.strata()[1].line, 3);
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrataTableReading, ::testing::ValuesIn(strataTableCases),
                         [](const auto& info) { return info.param.name; });

// Three plots of L 50, 100 and 200 m: a = 0.25, 1, 4 ha; carbon 8, 4, 2.
//   R = (0.25 × 8 + 1 × 4 + 4 × 2) / 5.25 = 14 / 5.25 = 8/3
//   y - R = 16/3, 4/3, -2/3;  Σ a² (y - R)² = 16/9 + 16/9 + 64/9 = 32/3
//   ā = 1.75: v = 1 / (3 × 1.75²) × (32/3) / 2 = 256/441, se 16/21
//   with 21 ha: f = 5.25/21 = 0.25, v = 0.75 × 256/441, se √192/21
//   t(0.975, 2) = 4.3026527297494639; sd of 8 4 2: √(84/9) = 3.0550504633038933
struct RatioCase {
  std::string name;
  std::optional<double> standArea;
  std::string design;
  double se, ciLow, ciHigh;
};

void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.name; }

const RatioCase ratioCases[] = {
    {"Endless", std::nullopt, "ratio", 16.0 / 21, -0.61154493695197246, 5.9448782702853058},
    {"TwentyOneHectares", 21.0, "ratio-finite", 0.65982887907385802, -0.17234786104799741, 5.5056811943813307},
};

class RatioSummary : public ::testing::TestWithParam<RatioCase> {};

TEST_P(RatioSummary, WeightsEachPlotByItsArea) {
  const RatioCase& c = GetParam();
  const StudySummary s =
      summarise(plotsOf({{"", 50, 8, 8}, {"", 100, 4, 4}, {"", 200, 2, 2}}), {3, 3}, Hundred, {c.standArea, {}});
  EXPECT_EQ(designName(s.design), c.design);
  const FigureSummary& f = s.model1[0];
  expectNear(f.mean, 8.0 / 3, 1e-15, "mean");
  expectNear(f.sd, 3.0550504633038933, 1e-15, "sd");
  expectNear(f.se, c.se, 1e-15, "se");
  expectNear(f.ciLow, c.ciLow, 1e-13, "ci low");
  expectNear(f.ciHigh, c.ciHigh, 1e-13, "ci high");
  if (c.standArea) {
    EXPECT_EQ(s.fraction, 0.25);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RatioSummary, ::testing::ValuesIn(ratioCases),
                         [](const auto& info) { return info.param.name; });

TEST(RatioSummary, PlotsOfOneSizeKeepTheSimpleMeanBitForBit) {
  // Σ 0.36 y / (3 × 0.36) is 3.996666666666666 here, one bit off Σ y / 3.
  const StudySummary s =
      summarise(plotsOf({{"", 60, 2.55, 2.55}, {"", 60, 4.95, 4.95}, {"", 60, 4.49, 4.49}}), {3, 3}, Hundred);
  EXPECT_EQ(s.design, Design::Srs);
  EXPECT_EQ(s.model1[0].mean, (2.55 + 4.95 + 4.49) / 3);
  EXPECT_EQ(s.model1[0].df, 0);
}

// Strata of plots of unequal size: the separate ratio estimator.
// A, 20 ha: plots of L 50, 100, 200 m (0.25, 1, 4 ha), carbon 8, 4, 2: R_A = 8/3
//   as above, f_A = 5.25/20 = 0.2625, v(R_A) = 0.7375 × 256/441 = 0.42811791383219960
//   (se 0.65430720142162546, t(0.975, 2): 8/3 ∓ 4.30265 se = -0.14858999962482144 … 5.4819233329581545).
// B, 10 ha: two plots of 1 ha, carbon 1 and 3: R_B = 2, f_B = 0.2,
//   v(R_B) = 0.8 / (2 × 1²) × (1 + 1) / 1 = 0.8.
// W 2/3, 1/3: R = 2/3 × 8/3 + 1/3 × 2 = 22/9;
//   v = 4/9 × 0.42811791 + 1/9 × 0.8 = 0.27916351…, se 0.52835926911407105;
//   g = W² v(R_h): df = v² / (g_A²/2 + g_B²/1) = 2.9969971049091555, t 3.1842509861873882;
//   ci 0.76201592070671587 … 4.1268729681821723.
// R's survey 4.1 agrees: svyratio(~I(a * y), ~a, svydesign(ids = ~1, strata = ~h,
// fpc = ~f), separate = TRUE), f the stratum's sampled fraction, its ratios and
// variances combined by the strata's areas.
const std::vector<Plot> UnequalStrata = {
    {"A", 50, 8, 8}, {"A", 100, 4, 4}, {"A", 200, 2, 2}, {"B", 100, 1, 1}, {"B", 100, 3, 3},
};

TEST(SeparateRatioSummary, ARatioInEachStratumCombinedByArea) {
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь (га)\nA;20\nB;10\n");
  const StudySummary s = summarise(plotsOf(UnequalStrata), {5, 5}, Hundred, {{}, {}, &strata});
  EXPECT_EQ(designName(s.design), std::string("stratified-ratio"));
  EXPECT_EQ(s.standArea, 30);
  const FigureSummary& f = s.model1[0];
  EXPECT_EQ(f.n, 5u);
  expectNear(f.mean, 22.0 / 9, 1e-15, "mean");
  expectNear(f.se, 0.52835926911407105, 1e-15, "se");
  expectNear(f.df, 2.9969971049091555, 1e-14, "df");
  expectNear(f.ciLow, 0.76201592070671587, 1e-13, "ci low");
  expectNear(f.ciHigh, 4.1268729681821723, 1e-13, "ci high");
  EXPECT_FALSE(f.positive);  // its low end is above zero
  ASSERT_EQ(s.strata.size(), 2u);
  const FigureSummary& a = s.strata[0].model1[0];
  expectNear(a.mean, 8.0 / 3, 1e-15, "A's ratio");
  expectNear(a.se, 0.65430720142162546, 1e-15, "A's se");
  expectNear(a.ciLow, -0.14858999962482144, 1e-12, "A's ci low");
  expectNear(a.ciHigh, 5.4819233329581545, 1e-13, "A's ci high");
  // A's reaches below zero: c = exp(t(0.975, 2) √ln(1 + (se/R)²)) = 2.8301497980560599.
  EXPECT_TRUE(a.positive);
  expectNear(a.positiveLow, 0.94223516666796758, 1e-14, "A's positive low");
  expectNear(a.positiveHigh, 7.5470661281494928, 1e-14, "A's positive high");
  expectNear(s.strata[1].model1[0].se, std::sqrt(0.8), 1e-15, "B's se");
  expectNear(s.strata[0].fraction, 0.2625, 1e-15, "A's fraction");
}

TEST(SeparateRatioSummary, StillRefusesAStratumOfOnePlot) {
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь\nA;30\nB;10\n");
  try {
    summarise(plotsOf({{"A", 100, 1, 1}, {"A", 50, 2, 2}, {"B", 100, 3, 3}}), {3, 3}, Hundred, {{}, {}, &strata});
    ADD_FAILURE() << "summarised";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()),
              "сводка по стратам: в страте \"B\" (таблица стратов s.txt, строка 3) один участок: по одному участку "
              "дисперсия страта неизвестна; нужно не меньше 2 участков в каждом страте");
  }
}

TEST(StratifiedSummary, ALowEndBelowZeroGetsTheLogNormalInterval) {
  // BothStrataSpread: 3 ∓ t se reaches -3.34; c = exp(t(0.975, 9800/7987) √ln(1 + (se/3)²)) = 8.0058147977180631.
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь (га)\nA;30\nB;10\n");
  const StudySummary s = summarise(plotsOf(TwoStrata), {5, 5}, Hundred, {{}, {}, &strata});
  EXPECT_TRUE(s.model1[0].positive);
  expectNear(s.model1[0].positiveLow, 0.37472762932950993, 1e-13, "low");
  expectNear(s.model1[0].positiveHigh, 24.017444393154189, 1e-13, "high");
  // The model-to-model comparison is no stock: a difference may be below zero.
  for (const Comparison& c : s.comparison) EXPECT_FALSE(c.difference.positive);
}

// The plan as each design estimates the mean.
TEST(PlanByDesign, UnderStrataFromTheSpreadWithinThem) {
  // TwoStrata, ±50 %: S_A √2, S_B 2, mean 3, half-width at most 1.5.
  //   cv within the strata √(0.75 × 2 + 0.25 × 4) / 3 = √2.5 / 3.
  //   Proportional: n 6 gives ⌈4.5⌉ = 5 and ⌈1.5⌉ = 2, f 5/30 and 2/10:
  //   v = 0.5625 × 2/5 × 5/6 + 0.0625 × 4/2 × 0.8 = 0.2875, df 4.3992, half-width 1.43691;
  //   n 5 gives 4 and 2: v = 0.5625 × 2/4 × 26/30 + 0.1 = 0.34375, df 4.8265, 1.52198.
  //   Neyman's shares 0.75 √2 : 0.5 (0.6796, 0.3204) give the same 5 and 2.
  // The overall cv (2.70185 / 3 = 0.9006) asked for 15.
  const StrataTable strata = StrataTable::fromText("s.txt", "Страт;Площадь (га)\nA;30\nB;10\n");
  const StudySummary s = summarise(plotsOf(TwoStrata), {5, 5}, Hundred, {{}, 50.0, &strata});
  ASSERT_TRUE(s.plan);
  const FigurePlan& p = s.plan->model1[0];
  expectNear(p.cv, std::sqrt(2.5) / 3, 1e-15, "cv");
  EXPECT_EQ(p.plots, 7u);
  EXPECT_EQ(p.proportional.byStratum, (std::vector<std::uint64_t>{5, 2}));
  EXPECT_EQ(p.neyman.byStratum, (std::vector<std::uint64_t>{5, 2}));
  EXPECT_EQ(p.neyman.plots, 7u);
}

TEST(PlanByDesign, OfUnequalPlotsFromTheRatiosResiduals) {
  // The three plots of the ratio above: residuals a (y - R) / ā have
  // Σ a² (y - R)² / 2 = 16/3, sd √(16/3) / 1.75, cv 0.49487165930539351 of R = 8/3.
  // ±50 %: n 7 gives t(0.975, 6) × cv / √7 = 0.45768, n 6 0.51934.
  // The plots' own cv (3.0550504633038933 / (8/3) = 1.1456) asked for 23.
  const StudySummary s =
      summarise(plotsOf({{"", 50, 8, 8}, {"", 100, 4, 4}, {"", 200, 2, 2}}), {3, 3}, Hundred, {{}, 50.0});
  ASSERT_TRUE(s.plan);
  expectNear(s.plan->model1[0].cv, 0.49487165930539351, 1e-15, "cv");
  EXPECT_EQ(s.plan->model1[0].plots, 7u);
  EXPECT_TRUE(s.plan->model1[0].proportional.byStratum.empty());
}

}  // namespace
}  // namespace deadwood::study
