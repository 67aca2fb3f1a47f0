#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "deadwood/study/Bootstrap.h"

namespace deadwood::study {
namespace {

// Replicates 1, 2, 3, 4, 5 of an estimate of 3: sd √2.5; ratio √2.5/3,
// c = exp(1.96 √ln(1 + 2.5/9)) = exp(1.96 × 0.49475…).
TEST(BootstrapFigure, IsLogNormalFromTheReplicatesStandardError) {
  const BootstrapFigure f = bootstrapFigure(3, {1, 2, 3, 4, 5});
  EXPECT_DOUBLE_EQ(f.se, std::sqrt(2.5));
  const double c = std::exp(1.96 * std::sqrt(std::log(1 + 2.5 / 9)));
  EXPECT_NEAR(f.low, 3 / c, 1e-14);
  EXPECT_NEAR(f.high, 3 * c, 1e-14);
  EXPECT_LT(f.low, 3);
  EXPECT_GT(f.low, 0);  // a stock's interval stays positive
}

TEST(BootstrapFigure, HasNoIntervalWithoutASpreadOrAStock) {
  EXPECT_TRUE(std::isnan(bootstrapFigure(3, {2}).se));
  const BootstrapFigure zero = bootstrapFigure(0, {0, 0, 0});
  EXPECT_EQ(zero.se, 0);
  EXPECT_TRUE(std::isnan(zero.low));
}

std::vector<DebrisRecord> plot() {
  return recordsOf("plot.txt", "Е,20,15,3\nЛ,24.5,18,6.3\nЕ,31,20,4\nЛ,12,8,1.5\nЕ,18,18,8\n");
}

// A resample is the records drawn with replacement, a Poisson number of them
// of mean n: over many seeds the count averages n and every record is met.
TEST(Bootstrap, ResamplesAPoissonNumberOfTheRecords) {
  const std::vector<DebrisRecord> records = plot();
  double total = 0;
  int distinctSizes = 0;
  for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
    const std::vector<DebrisRecord> r = resample(records, seed);
    total += static_cast<double>(r.size());
    for (const DebrisRecord& one : r) EXPECT_NE(std::find(records.begin(), records.end(), one), records.end());
    distinctSizes += r.size() != records.size();
  }
  EXPECT_NEAR(total / 2000, 5, 0.15);  // sd of the mean √5/√2000 = 0.05
  EXPECT_GT(distinctSizes, 1000);      // P(N = 5) = 0.175: most resamples are of another size
  EXPECT_EQ(resample(records, 7), resample(records, 7));
}

// Every replicate can be run again from the plot's printed seed and its number.
TEST(Bootstrap, AReplicateIsReproducedFromThePlotsSeedAndItsNumber) {
  Parameters p;
  p.length = 25;
  p.conifer = 0.492f;
  p.deciduous = 0.361f;
  p.carbonFraction = 0.5f;
  p.edge = Edge::Torus;
  StartSettings settings;
  const std::vector<Replicate> all = bootstrapModel2(plot(), p, settings, 1234, 5);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_NE(all[1].carbon, all[2].carbon);
  // Replicate b depends on the seed and b only, not on how many are asked for.
  const std::vector<Replicate> first = bootstrapModel2(plot(), p, settings, 1234, 2);
  for (std::size_t b = 0; b < first.size(); ++b) EXPECT_EQ(all[b].carbon, first[b].carbon) << "replicate " << b + 1;
  // On every core the same replicates, in the same order.
  const std::vector<Replicate> threads = bootstrapModel2(plot(), p, settings, 1234, 5, 3);
  for (std::size_t b = 0; b < all.size(); ++b) EXPECT_EQ(all[b].volume, threads[b].volume) << "replicate " << b + 1;
  EXPECT_EQ(replicateSeed(1234, 0), 1234u);  // place 0 is the plot itself
  EXPECT_NE(replicateSeed(1234, 1), 1234u);
}

}  // namespace
}  // namespace deadwood::study
