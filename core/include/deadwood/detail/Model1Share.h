#pragma once
// What every record of model 1 has in common, whether it gave its end
// diameters or its diameter at the crossing: the expansion over the L × L
// plot, the density it takes and how its shares enter the sums.

#include "deadwood/EstimateState.h"

namespace deadwood {

// L × π/2 (the seed's 1.57, or the exact one): divided by a piece's length,
// the pieces of the plot one intersected piece stands for.
double model1Expansion(const EstimateState& state);

// The density of the record: its group's coefficient, or its own row of the
// density table.
float model1Density(const EstimateState& state, const DebrisRecord& record);

// One record's shares of the plot's sums, before its tilt and the SEC.
struct Model1Share {
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};
// Adds the shares to Carbon1, Volume1, Surface1 and Pieces1 and their squares,
// each times 1 / cos of the record's tilt, the stock also times Sec.
void addModel1Share(EstimateState& state, const Model1Share& share);

}  // namespace deadwood
