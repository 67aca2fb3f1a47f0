#include "TablePlots.h"

#include "deadwood/DataPaths.h"

namespace deadwood::cli {

std::optional<TablePlots> tablePlots(const std::string& dataDir, const std::string& name) {
  std::optional<DataFile> file;
  try {
    if (name.empty()) return std::nullopt;
    file.emplace(dataPaths(dataDir, name).data);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!file->columns() || !file->columns()->plot) return std::nullopt;
  std::vector<DataFile::Plot> plots = file->plots();
  return TablePlots{std::move(*file), std::move(plots)};
}

DataFile::Plot wholeFile(const std::string& dataDir, const std::string& name) {
  std::optional<DataFile> file;
  try {
    if (name.empty()) return {};
    file.emplace(dataPaths(dataDir, name).data);
  } catch (const std::exception&) {
    return {};
  }
  return file->wholeFile();
}

}  // namespace deadwood::cli
