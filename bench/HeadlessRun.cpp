#include "HeadlessRun.h"

#include "deadwood/Boxes.h"
#include "deadwood/detail/Carbon.h"
#include "deadwood/ParamText.h"
#include "deadwood/detail/RunStep.h"

namespace deadwood::bench {

HeadlessRun::HeadlessRun(const std::vector<DebrisRecord>& records, std::uint32_t seed) {
  // The boxes' texts when Form1 opens, read as Start reads them.
  const auto single = [](InputBox box) { return toSingle(entry(box).defaultText, box); };
  state.TransectLen = toWhole16(entry(InputBox::Text1).defaultText, InputBox::Text1);
  state.DensConifer = single(InputBox::Text2);
  state.DensDecid = single(InputBox::Text3);
  state.CarbonFrac = single(InputBox::Text8);
  state.RecordCount = static_cast<std::int64_t>(records.size());
  state.Piece.Species = state.Classes.build(records, topClassesOf(records).MaxLen);
  setClassStocks(state);
  random.seed(seed);
}

void HeadlessRun::piece(Window& window, const WindowUse& use) {
  EstimateState& st = state;
  if (st.Crossings >= st.RecordCount) {
    st.Crossings = 0;
    st.RunCarbon = st.RunVolume = st.RunSurface = st.RunPieces = 0;
    events.startRun();
  }
  runStep(st, ahead, random, window, use, events);
}

}  // namespace deadwood::bench
