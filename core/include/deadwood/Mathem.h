#pragma once
#include "deadwood/EstimateState.h"

namespace deadwood {

// Model 1, the line-intersect estimate: adds the current record's share to
// Carbon1, Pieces1, Volume1 and Surface1. The record's PieceLen must not be 0.
void Mathem(EstimateState& state);

// Model 1's standard errors per hectare, from the squared shares Mathem
// summed: √Σ share² scaled as the figure is.
struct Model1Errors {
  double carbon = 0;   // t C/ha
  double volume = 0;   // m³/ha
  double surface = 0;  // m²/ha
  double pieces = 0;   // pieces/ha (not rounded)
};
Model1Errors model1Errors(const EstimateState& state);

}  // namespace deadwood
