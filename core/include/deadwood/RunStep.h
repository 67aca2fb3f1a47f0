#pragma once
// One piece of a model-2 run, the body of Start's run loop; the benchmarks
// time this same step. Inline, so the loop and the benchmark compile alike.

#include "deadwood/EstimateState.h"
#include "deadwood/Pict.h"
#include "deadwood/Random.h"
#include "deadwood/Window.h"

namespace deadwood {

// The window's events, a draw of the size class, the piece of that class
// shown and dropped by Pict (placed, clipped, its stock added, drawn, its
// crossing counted). An empty draw drops the previous piece again, as it was
// left.
inline void runStep(EstimateState& st, Uniform& random, Window& window) {
  window.letEventsRun();
  st.RunPieces = st.RunPieces + 1;
  const float r = random.next();
  if (const auto cell = st.Classes.PickClass(r)) {
    SimPiece& p = st.Piece;
    p.Species = cell->s;
    p.D1m = static_cast<double>(cell->d1) / 100;
    p.D2m = static_cast<double>(cell->d2) / 100;
    p.SimLen = static_cast<double>(cell->k);
  }
  window.showPlot();
  Pict(st, random, window);
}

}  // namespace deadwood
