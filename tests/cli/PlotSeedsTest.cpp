#include <gtest/gtest.h>

#include <unordered_set>

#include "deadwood/PlotSeeds.h"

namespace deadwood::cli {
namespace {

// The first plot keeps the seed given, and no two places of a long call share one.
TEST(PlotSeeds, FirstIsTheSeedGivenAndNoTwoPlacesShareOne) {
  for (const std::uint32_t first : {0u, 1u, 9u, 20240611u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(first);
    EXPECT_EQ(seedOfPlace(first, 0), first);
    std::unordered_set<std::uint32_t> seen;
    for (std::uint64_t k = 0; k < 200000; ++k) ASSERT_TRUE(seen.insert(seedOfPlace(first, k)).second) << k;
  }
  // Neighbouring seeds do not give neighbouring plots the same streams shifted by one.
  EXPECT_NE(seedOfPlace(1, 1), 2u);
  EXPECT_NE(seedOfPlace(1, 1), seedOfPlace(2, 0));
}

}  // namespace
}  // namespace deadwood::cli
