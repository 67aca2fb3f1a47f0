#pragma once
// A seed of its own for each plot of a call, so that model 2's simulation
// errors are independent across the plots of a study: the first plot takes
// the given seed, every other its own, mixed from its place in the call.

#include <cstdint>

namespace deadwood {

// first ^ fmix32(place × 0x9E3779B9), place = file + plot × 2^16 (mod 2^32):
// file 0's plot 0 gives `first` itself (fmix32(0) is 0), a file of one plot
// (or a table's first plot) keeps the seed of its file's place, and since the
// product and MurmurHash3's finaliser are both one-to-one on 32-bit words, no
// two plots of the first 65 536 files and 65 536 plots of each share a seed.
std::uint32_t seedOfPlace(std::uint32_t first, std::uint64_t file, std::uint64_t plot = 0);

}  // namespace deadwood
