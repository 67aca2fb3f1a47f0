/*
 * Flattens a study summary into one list of rows: the stand's figures first, then those of each
 * stratum, then the comparisons of the two models. Rows point into the summary instead of copying
 * its figures, so the summary must outlive them and its vectors must not reallocate meanwhile.
 */
#include "deadwood/study/SummaryRows.h"

#include <limits>
#include <optional>
#include <span>

#include "deadwood/study/PlotFigures.h"
#include "deadwood/study/SummaryLevel.h"
#include "deadwood/study/Units.h"

namespace deadwood::study {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The plan of figure i of model 1 or 2: the stand's (no stratum), or of
// stratum h its share of each allocation.
SummaryRow::Plan planOf(const StudySummary& s, bool second, std::size_t i, std::optional<std::size_t> h) {
  SummaryRow::Plan cells;
  if (!s.plan) return cells;
  // Plan entries are matched to figures by position; at() throws if the plan holds fewer than the
  // summary.
  const FigurePlan& p = second ? s.plan->model2.at(i) : s.plan->model1.at(i);
  const auto share = [&](const Allocation& a) -> std::uint64_t {
    if (!h) return a.plots;
    // A stratum beyond the end of the allocation gets 0 plots.
    return *h < a.byStratum.size() ? a.byStratum[*h] : 0;
  };
  if (!h) cells.plots = p.plots;
  cells.proportional = share(p.proportional);
  cells.neyman = share(p.neyman);
  if (second && !h) cells.runs = s.plan->runs.at(i);
  return cells;
}

void addFigures(std::vector<SummaryRow>& rows, const StudySummary& s, const SummaryRow& like,
                const std::vector<FigureSummary>& model1, const std::vector<FigureSummary>& model2,
                const std::string& suffix, std::optional<std::size_t> stratum) {
  // Names and values are paired by index, so each vector must follow the order of its figure table
  // and be no longer than it.
  for (const auto& [figures, values] : {std::pair{std::span<const PlotFigure>(Model1Figures), &model1},
                                        std::pair{std::span<const PlotFigure>(Model2Figures), &model2}})
    for (std::size_t i = 0; i < values->size(); ++i) {
      SummaryRow row = like;
      row.figure = figureColumn(figures[i].model, figures[i].quantity, s.parameters.units) + suffix;
      row.values = &(*values)[i];
      row.df = degreesOfFreedom(*row.values);
      // The address of the vector tells which model this pass is for, and so which half of the
      // plan to read.
      row.plan = planOf(s, values == &model2, i, stratum);
      rows.push_back(row);
    }
}

}  // namespace

std::vector<SummaryRow> summaryRows(const StudySummary& s) {
  std::vector<SummaryRow> rows;
  SummaryRow stand;
  stand.design = designName(s.design);
  const bool area = hasStandArea(s.design) || isStratified(s.design);
  // NaN marks an area and fraction that the design does not have.
  stand.area = area ? s.standArea : NaN;
  stand.fraction = area ? s.fraction : NaN;
  addFigures(rows, s, stand, s.model1, s.model2, "", std::nullopt);
  // A stratum is a sample of its own area: of plots of one size, or a ratio of means.
  const Design own = s.design == Design::StratifiedRatio ? Design::RatioFinite : Design::SrsFinite;
  // h also indexes byStratum in the plan, so both must list the strata in the same order.
  for (std::size_t h = 0; h < s.strata.size(); ++h) {
    const SummaryRow stratum{SummaryRow::Kind::Stratum, "", nullptr, designName(own), 0, s.strata[h].area,
                             s.strata[h].fraction, &s.strata[h], {}};
    addFigures(rows, s, stratum, s.strata[h].model1, s.strata[h].model2, "@" + s.strata[h].name, h);
  }
  for (std::size_t i = 0; i < s.comparison.size(); ++i)
    for (const auto& [prefix, f] : {std::pair{"model2_minus_model1_", &s.comparison[i].difference},
                                    std::pair{"model2_over_model1_", &s.comparison[i].ratio}}) {
      // A difference is in the figure's unit, a ratio in none.
      const Units units = f == &s.comparison[i].difference ? s.parameters.units : Units::Metric;
      // For quantity "volume" in US units the difference is named
      // model2_minus_model1_volume_ft3_per_acre, while the ratio stays model2_over_model1_volume.
      rows.push_back({SummaryRow::Kind::Comparison, std::string(prefix) + unitKey(Model2Figures[i].quantity, units), f,
                      designName(Design::Srs), degreesOfFreedom(*f), NaN, NaN, nullptr, {}});
    }
  return rows;
}

}  // namespace deadwood::study
