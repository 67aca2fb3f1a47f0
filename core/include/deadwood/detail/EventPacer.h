#pragma once
// When the run loop lets the window's events run: before the first piece of
// every run, then once at least an interval has passed since the last pass.
// A pass with nothing to do costs the time of many pieces, and nobody can
// tell a click or a repaint answered within a millisecond from one answered
// within a piece. The clock itself is dear beside a headless piece, so it is
// read every CheckEvery pieces only: a pass comes late by those few pieces at
// most. bench/README.md has the measurements.

#include <chrono>

namespace deadwood {

class EventPacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = Clock::time_point (*)();
  static constexpr int CheckEvery = 64;

  // An interval of zero (or less) passes before every piece.
  explicit EventPacer(Clock::duration interval, Now now = &Clock::now);

  // The next piece is a run's first.
  void startRun() {
    countdown_ = 1;
    force_ = true;
  }
  // Whether the events run before this piece; called once per piece.
  bool due() { return --countdown_ == 0 && check(); }

 private:
  bool check();

  Clock::duration interval_;
  Now now_;
  int checkEvery_;
  int countdown_ = 1;
  bool force_ = true;
  Clock::time_point last_{};
};

}  // namespace deadwood
