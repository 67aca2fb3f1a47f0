#include <gtest/gtest.h>

#include "RecordingWindow.h"
#include "deadwood/Pict.h"
#include "deadwood/SinCos.h"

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

}  // namespace
}  // namespace deadwood
