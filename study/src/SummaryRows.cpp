#include "deadwood/study/SummaryRows.h"

#include <limits>
#include <span>

#include "deadwood/study/PlotFigures.h"
#include "deadwood/study/SummaryLevel.h"

namespace deadwood::study {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void addFigures(std::vector<SummaryRow>& rows, const SummaryRow& like, const std::vector<FigureSummary>& model1,
                const std::vector<FigureSummary>& model2, const std::string& suffix) {
  for (const auto& [figures, values] : {std::pair{std::span<const PlotFigure>(Model1Figures), &model1},
                                        std::pair{std::span<const PlotFigure>(Model2Figures), &model2}})
    for (std::size_t i = 0; i < values->size(); ++i) {
      SummaryRow row = like;
      row.figure = figures[i].column + suffix;
      row.values = &(*values)[i];
      row.df = degreesOfFreedom(*row.values);
      rows.push_back(row);
    }
}

}  // namespace

std::vector<SummaryRow> summaryRows(const StudySummary& s) {
  std::vector<SummaryRow> rows;
  SummaryRow stand;
  stand.design = designName(s.design);
  const bool area = hasStandArea(s.design) || s.design == Design::Stratified;
  stand.area = area ? s.standArea : NaN;
  stand.fraction = area ? s.fraction : NaN;
  addFigures(rows, stand, s.model1, s.model2, "");
  for (const StratumSummary& h : s.strata) {
    const SummaryRow stratum{SummaryRow::Kind::Stratum, "", nullptr, designName(Design::SrsFinite), 0, h.area,
                             h.fraction, &h};
    addFigures(rows, stratum, h.model1, h.model2, "@" + h.name);
  }
  for (std::size_t i = 0; i < s.comparison.size(); ++i)
    for (const auto& [prefix, f] : {std::pair{"model2_minus_model1_", &s.comparison[i].difference},
                                    std::pair{"model2_over_model1_", &s.comparison[i].ratio}})
      rows.push_back({SummaryRow::Kind::Comparison, std::string(prefix) + Model2Figures[i].quantity, f,
                      designName(Design::Srs), degreesOfFreedom(*f), NaN, NaN, nullptr});
  return rows;
}

}  // namespace deadwood::study
