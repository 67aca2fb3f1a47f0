#include "PlotSeeds.h"

namespace deadwood::cli {

std::uint32_t seedOfPlace(std::uint32_t first, std::uint64_t place) {
  std::uint32_t h = static_cast<std::uint32_t>(place) * 0x9E3779B9u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return first ^ h;
}

}  // namespace deadwood::cli
