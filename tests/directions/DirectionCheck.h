#pragma once
// Compares sinCos with MPFR's correctly rounded sine and cosine over the
// directions Pict draws, θ = r × 2π for r = k / 2^24, and their ticks θ − π/2,
// spread over every core.

#include <cstdint>
#include <string>
#include <vector>

namespace deadwood::testing {

enum class Argument { Direction, Tick };

// The argument that draw k (the generator's 24 bits) gives, as Pict forms it.
double argumentOf(std::uint32_t k, Argument which);

// Every mismatch among the draws first, first + stride, ... below 2^24 and
// among the extra draws, as "k=… θ=0x… sin ours 0x… exact 0x…", at most ten.
std::vector<std::string> mismatches(Argument which, std::uint32_t first, std::uint32_t stride,
                                    const std::vector<std::uint32_t>& extra = {});

}  // namespace deadwood::testing
