#pragma once
#include <cstdint>
#include <random>

namespace deadwood {

// Uniform single-precision draws in [0, 1): 24 random bits of a 32-bit
// Mersenne Twister, so a seed gives the same draws on every machine and a
// draw is never 1.
class Uniform {
 public:
  void seed(std::uint32_t s) { engine_.seed(s); }
  float next() { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }

 private:
  std::mt19937 engine_;
};

// The seconds since local midnight, with their fraction, as a float; its bit
// pattern is the seed.
std::uint32_t seedFromTimeOfDay();

}  // namespace deadwood
