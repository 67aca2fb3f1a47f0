#pragma once
// The direction of a dropped piece and the work the run loop does ahead for
// the next pieces' directions: the same for every edge rule (Edge.h).

#include "deadwood/EstimateState.h"
#include "deadwood/detail/Constants.h"
#include "deadwood/Random.h"
#include "deadwood/detail/RunAhead.h"
#include "deadwood/detail/SinCos.h"

namespace deadwood {

// The cosine and sine of theta, the piece's direction just drawn.
[[gnu::always_inline]] inline SinCos pieceDirection(double theta, Uniform& random, RunAhead& ahead) {
  // Correctly rounded, so the pieces are the same on every platform. Worked
  // out by the piece before as a rule, so this piece need not wait for it.
  const SinCos direction = theta == ahead.DirectionAhead ? ahead.SinCosAhead : sinCos(theta);
  // Every piece takes five draws (its class, x, y, direction, exchange), so
  // the next piece's direction is the draw five on from this one's. Its
  // cosine and sine do not depend on this piece, and the processor works them
  // out beside it.
  const double next = static_cast<double>(random.peek(4)) * TwoPi;
  ahead.SinCosAhead = next == ahead.StartAhead.x ? sinCos(ahead.StartAhead) : sinCos(next);
  ahead.DirectionAhead = next;
  // The one after (five draws on again) is begun, its argument reduced: no
  // piece then carries a whole sinCos's chain of dependent operations.
  ahead.StartAhead = sinCosStart(static_cast<double>(random.peek(9)) * TwoPi);
  return direction;
}

// End 1 of the piece on the plot from the next two draws (x first), each
// product rounded to single precision so that it always lies inside the
// plot, the direction from the third, and end 2 a whole piece away along it.
// Returns the direction.
[[gnu::always_inline]] inline double placePiece(SimPiece& p, float Lf, Uniform& random, RunAhead& ahead) {
  const float rx = random.next();
  const float ry = random.next();
  p.X1 = rx * Lf;
  p.Y1 = ry * Lf;
  const double theta = static_cast<double>(random.next()) * TwoPi;
  const SinCos direction = pieceDirection(theta, random, ahead);
  p.X2 = p.X1 + p.SimLen * direction.cos;
  p.Y2 = p.Y1 + p.SimLen * direction.sin;
  return theta;
}

}  // namespace deadwood
