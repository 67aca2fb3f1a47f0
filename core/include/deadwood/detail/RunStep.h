#pragma once
// One piece of a model-2 run, the body of Start's run loop; the benchmarks
// time this same step. Inline, so the loop and the benchmark compile alike.

#include "deadwood/EstimateState.h"
#include "deadwood/detail/EventPacer.h"
#include "deadwood/detail/Pict.h"
#include "deadwood/Random.h"
#include "deadwood/detail/RunAhead.h"
#include "deadwood/Window.h"

namespace deadwood {

// The window's events when they are due, a draw of the size class, the piece
// of that class shown and dropped by Pict (placed, clipped, its stock added,
// drawn, its crossing counted). An empty draw drops the previous piece again,
// as it was left.
inline void runStep(EstimateState& st, RunAhead& ahead, Uniform& random, Window& window, const WindowUse& use,
                    EventPacer& events) {
  if (events.due()) window.letEventsRun();
  st.RunPieces = st.RunPieces + 1;
  const float r = random.next();
  // The cell's d1 / 100, d2 / 100 and k, formed when the table was built.
  if (const ClassTable::PieceSize* size = st.Classes.PickClassSize(r)) {
    SimPiece& p = st.Piece;
    p.Species = size->Species;
    p.D1m = size->D1m;
    p.D2m = size->D2m;
    p.SimLen = size->SimLen;
    ahead.PieceWhole = size->HasStock;
    ahead.WholeStock = size->Stock;
  }
  if (use.shows) window.showPlot();
  Pict(st, random, window, ahead, use.draws);
}

}  // namespace deadwood
