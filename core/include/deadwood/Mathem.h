#pragma once
#include "deadwood/EstimateState.h"

namespace deadwood {

// Model 1, the line-intersect estimate: adds the current record's share to
// Carbon1, Pieces1, Volume1 and Surface1. The record's PieceLen must not be 0.
void Mathem(EstimateState& state);

}  // namespace deadwood
