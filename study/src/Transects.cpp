/*
 * Estimates each transect of a plot as though it were a plot by itself, then derives the standard
 * errors of the plot's model 1 figures from how far the transects differ, weighted by horizontal
 * length.
 */
#include "deadwood/study/Transects.h"

#include <cmath>

#include "deadwood/FieldLength.h"
#include "deadwood/ParamText.h"
#include "deadwood/SilentWindow.h"

namespace deadwood::study {

std::vector<TransectResult> transectResults(const FilePlots& plots, std::size_t j, StartSettings settings) {
  std::vector<TransectResult> out;
  const DataFile::Plot& plot = plots.plots.at(j);
  if (!plots.file || plot.transects.empty()) return out;
  // settings is a by-value copy, so this and the data set in the loop do not reach the caller.
  settings.model1Only = true;
  const EstimateParameters* p = settings.parameters ? &*settings.parameters : nullptr;
  // A positive decimalLength wins over transectLength; transects without a length of their own
  // take this value.
  const double given = !p ? 0 : p->decimalLength > 0 ? p->decimalLength : p->transectLength;
  for (const DataFile::Plot::Transect& t : plot.transects) {
    // The copy keeps the plot's other fields and narrows only its rows and transects.
    DataFile::Plot one = plot;
    one.rows = t.rows;
    one.transects = {t};
    DataFile::PlotText text = plots.file->plotText(one);
    settings.dataText = std::move(text.text);
    settings.dataLines = std::move(text.lines);
    EstimateState state;
    SilentWindow window;
    const StartReport report = Start(state, window, settings);
    TransectResult r;
    r.id = t.id;
    // Read by Start already, by the same rules.
    r.length = t.length.empty() ? given : lengthInMetres(toDecimalLength(t.length, t.id), settings.units);
    r.slope = t.slope.empty() ? 0 : toSlope(t.slope, t.id);
    r.horizontal = report.length;
    r.records = report.results.records;
    r.model1 = report.results;
    r.se = report.model1Error;
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<Model1Errors> betweenTransects(const std::vector<TransectResult>& transects, const FinalResults& plot) {
  // With one transect n - 1 would be 0, so there is no error to give.
  if (transects.size() < 2) return std::nullopt;
  const double n = static_cast<double>(transects.size());
  double L = 0;
  for (const TransectResult& t : transects) L = L + t.horizontal;
  const auto se = [&](double FinalResults::*figure) {
    double squares = 0;
    for (const TransectResult& t : transects) {
      // Two transects of length 10 with figures 4 and 6 around a plot figure of 5 give d = -10 and
      // 10, squares = 200, and se = sqrt(2 * 200 / 400) = 1.
      const double d = t.horizontal * (t.model1.*figure - plot.*figure);
      squares = squares + d * d;
    }
    return std::sqrt(((n / (n - 1)) * squares) / (L * L));
  };
  return Model1Errors{se(&FinalResults::carbon1), se(&FinalResults::volume1), se(&FinalResults::surface1),
                      se(&FinalResults::pieces1)};
}

}  // namespace deadwood::study
