#pragma once
// A seed of its own for each plot of a call, so that model 2's simulation
// errors are independent across the plots of a study: the first plot takes
// the given seed, every other its own, mixed from its place in the call.

#include <cstdint>
#include <string>

namespace deadwood {

// first ^ fmix32(place × 0x9E3779B9), place the plot's number in the call,
// from 0, over its files in order: a table's plots a place each, in the
// table's order, any other file one place. So a table's plots get the seeds
// that the same plots as separate files, in that order, get; place 0 gives
// `first` itself (fmix32(0) is 0); and since the product by an odd number and
// MurmurHash3's finaliser are both one-to-one on 32-bit words, no two of the
// first 2^32 places of a call share a seed.
std::uint32_t seedOfPlace(std::uint32_t first, std::uint64_t place);

// The places a data file takes in its call: the plots of a table with a plot
// column; one for any other file, for a table of no rows, and for a file
// that cannot be read or is refused (it is one failure).
std::uint64_t placesOf(const std::string& dataDir, const std::string& name);

}  // namespace deadwood
