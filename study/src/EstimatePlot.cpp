#include "deadwood/study/EstimatePlot.h"

#include "deadwood/Failure.h"
#include "deadwood/study/Bootstrap.h"
#include "deadwood/study/Units.h"

namespace deadwood::study {

void plotParameters(const Parameters& call, const FilePlots& plots, std::size_t j, const std::string& shownFile,
                    Parameters& p, bool& lengthRead) {
  const DataFile::Plot& plot = plots.plots.at(j);
  p = call;
  p.warnings.insert(p.warnings.end(), plot.warnings.begin(), plot.warnings.end());
  const std::string label = plots.table ? "участок " + plot.name + ", длина трансекты"
                                        : "Файл данных " + shownFile + ", строка " +
                                              std::to_string(plot.transectLine) + ", длина трансекты";
  lengthRead = false;
  takeTransect(p, plot.transect, label);
  lengthRead = true;
  if (!plot.error.empty()) throw Failure(plot.error);
}

PlotResult estimatePlot(const FilePlots& plots, std::size_t j, const Parameters& parameters, StartSettings settings,
                        Window& window, unsigned replicateJobs) {
  const DataFile::Plot& plot = plots.plots.at(j);
  // The plot's sizes are read in the study's units, whatever front end made the settings.
  settings.units = parameters.units;
  if (plots.table) {
    DataFile::PlotText text = plots.file->plotText(plot);
    settings.dataText = std::move(text.text);
    settings.dataLines = std::move(text.lines);
  }
  settings.coefficientSplit = anyCoefficientSe(parameters);
  // As at the program's start: nothing of an earlier plot carries over.
  EstimateState state;
  PlotResult r = plotResult(Start(state, window, settings), parameters);
  r.plot = plots.table ? plot.name : std::string();
  r.stratum = plot.stratum;
  r.transects = transectResults(plots, j, settings);
  r.transectError = betweenTransects(r.transects, r.results);
  if (parameters.bootstrap > 0 && r.model2Reason.empty()) {
    std::vector<DebrisRecord> records;
    if (settings.dataText || plots.file) {
      DataFile data = settings.dataText ? DataFile(plots.file ? plots.file->path() : std::string(), *settings.dataText,
                                                   settings.dataLines)
                                        : *plots.file;
      data.setUnits(settings.units);  // as Start read them
      records = recordsOf(std::move(data));
    }
    // The replicates' table gives no length: the plot's own, as read, is theirs.
    Parameters own = parameters;
    own.decimalLength = r.length;
    r.bootstrap = bootstrapOf(r.results, bootstrapModel2(records, own, settings, r.seed,
                                                         static_cast<int>(parameters.bootstrap), replicateJobs));
  }
  // Once, after everything of the plot is estimated: what is made of the
  // plots later is then in their units.
  convertFigures(r);
  return r;
}

}  // namespace deadwood::study
