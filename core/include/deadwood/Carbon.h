#pragma once
#include "deadwood/EstimateState.h"

namespace deadwood {

// Adds the stock of the clipped simulated piece (a truncated cone) to the
// run's carbon, volume and surface.
void Carbon(EstimateState& state);

}  // namespace deadwood
