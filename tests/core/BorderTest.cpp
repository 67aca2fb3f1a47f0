#include <gtest/gtest.h>

#include <cmath>

#include "deadwood/detail/Constants.h"
#include "deadwood/detail/Pict.h"

namespace deadwood {
namespace {

struct Clip {
  const char* name;
  double x1, y1, x2, y2, simLen;  // as placed
  double cx1, cy1, cx2, cy2, clippedLen, d1Factor;  // after border, D1m as a share of 0.2
};
void PrintTo(const Clip& c, std::ostream* os) { *os << c.name; }

class Border : public ::testing::TestWithParam<Clip> {};

TEST_P(Border, KeepsThePartInsideThePlot) {
  const Clip& c = GetParam();
  EstimateState st;
  st.TransectLen = 100;
  st.Piece = {2, 0.2, 0.1, c.simLen, c.x1, c.y1, c.x2, c.y2};
  border(st);
  const SimPiece& p = st.Piece;
  EXPECT_NEAR(p.X1, c.cx1, 1e-9);
  EXPECT_NEAR(p.Y1, c.cy1, 1e-9);
  EXPECT_NEAR(p.X2, c.cx2, 1e-9);
  EXPECT_NEAR(p.Y2, c.cy2, 1e-9);
  EXPECT_NEAR(p.SimLen, c.clippedLen, 1e-9);
  EXPECT_NEAR(p.D1m, 0.2 * c.d1Factor, 1e-12);
  EXPECT_EQ(p.D2m, 0.1);  // never changed
  EXPECT_TRUE(p.X1 >= 0 && p.X1 <= 100 && p.X2 >= 0 && p.X2 <= 100);
  EXPECT_TRUE(p.Y1 >= 0 && p.Y1 <= 100 && p.Y2 >= 0 && p.Y2 <= 100);
}

const double Diag = std::sqrt(2.0) / 2;

INSTANTIATE_TEST_SUITE_P(
    Cases, Border,
    ::testing::Values(
        Clip{"Inside", 10, 20, 30, 40, 28.28, 10, 20, 30, 40, 28.28, 1},
        Clip{"OnTheEdgesNotCut", 0, 100, 100, 0, 7, 0, 100, 100, 0, 7, 1},
        Clip{"LeftEdge", 10, 10, 10 + 20 * std::cos(Pi), 10 + 20 * std::sin(Pi), 20, 10, 10, 0, 10, 10, 1},
        Clip{"RightEdge", 90, 50, 110, 50, 20, 90, 50, 100, 50, 10, 1},
        // Cut at x = 0 to (0, 102), then along the same line at y = L to (2, 100).
        Clip{"ThroughACorner", 3, 99, 3 - 20 * Diag, 99 + 20 * Diag, 20, 3, 99, 2, 100, std::sqrt(2.0), 1},
        Clip{"TopEdge", 50, 10, 60, -10, 22.36, 50, 10, 55, 0, std::sqrt(125.0), 1},
        // End 1 cut: D1m scaled as if the piece tapered to nothing at end 2.
        Clip{"End1Outside", 110, 50, 90, 50, 20, 100, 50, 90, 50, 10, 0.5},
        Clip{"End1OutsideLeft", -10, 50, 10, 50, 20, 0, 50, 10, 50, 10, 0.5},
        // Cut at y = 0: the line y = 2x − 110 meets it at x = 55.
        Clip{"End1OutsideBelow", 50, -10, 60, 10, 22.36, 55, 0, 60, 10, std::sqrt(125.0), 0.5},
        // Where the slope-intercept form has no value: parallel to the transect,
        Clip{"Vertical", 50, 10, 50, -10, 20, 50, 10, 50, 0, 10, 1},
        Clip{"VerticalEnd1Outside", 50, -10, 50, 10, 20, 50, 0, 50, 10, 10, 0.5},
        // A quarter of the piece outside: D1m keeps three quarters.
        Clip{"VerticalEnd1QuarterOutside", 50, -5, 50, 15, 20, 50, 0, 50, 15, 15, 0.75},
        Clip{"VerticalBottom", 50, 95, 50, 105, 10, 50, 95, 50, 100, 5, 1},
        // and end 1 on x = 0 with a cut at y = 0 needing the slope.
        Clip{"End1OnLeftEdge", 0, 10, 5, -10, 20.62, 0, 10, 2.5, 0, std::sqrt(2.5 * 2.5 + 100), 1}),
    [](const auto& info) { return info.param.name; });

TEST(Border, UsesTheSlopeFormulasBitForBit) {
  EstimateState st;
  st.TransectLen = 100;
  st.Piece = {2, 0.2, 0.2, 20, 3, 99, 3 - 20 * Diag, 99 + 20 * Diag};
  border(st);
  // Stage A: b, a from the placed ends; end 2 to (0, b). Stage B: again from the new ends.
  double x1 = 3, y1 = 99, x2 = 3 - 20 * Diag, y2 = 99 + 20 * Diag;
  double b = (x1 * y2 - y1 * x2) / (x1 - x2);
  x2 = 0;
  y2 = b;
  b = (x1 * y2 - y1 * x2) / (x1 - x2);
  const double a = (y1 - b) / x1;
  y2 = 100;
  x2 = (100 - b) / a;
  EXPECT_EQ(st.Piece.X2, x2);
  EXPECT_EQ(st.Piece.Y2, y2);
  EXPECT_EQ(st.Piece.SimLen, std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)));
}

struct Crossing {
  const char* name;
  double x1, x2;
  bool crosses;
};
void PrintTo(const Crossing& c, std::ostream* os) { *os << c.name; }

class CrossesTransect : public ::testing::TestWithParam<Crossing> {};

TEST_P(CrossesTransect, CountsOnlyAStrictCrossing) {
  SimPiece p{2, 0.1, 0.1, 1, GetParam().x1, 50, GetParam().x2, 50};
  EXPECT_EQ(crossesTransect(p, 100), GetParam().crosses);
  std::swap(p.X1, p.X2);  // exchanging the ends never changes it
  EXPECT_EQ(crossesTransect(p, 100), GetParam().crosses);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossesTransect,
                         ::testing::Values(Crossing{"Across", 40, 60, true}, Crossing{"EndsOnIt", 40, 50, false},
                                           Crossing{"BeginsOnIt", 50, 60, false}, Crossing{"OnOneSide", 10, 40, false},
                                           Crossing{"JustAcross", 49.999, 50.001, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrossesTransect, UsesHalfOfAnOddLength) {
  SimPiece p{2, 0.1, 0.1, 1, 50.2, 10, 50.7, 10};
  EXPECT_TRUE(crossesTransect(p, 101));
}

}  // namespace
}  // namespace deadwood
