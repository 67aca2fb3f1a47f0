#pragma once
// A seed of its own for each plot of a call, so that model 2's simulation
// errors are independent across the plots of a study: the first plot takes
// the given seed, the k-th after it that seed with bits mixed in from k.

#include <cstdint>

namespace deadwood::cli {

// first ^ fmix32(k × 0x9E3779B9): k 0 gives `first` itself (fmix32(0) is 0),
// and since the product and MurmurHash3's finaliser are both one-to-one on
// 32-bit words, no two places below 2^32 share a seed.
std::uint32_t seedOfPlace(std::uint32_t first, std::uint64_t place);

}  // namespace deadwood::cli
