#include "deadwood/PlotSeeds.h"

namespace deadwood {

std::uint32_t seedOfPlace(std::uint32_t first, std::uint64_t file, std::uint64_t plot) {
  const std::uint32_t place = static_cast<std::uint32_t>(file) + (static_cast<std::uint32_t>(plot) << 16);
  std::uint32_t h = place * 0x9E3779B9u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return first ^ h;
}

}  // namespace deadwood
