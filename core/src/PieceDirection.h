#pragma once
// The direction of a dropped piece and the work the run loop does ahead for
// the next pieces' directions: the same for every edge rule (Edge.h).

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

}  // namespace deadwood
