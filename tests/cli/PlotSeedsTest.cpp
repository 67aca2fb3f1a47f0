#include <gtest/gtest.h>

#include <unordered_set>

#include "TempDir.h"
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

// A table's plots take a place each (its rows naming no plot one more); any
// other file, one that cannot be read among them, one.
TEST(PlotSeeds, PlacesOfAFile) {
  deadwood::testing::TempDir dir;
  const std::pair<const char*, std::string> files[] = {
      {"table.txt", "plot;code;D1;D2;length\n1;Е;21;16;2\n2;Е;30;22;4\n1;Л;18;12;6\n3;Л;18;12;6\n"},
      {"plain.txt", "Е,21,16,2\nЛ,18,12,6\n"},
      {"header.txt", "plot;code;D1;D2;length\n"},
      {"unnamed.txt", "plot;code;D1;D2;length\n1;Е;21;16;2\n;Е;30;22;4\n"},
  };
  for (const auto& [name, text] : files) dir.write(name, text);
  EXPECT_EQ(placesOf(dir.dir(), "table.txt"), 3u);
  EXPECT_EQ(placesOf(dir.dir(), "plain.txt"), 1u);
  EXPECT_EQ(placesOf(dir.dir(), "header.txt"), 1u);
  // Rows naming no plot are a part of their own, which fails: a place as any plot.
  EXPECT_EQ(placesOf(dir.dir(), "unnamed.txt"), 2u);
  EXPECT_EQ(placesOf(dir.dir(), "missing.txt"), 1u);
}

}  // namespace
}  // namespace deadwood::cli
