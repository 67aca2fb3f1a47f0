#include "HeadlessRun.h"

#include "deadwood/Pict.h"

namespace deadwood::bench {

HeadlessRun::HeadlessRun(const std::vector<DebrisRecord>& records, std::uint32_t seed) {
  state.TransectLen = 100;
  state.DensConifer = 0.492f;
  state.DensDecid = 0.361f;
  state.CarbonFrac = 0.5f;
  state.RecordCount = static_cast<std::int64_t>(records.size());
  state.Classes = classTableOf(records);
  state.Piece.Species = records.back().SpeciesCode == "Л" ? 1 : 2;
  random.seed(seed);
}

void HeadlessRun::piece(Window& window) {
  EstimateState& st = state;
  if (st.Crossings >= st.RecordCount) {
    st.Crossings = 0;
    st.RunCarbon = st.RunVolume = st.RunSurface = st.RunPieces = 0;
    events.startRun();
  }
  if (events.due()) window.letEventsRun();
  st.RunPieces = st.RunPieces + 1;
  const float r = random.next();
  if (const ClassTable::PieceSize* size = st.Classes.PickClassSize(r)) {
    st.Piece.Species = size->Species;
    st.Piece.D1m = size->D1m;
    st.Piece.D2m = size->D2m;
    st.Piece.SimLen = size->SimLen;
  }
  window.showPlot();
  Pict(st, random, window);
}

}  // namespace deadwood::bench
