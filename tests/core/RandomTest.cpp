#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <bit>

#include "deadwood/Random.h"

namespace deadwood {
namespace {

TEST(Uniform, IsTheTopTwentyFourBitsOfTheTwister) {
  Uniform u;
  u.seed(5489);
  for (int i = 0; i < 9999; ++i) u.next();
  // The standard's check value: the 10000th output of a default-seeded mt19937 is 4123659995.
  EXPECT_EQ(u.next(), static_cast<float>(4123659995u >> 8) / 16777216.0f);
}

TEST(Uniform, SameSeedSameDrawsAndNeverOne) {
  Uniform a, b;
  a.seed(42);
  b.seed(42);
  float largest = 0;
  for (int i = 0; i < 200000; ++i) {
    const float x = a.next();
    ASSERT_EQ(x, b.next());
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
    largest = std::max(largest, x);
  }
  EXPECT_GT(largest, 0.9999f);
}

TEST(SeedFromTimeOfDay, IsTheBitsOfASecondsCountWithinADay) {
  const float seconds = std::bit_cast<float>(seedFromTimeOfDay());
  EXPECT_GE(seconds, 0.0f);
  EXPECT_LT(seconds, 86401.0f);
}

}  // namespace
}  // namespace deadwood
