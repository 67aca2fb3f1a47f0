#include "deadwood/frontend/DataFileChoice.h"

namespace deadwood::frontend {

void chooseDataFile(const FileChooser& choose, const std::string& dataDir,
                    const std::function<void(const std::string& path)>& take) {
  if (!choose) return;
  const std::optional<std::string> chosen = choose(dataDir);
  if (chosen && !chosen->empty()) take(*chosen);
}

}  // namespace deadwood::frontend
