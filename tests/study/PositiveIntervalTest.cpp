// The log-normal interval given beside a stock's symmetric interval that
// reaches below zero, against values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "deadwood/study/PositiveInterval.h"

namespace deadwood::study {
namespace {

struct PositiveCase {
  std::string name;
  FigureSummary figure;
  bool positive;
  double low, high;
};

void PrintTo(const PositiveCase& c, std::ostream* os) { *os << c.name; }

FigureSummary figure(std::size_t n, double mean, double se, double ciLow, double df = 0) {
  FigureSummary f;
  f.n = n;
  f.mean = mean;
  f.se = se;
  f.ciLow = ciLow;
  f.df = df;
  return f;
}

const PositiveCase positiveCases[] = {
    // Mean 2, se 1.5, 3 plots: t(0.975, 2) = 4.3026527297494639, √ln(1 + 0.75²) = 0.66804…,
    // c = exp(4.30265 × 0.66804) = 17.714353468207413: 2 / c … 2 c.
    {"BelowZero", figure(3, 2, 1.5, 2 - 4.3026527297494639 * 1.5), true, 0.11290279397379487, 35.428706936414827},
    // A stratified figure's t: df 9800/7987, c = 8.0058147977180631.
    {"SatterthwaitesDf", figure(5, 3, 0.76376261582597333, -3.3397757545626480, 9800.0 / 7987), true,
     0.37472762932950993, 24.017444393154189},
    {"LowEndAtZero", figure(3, 2, 0.4648, 0), false, 0, 0},
    {"AboveZero", figure(3, 2, 0.1, 1.5697), false, 0, 0},
    {"NoMeanAboveZero", figure(3, -1, 1, -5), false, 0, 0},
    {"NoSpreadKnown", figure(1, 2, NAN, NAN), false, 0, 0},
};

class PositiveInterval : public ::testing::TestWithParam<PositiveCase> {};

TEST_P(PositiveInterval, OnlyWhereTheSymmetricOneReachesBelowZero) {
  const PositiveCase& c = GetParam();
  FigureSummary f = c.figure;
  addPositiveInterval(f, 0.95);
  EXPECT_EQ(f.positive, c.positive);
  if (!c.positive) return;
  EXPECT_NEAR(f.positiveLow, c.low, 1e-14 * c.low);
  EXPECT_NEAR(f.positiveHigh, c.high, 1e-14 * c.high);
  EXPECT_GT(f.positiveLow, 0);
  // Symmetric on the log scale: low × high = mean².
  EXPECT_NEAR(f.positiveLow * f.positiveHigh, f.mean * f.mean, 1e-14 * f.mean * f.mean);
}

INSTANTIATE_TEST_SUITE_P(Cases, PositiveInterval, ::testing::ValuesIn(positiveCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood::study
