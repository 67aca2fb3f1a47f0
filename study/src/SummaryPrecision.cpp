#include "deadwood/study/SummaryPrecision.h"

#include <cmath>
#include <limits>

#include "deadwood/study/SummaryLevel.h"
#include "deadwood/study/Units.h"

namespace deadwood::study {
namespace {

void atLevel(FigureSummary& f, double level) {
  const LevelInterval i = intervalAt(f.mean, f.se, degreesOfFreedom(f), level);
  f.levelLow = i.low;
  f.levelHigh = i.high;
  f.relativeHalfWidth = 100 * i.half / std::fabs(f.mean);
  if (!std::isfinite(f.relativeHalfWidth)) f.relativeHalfWidth = std::numeric_limits<double>::quiet_NaN();
}

// The figure's mean and se over `area` ha, the intervals with the figure's own t.
FigureTotal totalOf(const FigureSummary& f, double area, double level) {
  FigureTotal t;
  t.value = f.mean * area;
  t.se = f.se * area;
  const double df = degreesOfFreedom(f);
  const LevelInterval at95 = intervalAt(t.value, t.se, df, 0.95), atLevel = intervalAt(t.value, t.se, df, level);
  t.ciLow = at95.low;
  t.ciHigh = at95.high;
  t.levelLow = atLevel.low;
  t.levelHigh = atLevel.high;
  return t;
}

// The totals over `area` ha where it is known.
void addTo(std::vector<FigureSummary>& figures, double level, bool known, double area) {
  for (FigureSummary& f : figures) {
    atLevel(f, level);
    if (known) f.total = totalOf(f, area, level);
  }
}

}  // namespace

void addPrecision(StudySummary& s) {
  const bool known = hasStandArea(s.design) || isStratified(s.design);
  // The areas are in hectares; the figures per acre in US units.
  const Units units = s.parameters.units;
  addTo(s.model1, s.level, known, areaInUnits(s.standArea, units));
  addTo(s.model2, s.level, known, areaInUnits(s.standArea, units));
  for (StratumSummary& h : s.strata) {
    addTo(h.model1, s.level, true, areaInUnits(h.area, units));
    addTo(h.model2, s.level, true, areaInUnits(h.area, units));
  }
  for (Comparison& c : s.comparison) {
    atLevel(c.difference, s.level);
    atLevel(c.ratio, s.level);
  }
}

}  // namespace deadwood::study
