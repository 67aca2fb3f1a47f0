#include "deadwood/detail/EventPacer.h"

namespace deadwood {

EventPacer::EventPacer(Clock::duration interval, Now now)
    : interval_(interval), now_(now), checkEvery_(interval > Clock::duration::zero() ? CheckEvery : 1) {}

bool EventPacer::check() {
  countdown_ = checkEvery_;
  if (checkEvery_ == 1) return true;
  const Clock::time_point t = now_();
  if (!force_ && t - last_ < interval_) return false;
  force_ = false;
  last_ = t;
  return true;
}

}  // namespace deadwood
