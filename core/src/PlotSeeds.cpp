#include "deadwood/PlotSeeds.h"

#include <exception>

#include "deadwood/DataFile.h"
#include "deadwood/DataPaths.h"

namespace deadwood {

std::uint32_t seedOfPlace(std::uint32_t first, std::uint64_t place) {
  std::uint32_t h = static_cast<std::uint32_t>(place) * 0x9E3779B9u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return first ^ h;
}

std::uint64_t placesOf(const std::string& dataDir, const std::string& name) {
  try {
    if (name.empty()) return 1;
    const DataFile file(dataPaths(dataDir, name).data);
    if (!file.columns() || !file.columns()->plot) return 1;
    const std::size_t plots = file.plots().size();
    return plots > 0 ? plots : 1;
  } catch (const std::exception&) {
    return 1;  // refused when it is estimated, as a file
  }
}

}  // namespace deadwood
