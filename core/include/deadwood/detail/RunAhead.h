#pragma once
// What the run loop keeps from one piece to the next to save work, beside the
// estimate's state: none of it changes a number. One per Start, made afresh,
// so nothing of an earlier Start's coefficients or draws carries over.

#include <limits>

#include "deadwood/detail/ClassTable.h"
#include "deadwood/detail/SinCos.h"

namespace deadwood {

struct RunAhead {
  // True while the piece's sizes are its class's as drawn, not clipped:
  // Carbon then adds WholeStock, worked out once for the class by the same formula.
  bool PieceWhole = false;
  PieceStock WholeStock;
  // The direction Pict expects the next piece to draw, and its cosine and
  // sine, worked out one piece early; used only when the direction drawn is it.
  double DirectionAhead = std::numeric_limits<double>::quiet_NaN();
  SinCos SinCosAhead{};
  // The direction after it reduced, to be finished by the next Pict.
  SinCosStart StartAhead{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, -1};
};

}  // namespace deadwood
