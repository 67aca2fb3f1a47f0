#include "TablePlots.h"

#include "deadwood/DataFile.h"
#include "deadwood/DataPaths.h"

namespace deadwood::cli {

std::optional<std::vector<TablePlot>> tablePlots(const std::string& dataDir, const std::string& name) {
  std::optional<DataFile> file;
  try {
    if (name.empty()) return std::nullopt;
    file.emplace(dataPaths(dataDir, name).data);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!file->columns() || !file->columns()->plot) return std::nullopt;
  std::vector<TablePlot> out;
  for (const DataFile::Plot& plot : file->plots()) out.push_back({plot.name, file->plotText(plot), plot.transect});
  return out;
}

}  // namespace deadwood::cli
