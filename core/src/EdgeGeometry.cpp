#include "deadwood/detail/EdgeGeometry.h"

#include <algorithm>
#include <cmath>

namespace deadwood {

std::vector<PlotSegment> torusParts(const PlotSegment& s, double L) {
  const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  // Where the segment meets a grid line x = kL or y = kL.
  std::vector<double> cuts{0.0, 1.0};
  auto addCuts = [&](double from, double delta) {
    if (delta == 0) return;
    const double a = std::min(from, from + delta), b = std::max(from, from + delta);
    for (double g = std::floor(a / L) + 1; g * L < b; g += 1) cuts.push_back((g * L - from) / delta);
  };
  addCuts(s.X1, dx);
  addCuts(s.Y1, dy);
  std::sort(cuts.begin(), cuts.end());
  std::vector<PlotSegment> parts;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double t0 = cuts[i], t1 = cuts[i + 1];
    if (!(t1 > t0)) continue;
    // The cell of the grid the part lies in, from its middle.
    const double tm = (t0 + t1) / 2;
    const double shiftX = std::floor((s.X1 + tm * dx) / L) * L;
    const double shiftY = std::floor((s.Y1 + tm * dy) / L) * L;
    auto at = [&](double t, double from, double delta, double shift) {
      const double v = (t == 0 ? from : t == 1 ? from + delta : from + t * delta) - shift;
      return std::clamp(v, 0.0, L);  // a cut end lies on the edge exactly
    };
    parts.push_back({at(t0, s.X1, dx, shiftX), at(t0, s.Y1, dy, shiftY), at(t1, s.X1, dx, shiftX),
                     at(t1, s.Y1, dy, shiftY)});
  }
  // End 2 is X1 + dx, not X2 itself: its own value where it is not cut.
  if (!parts.empty()) {
    PlotSegment& last = parts.back();
    if (s.X2 >= 0 && s.X2 <= L && s.Y2 >= 0 && s.Y2 <= L) last.X2 = s.X2, last.Y2 = s.Y2;
  }
  return parts;
}

PlotPart insidePlot(const PlotSegment& s, double L) {
  // Liang and Barsky's clipping: the segment's parameter range inside each
  // pair of edges, narrowed edge by edge.
  const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
  double t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {  // keeps p·t <= q
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, s.X1) || !edge(dx, L - s.X1) || !edge(-dy, s.Y1) || !edge(dy, L - s.Y1) || !(t1 > t0)) return {};
  auto x = [&](double t) { return std::clamp(t == 0 ? s.X1 : t == 1 ? s.X2 : s.X1 + t * dx, 0.0, L); };
  auto y = [&](double t) { return std::clamp(t == 0 ? s.Y1 : t == 1 ? s.Y2 : s.Y1 + t * dy, 0.0, L); };
  return {true, {x(t0), y(t0), x(t1), y(t1)}, t0, t1};
}

}  // namespace deadwood
