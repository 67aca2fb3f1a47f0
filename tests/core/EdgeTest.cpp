#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "RecordingWindow.h"
#include "deadwood/detail/Carbon.h"
#include "deadwood/detail/Constants.h"
#include "deadwood/detail/EdgeGeometry.h"
#include "deadwood/detail/Pict.h"

namespace deadwood {
namespace {

struct TorusCrossing {
  const char* name;
  double X1, X2;
  bool crosses;
};
void PrintTo(const TorusCrossing& c, std::ostream* os) { *os << c.name; }

class TorusCrossingTest : public ::testing::TestWithParam<TorusCrossing> {};

TEST_P(TorusCrossingTest, CountsTheTransectAndItsCopies) {
  const TorusCrossing& c = GetParam();
  EXPECT_EQ(crossesTransectOnTorus(c.X1, c.X2, 100), c.crosses);
}

// L = 100: the transect at x = 50 and its copies at -50 and 150.
INSTANTIATE_TEST_SUITE_P(Edge, TorusCrossingTest,
                         ::testing::Values(TorusCrossing{"across_the_transect", 40, 60, true},
                                         TorusCrossing{"across_backwards", 60, 40, true},
                                         TorusCrossing{"ending_on_it", 40, 50, false},
                                         TorusCrossing{"beginning_on_it", 50, 70, false},
                                         TorusCrossing{"short_of_it", 10, 40, false},
                                         TorusCrossing{"over_the_right_edge_to_its_copy", 90, 160, true},
                                         TorusCrossing{"over_the_right_edge_short_of_it", 90, 140, false},
                                         TorusCrossing{"over_the_left_edge_to_its_copy", 10, -60, true},
                                         TorusCrossing{"over_the_left_edge_onto_it", 10, -50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Wrapping {
  const char* name;
  PlotSegment piece;
  std::vector<PlotSegment> parts;
};
void PrintTo(const Wrapping& w, std::ostream* os) { *os << w.name; }

class TorusPartsTest : public ::testing::TestWithParam<Wrapping> {};

TEST_P(TorusPartsTest, WrapsToTheHandComputedSegments) {
  const Wrapping& w = GetParam();
  const std::vector<PlotSegment> parts = torusParts(w.piece, 100);
  ASSERT_EQ(parts.size(), w.parts.size());
  double length = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_NEAR(parts[i].X1, w.parts[i].X1, 1e-12) << "part " << i;
    EXPECT_NEAR(parts[i].Y1, w.parts[i].Y1, 1e-12) << "part " << i;
    EXPECT_NEAR(parts[i].X2, w.parts[i].X2, 1e-12) << "part " << i;
    EXPECT_NEAR(parts[i].Y2, w.parts[i].Y2, 1e-12) << "part " << i;
    length += std::hypot(parts[i].X2 - parts[i].X1, parts[i].Y2 - parts[i].Y1);
  }
  // Nothing of the piece is lost: the parts are as long as the piece.
  EXPECT_NEAR(length, std::hypot(w.piece.X2 - w.piece.X1, w.piece.Y2 - w.piece.Y1), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Edge, TorusPartsTest,
    ::testing::Values(Wrapping{"inside", {10, 10, 20, 20}, {{10, 10, 20, 20}}},
                    Wrapping{"right_edge", {90, 50, 110, 50}, {{90, 50, 100, 50}, {0, 50, 10, 50}}},
                    Wrapping{"left_edge", {5, 20, -5, 20}, {{5, 20, 0, 20}, {100, 20, 95, 20}}},
                    Wrapping{"low_y_edge", {30, 5, 30, -15}, {{30, 5, 30, 0}, {30, 100, 30, 85}}},
                    Wrapping{"high_y_edge", {30, 95, 30, 105}, {{30, 95, 30, 100}, {30, 0, 30, 5}}},
                    Wrapping{"through_the_corner", {95, 95, 105, 105}, {{95, 95, 100, 100}, {0, 0, 5, 5}}},
                    // x = 100 at a share 0.4 (y 98), y = 100 at 0.8 (x 108).
                    Wrapping{"two_edges_one_after_the_other",
                             {92, 96, 112, 101},
                             {{92, 96, 100, 98}, {0, 98, 8, 100}, {8, 0, 12, 1}}},
                    // Longer than the plot: once round and on.
                    Wrapping{"longer_than_the_plot",
                             {50, 10, 250, 10},
                             {{50, 10, 100, 10}, {0, 10, 100, 10}, {0, 10, 50, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Inside {
  const char* name;
  PlotSegment piece;
  bool inside;
  PlotSegment part;
  double t0, t1;
};
void PrintTo(const Inside& c, std::ostream* os) { *os << c.name; }

class InsidePlotTest : public ::testing::TestWithParam<Inside> {};

TEST_P(InsidePlotTest, KeepsThePartInsideTheSquare) {
  const Inside& c = GetParam();
  const PlotPart got = insidePlot(c.piece, 100);
  ASSERT_EQ(got.inside, c.inside);
  if (!c.inside) return;
  EXPECT_NEAR(got.part.X1, c.part.X1, 1e-12);
  EXPECT_NEAR(got.part.Y1, c.part.Y1, 1e-12);
  EXPECT_NEAR(got.part.X2, c.part.X2, 1e-12);
  EXPECT_NEAR(got.part.Y2, c.part.Y2, 1e-12);
  EXPECT_NEAR(got.t0, c.t0, 1e-15);
  EXPECT_NEAR(got.t1, c.t1, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Edge, InsidePlotTest,
    ::testing::Values(Inside{"wholly_inside", {10, 10, 20, 30}, true, {10, 10, 20, 30}, 0, 1},
                    Inside{"end_2_beyond", {90, 50, 110, 50}, true, {90, 50, 100, 50}, 0, 0.5},
                    Inside{"end_1_beyond", {-10, 50, 10, 50}, true, {0, 50, 10, 50}, 0.5, 1},
                    Inside{"both_ends_beyond", {-20, 50, 140, 50}, true, {0, 50, 100, 50}, 0.125, 0.75},
                    Inside{"through_two_edges", {-10, 80, 30, 120}, true, {0, 90, 10, 100}, 0.25, 0.5},
                    Inside{"touching_a_corner_from_beyond", {-10, 90, 20, 120}, false, {}, 0, 0},
                    Inside{"across_a_corner", {-10, 20, 20, -10}, true, {0, 10, 10, 0}, 1.0 / 3, 2.0 / 3},
                    Inside{"wholly_beyond", {-10, -10, -5, -5}, false, {}, 0, 0},
                    Inside{"beyond_past_a_side", {-5, 10, -5, 90}, false, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One conifer cylinder of diameter d and length SimLen dropped on a plot of
// side L under the rule, from the draws of the seed; a buffer as wide as the piece.
EstimateState dropOne(Edge rule, double L, double SimLen, double d, std::uint32_t seed) {
  EstimateState st;
  st.TransectLen = static_cast<std::int16_t>(L);
  st.DensConifer = 0.5f;
  st.CarbonFrac = 0.5f;
  st.EdgeRule = rule;
  st.BufferWidth = rule == Edge::Buffer ? SimLen : 0;
  st.Piece = {2, d, d, SimLen, 0, 0, 0, 0};
  testing::RecordingWindow window;
  Uniform random;
  random.seed(seed);
  RunAhead ahead;
  Pict(st, random, window, ahead, false);
  return st;
}

// The part of a buffer drop inside the plot carries its share of the stock:
// a cylinder of 0.2 m over the part's length, whatever the draws. A drop that
// misses the plot adds nothing and never crosses the transect.
TEST(Edge, ABufferDropCountsThePartInsideThePlot) {
  constexpr double L = 20, SimLen = 10, d = 0.2;
  int cut = 0, missed = 0, whole = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const EstimateState st = dropOne(Edge::Buffer, L, SimLen, d, seed);
    const SimPiece& p = st.Piece;
    const bool onPlot = p.X1 >= 0 && p.X1 <= L && p.Y1 >= 0 && p.Y1 <= L && p.X2 >= 0 && p.X2 <= L && p.Y2 >= 0 &&
                        p.Y2 <= L;
    if (!onPlot) {
      EXPECT_EQ(st.RunVolume, 0) << "seed " << seed;
      EXPECT_EQ(st.Crossings, 0) << "seed " << seed;
      ++missed;
      continue;
    }
    const double inside = std::hypot(p.X2 - p.X1, p.Y2 - p.Y1);
    EXPECT_NEAR(st.RunVolume, Pi * (d / 2) * (d / 2) * inside, 1e-12) << "seed " << seed;
    EXPECT_EQ(st.Piece.SimLen, SimLen) << "the piece stays whole for an empty draw after it";
    (inside < SimLen - 1e-9 ? cut : whole) += 1;
  }
  // A 20 m plot in a 40 m square: all three kinds are met.
  EXPECT_GT(cut, 40);
  EXPECT_GT(missed, 40);
  EXPECT_GT(whole, 10);
}

// On a torus no piece is cut: its whole stock is added wherever it falls.
TEST(Edge, ATorusDropCountsTheWholePiece) {
  constexpr double L = 20, SimLen = 10, d = 0.2;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const EstimateState st = dropOne(Edge::Torus, L, SimLen, d, seed);
    const PieceStock whole = stockOf(st, 2, d, d, SimLen);
    ASSERT_EQ(st.RunVolume, whole.Volume) << "seed " << seed;
    ASSERT_EQ(st.RunCarbon, whole.Carbon) << "seed " << seed;
    ASSERT_EQ(st.Piece.SimLen, SimLen) << "seed " << seed;
  }
}

}  // namespace
}  // namespace deadwood
