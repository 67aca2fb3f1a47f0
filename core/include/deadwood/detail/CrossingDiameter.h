#pragma once
#include "deadwood/EstimateState.h"

namespace deadwood {

// Model 1's shares of a record that gave its diameter where the transect
// crosses it (Record.Diameter) instead of D1 and D2: the piece is a cylinder
// of that diameter, its length cancelling from the stock, so that summed and
// scaled per hectare the volume is Van Wagner's π²·Σd²/(8·L) and the surface
// Brown's π²·Σd/(2·L) (docs/studies.md). Its pieces only where it gave a length.
void crossingShares(EstimateState& state);

}  // namespace deadwood
