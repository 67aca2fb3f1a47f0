#include "FileResult.h"

#include <cmath>

namespace deadwood::cli {
namespace {

double sampleDeviation(const std::vector<RunRecord>& runs, double RunRecord::*value) {
  const double n = static_cast<double>(runs.size());
  double sum = 0;
  for (const RunRecord& r : runs) sum += r.*value;
  const double mean = sum / n;
  double squares = 0;
  for (const RunRecord& r : runs) {
    const double d = r.*value - mean;
    squares += d * d;
  }
  return std::sqrt(squares / (n - 1));
}

}  // namespace

FileResult fileResult(const EstimateState& st, StartReport report) {
  FileResult r;
  const double L2 = static_cast<double>(st.TransectLen) * st.TransectLen;
  const double n = st.RunCount;
  r.seed = report.seed;
  r.records = st.RecordCount;
  r.carbon1 = st.Carbon1;
  r.pieces1 = std::floor(st.Pieces1 * (10000 / L2));
  r.carbon2 = st.SumCarbon / n;
  r.volume2 = st.SumVolume / n;
  r.surface2 = st.SumSurface / n;
  r.pieces2 = std::floor(st.SumPieces / n);
  r.runs = std::move(report.runs);
  if (r.runs.size() > 1)
    r.spread = RunSpread{sampleDeviation(r.runs, &RunRecord::carbon), sampleDeviation(r.runs, &RunRecord::volume),
                         sampleDeviation(r.runs, &RunRecord::surface), sampleDeviation(r.runs, &RunRecord::pieces)};
  return r;
}

}  // namespace deadwood::cli
