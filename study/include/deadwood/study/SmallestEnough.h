#pragma once
// The fewest plots that reach a precision, where more never do worse.

#include <algorithm>
#include <cstdint>

namespace deadwood::study {

// The smallest n in [2, high] with enough(n), enough growing with n (false
// then true); 0 where even high is not enough. Doubles, then halves the gap.
template <class Enough>
std::uint64_t smallestEnough(std::uint64_t high, const Enough& enough) {
  std::uint64_t low = 2, upper = 2;
  while (upper < high && !enough(upper)) {
    low = upper + 1;
    upper = std::min(high, upper * 2);
  }
  if (!enough(upper)) return 0;
  while (low < upper) {
    const std::uint64_t mid = low + (upper - low) / 2;
    if (enough(mid))
      upper = mid;
    else
      low = mid + 1;
  }
  return upper;
}

}  // namespace deadwood::study
