#pragma once
#include "deadwood/EstimateState.h"
#include "deadwood/Random.h"
#include "deadwood/detail/RunAhead.h"
#include "deadwood/Window.h"

namespace deadwood {

// Drops the current piece on the plot at a random place and direction,
// clips it, adds its stock, draws it and counts it when it crosses the transect.
void Pict(EstimateState& state, Uniform& random, Window& window);
// The same as the run loop calls it: with what the pieces before worked out
// ahead, and the window's drawsPlot() already asked (once a Start).
void Pict(EstimateState& state, Uniform& random, Window& window, RunAhead& ahead, bool draw);

// The same on a plot whose edge does not cut the piece (Edge.h): wrapped
// as a torus, or inside a buffer of the longest piece. Pict calls them for
// the state's EdgeRule.
void PictTorus(EstimateState& state, Uniform& random, Window& window, RunAhead& ahead, bool draw);
void PictBuffer(EstimateState& state, Uniform& random, Window& window, RunAhead& ahead, bool draw);

// Clips the piece from end 1 to end 2 to the plot [0, L] × [0, L]. D1m is
// scaled when end 1 is cut, as if the piece tapered to nothing at end 2.
void border(EstimateState& state);

// Whether the piece crosses the transect x = L/2; an end lying on it does not count.
bool crossesTransect(const SimPiece& piece, double transectLen);

}  // namespace deadwood
