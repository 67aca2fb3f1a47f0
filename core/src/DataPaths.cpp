#include "deadwood/DataPaths.h"

#include "deadwood/Utf8Path.h"

namespace deadwood {
namespace {

#ifdef _WIN32
constexpr const char* Separators = "/\\";
#else
constexpr const char* Separators = "/";
#endif

}  // namespace

PathParts splitPath(const std::string& path) {
  const std::size_t cut = path.find_last_of(Separators);
  const std::size_t nameAt = cut == std::string::npos ? 0 : cut + 1;
  return {path.substr(0, nameAt), path.substr(nameAt)};
}

std::string resultsPath(const std::string& dataPath) {
  const PathParts parts = splitPath(dataPath);
  return parts.folder + "Carbon_" + parts.name;
}

DataPaths dataPaths(const std::string& dataDir, const std::string& dataFileName) {
  // Nothing is put between the folder and a bare name.
  const std::string data = utf8Path(dataFileName).is_absolute() ? dataFileName : dataDir + dataFileName;
  return {data, resultsPath(data)};
}

}  // namespace deadwood
