#pragma once
#include <bit>
#include <cstdint>

namespace deadwood {

// The program's π is 3.14159265358979, a little below the double nearest π;
// results depend on it to the last digit.
inline constexpr double Pi = std::bit_cast<double>(std::uint64_t{0x400921FB54442D11});
inline constexpr double TwoPi = std::bit_cast<double>(std::uint64_t{0x401921FB54442D11});
// Model 1 takes π/2 as 1.57.
inline constexpr double HalfPiRough = 1.57;

static_assert(Pi == 3.14159265358979);
static_assert(TwoPi == 6.28318530717958);

}  // namespace deadwood
