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
  for (const DataFile::Plot& plot : file->plots()) out.push_back({plot.name, file->plotText(plot), plot.transect, plot.stratum, plot.stratumLine});
  return out;
}

TablePlot fileStratum(const std::string& dataDir, const std::string& name) {
  std::optional<DataFile> file;
  try {
    if (name.empty()) return {};
    file.emplace(dataPaths(dataDir, name).data);
  } catch (const std::exception&) {
    return {};
  }
  const DataFile::Plot whole = file->wholeFileStratum();
  return TablePlot{"", "", "", whole.stratum, whole.stratumLine};
}

}  // namespace deadwood::cli
