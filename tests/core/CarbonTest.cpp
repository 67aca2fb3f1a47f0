#include <gtest/gtest.h>

#include "deadwood/detail/Carbon.h"
#include "deadwood/detail/Constants.h"
#include "deadwood/detail/Pict.h"
#include "RecordingWindow.h"

namespace deadwood {
namespace {

struct Stock {
  const char* name;
  int species;
  double d1m, d2m, len;
  double carbon, volume, surface;
};
void PrintTo(const Stock& c, std::ostream* os) { *os << c.name; }

class CarbonStock : public ::testing::TestWithParam<Stock> {};

TEST_P(CarbonStock, AddsTheClippedPiecesStock) {
  const Stock& c = GetParam();
  EstimateState st;
  st.DensConifer = 0.492f;
  st.DensDecid = 0.361f;
  st.CarbonFrac = 0.5f;
  st.Piece.Species = c.species;
  st.Piece.D1m = c.d1m;
  st.Piece.D2m = c.d2m;
  st.Piece.SimLen = c.len;
  Carbon(st);
  EXPECT_NEAR(st.RunCarbon, c.carbon, 5e-11);
  EXPECT_NEAR(st.RunVolume, c.volume, 5e-10);
  EXPECT_NEAR(st.RunSurface, c.surface, 5e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarbonStock,
    ::testing::Values(
        // With the single-precision 0.492; the double would give 0.0386415896.
        Stock{"Conifer", 2, 0.2, 0.2, 5, 0.0386415907, 0.157079633, 3.14159265},
        Stock{"Deciduous", 1, 0.2, 0.2, 5, 0.0283528738, 0.157079633, 3.14159265},
        Stock{"SpeciesNeverSetIsConifer", 0, 0.2, 0.2, 5, 0.0386415907, 0.157079633, 3.14159265},
        Stock{"NoLength", 2, 0.2, 0.2, 0, 0, 0, 0},
        // A cone tapering to a point: SimLen · π · (D1m/2)² / 3.
        Stock{"Cone", 2, 0.3, 0, 6, 6 * Pi * 0.0225 / 3 * 0.5 * 0.49200001358985901, 6 * Pi * 0.0225 / 3,
              Pi * 0.15 * 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Carbon, AccumulatesExactlyInWrittenOrder) {
  EstimateState st;
  st.DensConifer = 0.492f;
  st.CarbonFrac = 0.5f;
  st.Piece = {2, 0.2, 0.2, 5};
  Carbon(st);
  const double S = ((0.1 * 0.1) + (0.2 * 0.2) / 4) + (0.1 * 0.1);
  EXPECT_EQ(st.RunCarbon, Pi * S * 5 * 0.5 * static_cast<double>(0.492f) / 3);
  EXPECT_EQ(st.RunVolume, Pi * S * 5 / 3);
  EXPECT_EQ(st.RunSurface, Pi * 0.2 * 5);
}

// A piece drawn whole carries its class's stock, worked out ahead; once Pict
// has clipped it, that stock no longer fits and Carbon must work it out afresh.
// The piece is longer than the plot, so every placement is clipped; the stock
// carried is one no clipped piece can have.
TEST(ClassStock, IsLeftOutOnceThePieceIsClipped) {
  EstimateState st;
  st.TransectLen = 100;
  st.DensConifer = 0.492f;
  st.CarbonFrac = 0.5f;
  testing::RecordingWindow window;
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    st.Piece = {2, 0.2, 0.1, 500, 0, 0, 0, 0};
    st.RunCarbon = st.RunVolume = st.RunSurface = 0;
    EstimateState fresh = st;
    RunAhead ahead;
    ahead.PieceWhole = true;
    ahead.WholeStock = {1000, 2000, 3000};
    Uniform u, same;
    u.seed(seed);
    same.seed(seed);
    Pict(st, u, window, ahead, false);
    Pict(fresh, same, window);
    ASSERT_EQ(st.RunCarbon, fresh.RunCarbon) << "seed " << seed;
    ASSERT_EQ(st.RunVolume, fresh.RunVolume) << "seed " << seed;
    ASSERT_EQ(st.RunSurface, fresh.RunSurface) << "seed " << seed;
    ASSERT_LT(st.RunCarbon, 1) << "seed " << seed;
    ASSERT_FALSE(ahead.PieceWhole);
  }
}

}  // namespace
}  // namespace deadwood
