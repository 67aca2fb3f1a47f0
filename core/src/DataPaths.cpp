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

DataPaths dataPaths(const std::string& dataDir, const std::string& dataFileName) {
  // Nothing is put between the folder and a bare name.
  const std::string data = utf8Path(dataFileName).is_absolute() ? dataFileName : dataDir + dataFileName;
  const std::size_t cut = data.find_last_of(Separators);
  const std::size_t nameAt = cut == std::string::npos ? 0 : cut + 1;
  return {data, data.substr(0, nameAt) + "Carbon_" + data.substr(nameAt)};
}

}  // namespace deadwood
