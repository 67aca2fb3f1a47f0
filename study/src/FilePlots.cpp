/*
 * Turns a data file into the list of plots to estimate, which holds at least one entry: the plots
 * of its plot column, else the whole file as one.
 */
#include "deadwood/study/FilePlots.h"

#include "deadwood/DataPaths.h"
#include "deadwood/ParamText.h"

namespace deadwood::study {

FilePlots filePlots(const std::string& dataDir, const std::string& name) {
  FilePlots out;
  try {
    // An empty name or a file that fails to load leaves a single default plot and no file.
    if (!name.empty()) out.file.emplace(dataPaths(dataDir, name).data);
  } catch (const std::exception&) {
    out.file.reset();
  }
  if (!out.file) {
    out.plots.emplace_back();
    return out;
  }
  return filePlots(std::move(*out.file));
}

FilePlots filePlots(DataFile file) {
  FilePlots out;
  out.file.emplace(std::move(file));
  if (out.file->columns() && out.file->columns()->plot) {
    out.plots = out.file->plots();
    out.table = !out.plots.empty();
    if (out.table) return out;
  }
  out.plots = {out.file->wholeFile()};
  return out;
}

void takeTransect(Parameters& p, const std::string& transect, const std::string& label) {
  // An empty transect keeps the length already in p.
  if (transect.empty()) return;
  // Checked by the box's rules; the estimate takes the decimal as read (FieldLength.h).
  p.length = toTransectLength(transect, label);
}

}  // namespace deadwood::study
