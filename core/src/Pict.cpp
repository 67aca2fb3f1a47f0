#include "deadwood/detail/Pict.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "deadwood/detail/Carbon.h"
#include "deadwood/detail/Constants.h"
#include "deadwood/detail/SinCos.h"
#include "PieceDirection.h"
#include "PieceDrawing.h"

namespace deadwood {
namespace {

// a where mask is all zeros, b where it is all ones, bit for bit.
double choose(std::uint64_t mask, double a, double b) {
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & ~mask) | (std::bit_cast<std::uint64_t>(b) & mask));
}

struct Segment {
  double X1, Y1, X2, Y2, D1m, SimLen;
};

double len(const Segment& s) {
  const double dx = s.X1 - s.X2;
  const double dy = s.Y1 - s.Y2;
  return std::sqrt(dx * dx + dy * dy);
}

// Inlined, so that a segment stays in registers through the stages.
[[gnu::always_inline]] inline bool finite(const Segment& s) {
  return std::isfinite(s.X1) && std::isfinite(s.Y1) && std::isfinite(s.X2) && std::isfinite(s.Y2) &&
         std::isfinite(s.D1m) && std::isfinite(s.SimLen);
}

// The line through the ends as y = a·x + b, computed once per stage.
// Returns false where the form has no value.
bool slopeIntercept(const Segment& s, double& a, double& b, bool& aDefined) {
  if (s.X1 == s.X2) return false;
  b = (s.X1 * s.Y2 - s.Y1 * s.X2) / (s.X1 - s.X2);
  aDefined = s.X1 != 0;
  a = aDefined ? (s.Y1 - b) / s.X1 : std::numeric_limits<double>::quiet_NaN();
  return std::isfinite(b);
}

// Cuts at x = 0 and y = 0 by the slope-intercept formulas; false where they fail.
bool lowEdgesBySlope(Segment& s) {
  double a, b;
  bool aDefined;
  if (!slopeIntercept(s, a, b, aDefined)) return false;
  auto xAtZeroY = [&](double& x) {
    if (!aDefined || a == 0 || !std::isfinite(a)) return false;
    x = -b / a;
    return true;
  };
  if (s.X1 < 0) {
    s.D1m = s.X2 * s.D1m / (s.X2 - s.X1);
    s.X1 = 0;
    s.Y1 = b;
    s.SimLen = len(s);
  }
  if (s.X2 < 0) {
    s.X2 = 0;
    s.Y2 = b;
    s.SimLen = len(s);
  }
  if (s.Y1 < 0) {
    s.D1m = s.Y2 * s.D1m / (s.Y2 - s.Y1);
    s.Y1 = 0;
    if (!xAtZeroY(s.X1)) return false;
    s.SimLen = len(s);
  }
  if (s.Y2 < 0) {
    s.Y2 = 0;
    if (!xAtZeroY(s.X2)) return false;
    s.SimLen = len(s);
  }
  return finite(s);
}

// Cuts at x = L and y = L by the slope-intercept formulas; false where they fail.
bool highEdgesBySlope(Segment& s, double L) {
  double a, b;
  bool aDefined;
  if (!slopeIntercept(s, a, b, aDefined)) return false;
  const bool aUsable = aDefined && std::isfinite(a);
  if (s.X1 > L) {
    if (!aUsable) return false;
    s.D1m = (L - s.X2) * s.D1m / (s.X1 - s.X2);
    s.X1 = L;
    s.Y1 = L * a + b;
    s.SimLen = len(s);
  }
  if (s.X2 > L) {
    if (!aUsable) return false;
    s.X2 = L;
    s.Y2 = L * a + b;
    s.SimLen = len(s);
  }
  if (s.Y1 > L) {
    if (!aUsable || a == 0) return false;
    s.D1m = (L - s.Y2) * s.D1m / (s.Y1 - s.Y2);
    s.Y1 = L;
    s.X1 = (L - b) / a;
    s.SimLen = len(s);
  }
  if (s.Y2 > L) {
    if (!aUsable || a == 0) return false;
    s.Y2 = L;
    s.X2 = (L - b) / a;
    s.SimLen = len(s);
  }
  return finite(s);
}

// The same cut in parametric form, for where the slope-intercept form has no
// value: keeps the part of the segment with lo <= x, y (low) or x, y <= hi.
Segment edgesByParameter(Segment s, bool low, double edge) {
  const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  double t0 = 0, t1 = 1;
  auto clip = [&](double start, double delta) {
    const bool outside1 = low ? start < edge : start > edge;
    const bool outside2 = low ? start + delta < edge : start + delta > edge;
    if (!outside1 && !outside2) return;
    if (delta == 0) {
      t0 = 1, t1 = 0;  // wholly outside
      return;
    }
    const double t = (edge - start) / delta;
    if (outside1) t0 = std::max(t0, t);
    if (outside2) t1 = std::min(t1, t);
  };
  clip(s.X1, dx);
  clip(s.Y1, dy);
  if (t0 == 0 && t1 == 1) return s;
  if (t0 > t1) t0 = t1 = std::clamp(t0, 0.0, 1.0);
  auto at = [&](double t, double& x, double& y) {
    x = s.X1 + t * dx;
    y = s.Y1 + t * dy;
    // The cut end lies on the edge exactly.
    x = low ? std::max(x, edge) : std::min(x, edge);
    y = low ? std::max(y, edge) : std::min(y, edge);
  };
  double x1 = s.X1, y1 = s.Y1, x2 = s.X2, y2 = s.Y2;
  if (t0 > 0) at(t0, x1, y1);
  if (t1 < 1) at(t1, x2, y2);
  if (t0 > 0) s.D1m = s.D1m * (1 - t0);  // tapers linearly to nothing at end 2
  s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2;
  s.SimLen = len(s);
  return s;
}

// Whether an end lies outside the plot, so that border would cut: its two
// stages' tests at once, without short cuts (one branch, seldom taken).
bool outsidePlot(const SimPiece& p, double L) {
  return (p.X1 < 0) | (p.X2 < 0) | (p.Y1 < 0) | (p.Y2 < 0) | (p.X1 > L) | (p.X2 > L) | (p.Y1 > L) | (p.Y2 > L);
}

}  // namespace

void border(EstimateState& st) {
  SimPiece& p = st.Piece;
  const double L = modelLength(st);
  Segment s{p.X1, p.Y1, p.X2, p.Y2, p.D1m, p.SimLen};

  if (s.X1 < 0 || s.X2 < 0 || s.Y1 < 0 || s.Y2 < 0) {
    Segment bySlope = s;
    if (lowEdgesBySlope(bySlope))
      s = bySlope;
    else
      s = edgesByParameter(s, true, 0);
  }
  if (s.X1 > L || s.X2 > L || s.Y1 > L || s.Y2 > L) {
    Segment bySlope = s;
    if (highEdgesBySlope(bySlope, L))
      s = bySlope;
    else
      s = edgesByParameter(s, false, L);
  }
  p.X1 = s.X1, p.Y1 = s.Y1, p.X2 = s.X2, p.Y2 = s.Y2, p.D1m = s.D1m, p.SimLen = s.SimLen;
}

void Pict(EstimateState& st, Uniform& random, Window& window) {
  RunAhead nothingAhead;
  Pict(st, random, window, nothingAhead, window.drawsPlot());
}

void Pict(EstimateState& st, Uniform& random, Window& window, RunAhead& ahead, bool draw) {
  if (st.EdgeRule == Edge::Torus) return PictTorus(st, random, window, ahead, draw);
  if (st.EdgeRule == Edge::Buffer) return PictBuffer(st, random, window, ahead, draw);
  const double L = modelLength(st);
  const float Lf = static_cast<float>(L);
  const double half = L / 2;
  SimPiece& p = st.Piece;

  if (draw) drawPlotAndTransect(window, Lf, half);

  const double theta = placePiece(p, Lf, random, ahead);

  // Most pieces lie inside the plot, and border would only look at them.
  if (outsidePlot(p, L)) {
    border(st);
    ahead.PieceWhole = false;  // its class's stock no longer fits it
  }
  Carbon(st, ahead);

  // Only moves the tick to the other end; stock and crossing stay the same.
  // A draw decides it, so the ends are exchanged by bit masks: g++ 12 makes a
  // branch of the plain exchange (std::swap under an if, or ?: on each end),
  // mispredicted every other piece, and a run that draws is measurably slower
  // for it (bench/README.md, the exchange of the ends).
  const std::uint64_t exchange = random.next() > 0.5f ? ~std::uint64_t{0} : 0;
  const double x1 = p.X1, y1 = p.Y1, x2 = p.X2, y2 = p.Y2;
  p.X1 = choose(exchange, x1, x2);
  p.Y1 = choose(exchange, y1, y2);
  p.X2 = choose(exchange, x2, x1);
  p.Y2 = choose(exchange, y2, y1);
  if (draw) {
    drawTick(window, p.X1, p.Y1, p.D1m, theta);
    drawSegment(window, p.X1, p.Y1, p.X2, p.Y2);
  }

  if (crossesTransect(p, L)) st.Crossings = st.Crossings + 1;
}

bool crossesTransect(const SimPiece& p, double transectLen) {
  const double half = transectLen / 2;
  // Whether end 1 lies left of the transect is a coin toss: evaluated
  // without short cuts, the test needs no branch to be mispredicted.
  return ((p.X1 < half) & (p.X2 > half)) | ((p.X1 > half) & (p.X2 < half));
}

}  // namespace deadwood
