#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "deadwood/detail/EventPacer.h"

namespace deadwood {
namespace {

using namespace std::chrono_literals;
using Clock = EventPacer::Clock;

// A clock that moves only when the test says so.
Clock::time_point fakeNow;
Clock::time_point readFakeClock() { return fakeNow; }

struct Step {
  Clock::duration advance;    // the clock moves first
  bool newRun;                // then startRun()
  int pieces;                 // then due() once per piece
  std::vector<int> passes;    // the pieces of this step (from 0) with a pass
};

struct PacerCase {
  std::string name;
  Clock::duration interval;
  std::vector<Step> steps;
};
void PrintTo(const PacerCase& c, std::ostream* os) { *os << c.name; }

class EventPacing : public testing::TestWithParam<PacerCase> {};

TEST_P(EventPacing, PassesAtTheRightPieces) {
  fakeNow = Clock::time_point(100h);
  EventPacer pacer(GetParam().interval, &readFakeClock);
  int stepNumber = 0;
  for (const Step& step : GetParam().steps) {
    fakeNow += step.advance;
    if (step.newRun) pacer.startRun();
    std::vector<int> passes;
    for (int i = 0; i < step.pieces; ++i)
      if (pacer.due()) passes.push_back(i);
    EXPECT_EQ(passes, step.passes) << "step " << stepNumber;
    ++stepNumber;
  }
}

constexpr int Every = EventPacer::CheckEvery;

const PacerCase pacerCases[] = {
    {"FirstPieceOfARunPassesThenNotWhileTheClockStands", 1ms, {{0ms, true, 1000, {0}}}},
    // The clock is looked at every CheckEvery pieces from the run's first.
    {"PassWithinCheckEveryPiecesOnceAMillisecondHasGone",
     1ms,
     {{0ms, true, 5, {0}}, {1ms, false, 100, {Every - 5}}, {0ms, false, 1000, {}}}},
    {"NoPassJustBeforeTheMillisecond",
     1ms,
     {{0ms, true, Every, {0}}, {999us, false, 60 * Every, {}}, {1us, false, Every, {0}}}},
    {"EveryMillisecondOnce",
     1ms,
     {{0ms, true, Every, {0}}, {2ms, false, Every, {0}}, {1ms, false, Every, {0}}, {500us, false, Every, {}}}},
    {"ANewRunPassesAtOnceWhateverTheClock", 1ms, {{0ms, true, 7, {0}}, {0ms, true, 7, {0}}, {0ms, true, 1, {0}}}},
    {"ANewRunRestartsTheClockAndTheCount",
     1ms,
     {{0ms, true, 10, {0}}, {5ms, true, 1, {0}}, {999us, false, Every, {}}, {1us, false, Every, {Every - 1}}}},
    {"ZeroIntervalPassesBeforeEveryPiece", 0ms, {{0ms, true, 4, {0, 1, 2, 3}}, {0ms, true, 2, {0, 1}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EventPacing, testing::ValuesIn(pacerCases),
                         [](const testing::TestParamInfo<PacerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace deadwood
