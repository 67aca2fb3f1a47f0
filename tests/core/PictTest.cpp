#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "RecordingWindow.h"
#include "deadwood/detail/Pict.h"
#include "deadwood/detail/SinCos.h"

namespace deadwood {
namespace {

// Pict against a second generator seeded alike: end 1 from the first two
// draws (x first), each product rounded to a float; the direction from the
// third times the program's 2π in double; the fourth draw exchanging the ends
// when above 0.5. Pieces that border leaves alone are compared bit for bit.
TEST(Pict, PlacesEnd1DirectionAndExchangeFromTheDrawsInOrder) {
  constexpr double L = 100, SimLen = 10;
  int checked = 0, exchanged = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    EstimateState st;
    st.TransectLen = static_cast<std::int16_t>(L);
    st.Piece = {2, 0.2, 0.1, SimLen, 0, 0, 0, 0};
    testing::RecordingWindow window;
    Uniform used, same;
    used.seed(seed);
    same.seed(seed);
    Pict(st, used, window);

    const float r1 = same.next(), r2 = same.next(), r3 = same.next(), r4 = same.next();
    const double x1 = static_cast<float>(static_cast<double>(r1) * L);
    const double y1 = static_cast<float>(static_cast<double>(r2) * L);
    const SinCos direction = sinCos(static_cast<double>(r3) * 6.28318530717958);
    const double x2 = x1 + SimLen * direction.cos, y2 = y1 + SimLen * direction.sin;
    if (!(x2 >= 0 && x2 <= L && y2 >= 0 && y2 <= L)) continue;  // cut by border

    const bool exchange = r4 > 0.5f;
    const SimPiece& p = st.Piece;
    EXPECT_EQ(p.X1, exchange ? x2 : x1) << "seed " << seed;
    EXPECT_EQ(p.Y1, exchange ? y2 : y1) << "seed " << seed;
    EXPECT_EQ(p.X2, exchange ? x1 : x2) << "seed " << seed;
    EXPECT_EQ(p.Y2, exchange ? y1 : y2) << "seed " << seed;
    EXPECT_EQ(p.SimLen, SimLen) << "seed " << seed;
    ++checked;
    exchanged += exchange;
  }
  // Most pieces stay inside, and both sides of the exchange are seen.
  EXPECT_GT(checked, 200);
  EXPECT_GT(exchanged, 50);
  EXPECT_LT(exchanged, checked - 50);
}

// Pict works out the next piece's direction one piece early and begins the
// one after, from the draws it expects those pieces to take. Whatever happens
// to the stream between two pieces, the pieces after must be those a state
// without that look-ahead gives for the same draws, bit for bit.
struct BetweenPieces {
  const char* name;
  void (*act)(Uniform&);
};
void PrintTo(const BetweenPieces& c, std::ostream* os) { *os << c.name; }

class PictLookAhead : public ::testing::TestWithParam<BetweenPieces> {};

TEST_P(PictLookAhead, GivesThePieceOfTheDrawsTaken) {
  EstimateState st;
  st.TransectLen = 100;
  RunAhead ahead;  // one for every seed: what it holds must never be taken blindly
  testing::RecordingWindow window;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    st.Piece = {2, 0.2, 0.1, 10, 0, 0, 0, 0};
    Uniform u;
    u.seed(seed);
    u.next();  // the first piece's class draw
    Pict(st, u, window, ahead, true);
    GetParam().act(u);
    // The two pieces after: the look-ahead reaches two pieces on.
    for (int piece = 2; piece <= 3; ++piece) {
      EstimateState fresh;
      fresh.TransectLen = st.TransectLen;
      fresh.Piece = st.Piece;
      Uniform same = u;
      Pict(st, u, window, ahead, true);
      Pict(fresh, same, window);
      const SimPiece &a = st.Piece, &b = fresh.Piece;
      ASSERT_EQ(a.X1, b.X1) << "seed " << seed << ", piece " << piece;
      ASSERT_EQ(a.Y1, b.Y1) << "seed " << seed << ", piece " << piece;
      ASSERT_EQ(a.X2, b.X2) << "seed " << seed << ", piece " << piece;
      ASSERT_EQ(a.Y2, b.Y2) << "seed " << seed << ", piece " << piece;
      ASSERT_EQ(a.SimLen, b.SimLen) << "seed " << seed << ", piece " << piece;
      ASSERT_EQ(a.D1m, b.D1m) << "seed " << seed << ", piece " << piece;
      u.next();  // the next piece's class draw
    }
  }
}

const BetweenPieces betweenPieces[] = {
    {"TheClassDrawAsTheRunLoopTakesIt", [](Uniform& u) { u.next(); }},
    {"NoClassDrawSoEveryDrawSlips", [](Uniform&) {}},
    {"ANewSeed", [](Uniform& u) { u.seed(777); }},
};

INSTANTIATE_TEST_SUITE_P(Streams, PictLookAhead, ::testing::ValuesIn(betweenPieces),
                         [](const ::testing::TestParamInfo<BetweenPieces>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deadwood
