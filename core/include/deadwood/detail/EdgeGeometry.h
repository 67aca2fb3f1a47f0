#pragma once
// The geometry of the edge rules other than clipping (Edge.h), apart from
// the run loop so that each rule can be checked against a hand computation.

#include <algorithm>
#include <cmath>
#include <vector>

namespace deadwood {

struct PlotSegment {
  double X1, Y1, X2, Y2;
  friend bool operator==(const PlotSegment&, const PlotSegment&) = default;
};

// On a plot of side L wrapped as a torus, whether the segment (its ends
// unwrapped, end 1 inside the plot) crosses the transect x = L/2 or one of
// its copies x = L/2 + kL. An end lying on one does not count, as on a plot
// that does not wrap.
inline bool crossesTransectOnTorus(double X1, double X2, double L) {
  const double lo = std::min(X1, X2), hi = std::max(X1, X2);
  const double half = L / 2;
  // A piece shorter than the plot, end 1 inside it, can reach the transect
  // or the copies beside it only: tested at once, without a branch to be
  // mispredicted (a coin toss for most pieces).
  if (hi - lo < L)
    return ((lo < half) & (hi > half)) | ((lo < half - L) & (hi > half - L)) | ((lo < half + L) & (hi > half + L));
  // The first copy of the transect strictly right of lo: k·L is exact for a
  // whole-metre L and the few k a piece can reach.
  const double k = std::floor((lo - half) / L) + 1;
  const double line = half + k * L;
  return line > lo && line < hi;
}

// The parts of the unwrapped segment inside the plot [0, L] × [0, L], each
// moved back by whole multiples of L, in order from end 1: what a wrapped
// piece looks like on the plot.
std::vector<PlotSegment> torusParts(const PlotSegment& piece, double L);

// The part of the segment inside [0, L] × [0, L]; none when it misses the
// plot (touching a corner or an edge from outside counts as missing).
struct PlotPart {
  bool inside = false;
  PlotSegment part{};
  double t0 = 0, t1 = 0;  // the part's ends as shares of the segment from end 1
};
PlotPart insidePlot(const PlotSegment& piece, double L);

}  // namespace deadwood
