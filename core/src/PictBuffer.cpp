#include "PieceDirection.h"
#include "PieceDrawing.h"
#include "deadwood/detail/Carbon.h"
#include "deadwood/detail/EdgeGeometry.h"
#include "deadwood/detail/Pict.h"

namespace deadwood {

// Pieces dropped over the plot enlarged by the longest piece on every side,
// so that every piece of the stand that can reach into the plot may be
// dropped; the part inside the plot is counted, its share of the piece's
// length taking that share of the stock (the diameters are kept, as clipping
// keeps them), and it crosses the transect as clipped pieces do. A piece
// that misses the plot counts for nothing but its drop. The draws are those
// of Pict, end 1 spread over the larger square.
void PictBuffer(EstimateState& st, Uniform& random, Window& window, RunAhead& ahead, bool draw) {
  const double L = modelLength(st);
  const float Lf = static_cast<float>(L);
  const double half = L / 2;
  const double b = st.BufferWidth;
  const double side = L + 2 * b;
  SimPiece& p = st.Piece;
  if (draw) {
    drawPlotAndTransect(window, Lf, half);
    // The buffer's outline once a run, at its first piece: drawn with every
    // piece, it would alternate with the plot's and no repeat would be dropped.
    if (st.RunPieces == 1)
      window.drawBox(static_cast<float>(-b), static_cast<float>(-b), static_cast<float>(L + b),
                     static_cast<float>(L + b));
  }

  const float rx = random.next();
  const float ry = random.next();
  const double x1 = static_cast<double>(rx) * side - b;
  const double y1 = static_cast<double>(ry) * side - b;
  const double theta = static_cast<double>(random.next()) * TwoPi;
  const SinCos direction = pieceDirection(theta, random, ahead);
  const PlotSegment whole{x1, y1, x1 + p.SimLen * direction.cos, y1 + p.SimLen * direction.sin};
  // Most drops that reach the plot lie wholly in it or wholly beyond a side.
  const bool wholly = (whole.X1 >= 0) & (whole.X1 <= L) & (whole.Y1 >= 0) & (whole.Y1 <= L) & (whole.X2 >= 0) &
                      (whole.X2 <= L) & (whole.Y2 >= 0) & (whole.Y2 <= L);
  const PlotPart inside = wholly ? PlotPart{true, whole, 0, 1} : insidePlot(whole, L);
  const bool exchange = random.next() > 0.5f;
  if (!inside.inside) {
    p.X1 = whole.X1, p.Y1 = whole.Y1, p.X2 = whole.X2, p.Y2 = whole.Y2;
    return;
  }
  // The sizes stay the whole piece's: an empty draw drops it again whole.
  if (inside.t0 == 0 && inside.t1 == 1)
    Carbon(st, ahead);
  else
    addStock(st, stockOf(st, p.Species, p.D1m, p.D2m, p.SimLen * (inside.t1 - inside.t0)));

  p.X1 = inside.part.X1, p.Y1 = inside.part.Y1, p.X2 = inside.part.X2, p.Y2 = inside.part.Y2;
  if (exchange) {
    std::swap(p.X1, p.X2);
    std::swap(p.Y1, p.Y2);
  }
  if (draw) {
    drawTick(window, p.X1, p.Y1, p.D1m, theta);
    drawSegment(window, p.X1, p.Y1, p.X2, p.Y2);
  }
  if (crossesTransect(p, L)) st.Crossings = st.Crossings + 1;
}

}  // namespace deadwood
