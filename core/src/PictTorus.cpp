#include <cmath>

#include "PieceDirection.h"
#include "PieceDrawing.h"
#include "deadwood/detail/Carbon.h"
#include "deadwood/detail/EdgeGeometry.h"
#include "deadwood/detail/Pict.h"

namespace deadwood {

// The plot wrapped as a torus: a piece that leaves it at one side goes on
// from the opposite side, so no piece is cut and every piece's whole stock
// is counted, while it crosses the transect (or its copy one plot over) as
// often as a piece of the stand would. The draws are those of Pict.
void PictTorus(EstimateState& st, Uniform& random, Window& window, RunAhead& ahead, bool draw) {
  const double L = modelLength(st);
  const float Lf = static_cast<float>(L);
  const double half = L / 2;
  SimPiece& p = st.Piece;
  if (draw) drawPlotAndTransect(window, Lf, half);

  const double theta = placePiece(p, Lf, random, ahead);
  Carbon(st, ahead);  // never cut: the class's stock while the sizes are its own

  // The crossing does not depend on which end is end 1.
  if (crossesTransectOnTorus(p.X1, p.X2, L)) st.Crossings = st.Crossings + 1;
  // The exchange only moves the tick: without a picture it is a draw taken,
  // and the ends stay as placed.
  const bool exchange = random.next() > 0.5f;
  if (!draw) return;
  if (exchange) {
    std::swap(p.X1, p.X2);
    std::swap(p.Y1, p.Y2);
  }
  // End 1 where it lies on the plot, after the exchange perhaps beyond it.
  drawTick(window, p.X1 - std::floor(p.X1 / L) * L, p.Y1 - std::floor(p.Y1 / L) * L, p.D1m, theta);
  for (const PlotSegment& part : torusParts({p.X1, p.Y1, p.X2, p.Y2}, L))
    drawSegment(window, part.X1, part.Y1, part.X2, part.Y2);
}

}  // namespace deadwood
