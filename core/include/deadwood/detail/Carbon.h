#pragma once
#include "deadwood/EstimateState.h"
#include "deadwood/detail/RunAhead.h"

namespace deadwood {

// Adds the stock of the clipped simulated piece (a truncated cone) to the
// run's carbon, volume and surface.
void Carbon(EstimateState& state);
// The same, taking the class's stock worked out ahead while the piece is whole.
void Carbon(EstimateState& state, const RunAhead& ahead);

// Adds a stock worked out by the caller (a part of a piece) to the run.
void addStock(EstimateState& state, const PieceStock& stock);

// The stock Carbon adds for a piece of these sizes, with the state's coefficients.
PieceStock stockOf(const EstimateState& state, int species, double D1m, double D2m, double SimLen);
// Each class's stock unclipped, for the run loop (RunAhead::WholeStock);
// after the table is built and the coefficients are read.
void setClassStocks(EstimateState& state);

}  // namespace deadwood
