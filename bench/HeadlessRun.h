#pragma once
// One run-loop step at a time, without a window: the piece of a headless run
// as a benchmark body. A window's benchmark can compare its own step to it.

#include <cstdint>
#include <vector>

#include "BenchData.h"
#include "deadwood/EstimateState.h"
#include "deadwood/detail/EventPacer.h"
#include "deadwood/Random.h"
#include "deadwood/detail/RunAhead.h"

namespace deadwood::bench {

class HeadlessRun {
 public:
  // A 100 m plot with the default coefficients and the class table of records.
  HeadlessRun(const std::vector<DebrisRecord>& records, std::uint32_t seed);

  // One piece through runStep, the body of Start's run loop: events (before
  // a run's first piece, then at most once a millisecond), the draw,
  // PickClass, show, Pict. A run that reaches its crossings starts the next,
  // as the run loop does.
  // use: the window's answers, asked once as a Start asks them.
  void piece(Window& window, const WindowUse& use);
  void piece(Window& window) { piece(window, WindowUse(window)); }

  EstimateState state;
  RunAhead ahead;
  Uniform random;
  EventPacer events{std::chrono::milliseconds(1)};
};

}  // namespace deadwood::bench
