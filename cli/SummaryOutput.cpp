#include "SummaryOutput.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "JsonOutput.h"
#include "deadwood/study/PlotFigures.h"
#include "deadwood/study/Units.h"
#include "TerminalText.h"
#include "deadwood/NumberFormat.h"

namespace deadwood::cli {
namespace {

struct Model {
  const char* caption;
  std::span<const study::PlotFigure> figures;
  const std::vector<study::FigureSummary>& values;
};

void appendJsonFigure(std::string& out, const study::FigureSummary& s, bool withDf = false) {
  out += "{\"mean\":";
  appendJsonNumber(out, s.mean);
  out += ",\"sd\":";
  appendJsonNumber(out, s.sd);
  out += ",\"se\":";
  appendJsonNumber(out, s.se);
  out += ",\"ci95\":[";
  appendJsonNumber(out, s.ciLow);
  out += ',';
  appendJsonNumber(out, s.ciHigh);
  out += ']';
  if (withDf) {
    out += ",\"df\":";
    appendJsonNumber(out, s.df);
  }
  out += '}';
}

}  // namespace

namespace {

struct TableRow {
  std::string label;
  const study::FigureSummary* figure;
};

struct TableSection {
  std::string caption;
  std::vector<TableRow> rows;
};

// Sections of rows under one head of captions, each column as wide as its
// widest cell.
std::string figureTable(const std::vector<TableSection>& sections, const std::string& separator) {
  const auto text = [&](double v) { return std::isfinite(v) ? formatGeneral(v, separator) : std::string("-"); };
  const std::vector<std::string> captions{"среднее", "ст. отклонение", "ст. ошибка", "95% ДИ: от", "до"};
  std::size_t labelColumn = 0;
  std::vector<std::size_t> columns;
  for (const std::string& c : captions) columns.push_back(width(c));
  std::vector<std::vector<std::string>> cells;
  for (const TableSection& section : sections)
    for (const TableRow& row : section.rows) {
      labelColumn = std::max(labelColumn, width(row.label));
      const study::FigureSummary& f = *row.figure;
      cells.push_back({text(f.mean), text(f.sd), text(f.se), text(f.ciLow), text(f.ciHigh)});
      for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = std::max(columns[k], width(cells.back()[k]));
    }
  labelColumn += 4;  // two of indent, two of gap

  std::string out;
  out.append(labelColumn, ' ');
  for (std::size_t k = 0; k < captions.size(); ++k) appendPadded(out, captions[k], columns[k] + 3);
  out.erase(out.find_last_not_of(' ') + 1);
  out += '\n';
  std::size_t at = 0;
  for (const TableSection& section : sections) {
    out += section.caption;
    out += '\n';
    for (const TableRow& row : section.rows) {
      out += "  ";
      appendPadded(out, row.label, labelColumn - 2);
      for (std::size_t k = 0; k < columns.size(); ++k) appendPadded(out, cells[at][k], columns[k] + 3);
      out.erase(out.find_last_not_of(' ') + 1);
      out += '\n';
      ++at;
    }
  }
  return out;
}

std::string planBlock(const study::StudySummary& s, const std::string& separator) {
  const study::StudyPlan& plan = *s.plan;
  const auto number = [&](double v) { return std::isfinite(v) ? formatGeneral(v, separator) : std::string("-"); };
  const auto count = [](std::uint64_t n) { return n == 0 ? std::string("-") : std::to_string(n); };
  std::string out = "План: 95% ДИ среднего не шире ±" + number(plan.halfWidth) + "%" +
                    (s.design == study::Design::SrsFinite ? " (с поправкой на площадь насаждения)" : "") + "\n";
  const Model models[] = {{"Модель 1", study::Model1Figures, s.model1}, {"Модель 2", study::Model2Figures, s.model2}};
  std::size_t labelColumn = 0;
  for (const Model& m : models)
    for (const study::PlotFigure& f : m.figures) labelColumn = std::max(labelColumn, width(study::unitLabel(f.label, s.parameters.units)));
  labelColumn += 4;
  for (const Model& m : models) {
    const bool second = m.figures.data() == std::data(study::Model2Figures);
    out += m.caption;
    out += '\n';
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      const study::FigurePlan& p = second ? plan.model2[i] : plan.model1[i];
      out += "  ";
      appendPadded(out, study::unitLabel(m.figures[i].label, s.parameters.units), labelColumn - 2);
      out += "коэф. вариации " + number(p.cv) + ", участков: " + count(p.plots);
      if (second) out += ", прогонов на участок: " + count(plan.runs[i]);
      out += '\n';
    }
  }
  return out;
}

}  // namespace

std::string summaryBlock(const study::StudySummary& s, const std::string& separator) {
  std::vector<TableSection> models;
  for (const Model& m : {Model{"Модель 1", study::Model1Figures, s.model1}, Model{"Модель 2", study::Model2Figures, s.model2}}) {
    TableSection section{m.caption, {}};
    for (std::size_t i = 0; i < m.figures.size(); ++i) section.rows.push_back({study::unitLabel(m.figures[i].label, s.parameters.units), &m.values[i]});
    models.push_back(std::move(section));
  }

  // "из 1 участка", "из 21 участка", but "из 3 участков", "из 11 участков";
  // the files apart where a table holds many plots.
  const bool singular = s.plotsGiven % 10 == 1 && s.plotsGiven % 100 != 11;
  std::string out = "Сводка по участкам: обработано " + std::to_string(s.plots) + " из " +
                    std::to_string(s.plotsGiven) + (singular ? " участка" : " участков");
  if (s.files != s.plotsGiven) out += " (файлов данных: " + std::to_string(s.files) + ")";
  out += "\n";
  out += figureTable(models, separator);
  if (s.design == study::Design::SrsFinite)
    out += "Насаждение " + formatGeneral(s.standArea, separator) + " га, участки покрывают его долю " +
           formatGeneral(s.fraction, separator) + ": ст. ошибки и ДИ с поправкой √(1 - доля)\n";
  if (study::isRatio(s.design)) {
    out += "Участки разной площади: среднее — отношение сумм, взвешенное по площади участков (L²/10000 га)";
    if (s.design == study::Design::RatioFinite)
      out += "; насаждение " + formatGeneral(s.standArea, separator) + " га, участки покрывают его долю " +
             formatGeneral(s.fraction, separator);
    out += "\n";
  }
  if (s.design == study::Design::Stratified) {
    out += "По стратам: насаждение " + formatGeneral(s.standArea, separator) +
           " га; среднее — взвешенное по площади стратов, ст. ошибка с поправкой каждого страта, ДИ с t при "
           "степенях свободы по Саттертуэйту (углерод, модель 1: " +
           (std::isfinite(s.model1[0].df) ? formatGeneral(s.model1[0].df, separator) : std::string("-")) + ")\n";
    std::vector<TableSection> strata;
    for (const study::StratumSummary& st : s.strata) {
      const std::string head = "Страт " + st.name + ": " + formatGeneral(st.area, separator) + " га, доля площади " +
                               formatGeneral(st.weight, separator) + ", участков " + std::to_string(st.plots) +
                               ", покрыто " + formatGeneral(st.fraction, separator);
      for (const Model& m : {Model{"Модель 1", study::Model1Figures, st.model1}, Model{"Модель 2", study::Model2Figures, st.model2}}) {
        TableSection section{head + ", " + m.caption, {}};
        for (std::size_t i = 0; i < m.figures.size(); ++i) section.rows.push_back({study::unitLabel(m.figures[i].label, s.parameters.units), &m.values[i]});
        strata.push_back(std::move(section));
      }
    }
    out += figureTable(strata, separator);
  }

  // Model 2 against model 1, plot by plot.
  TableSection differences{"Модель 2 - модель 1, разность по участкам", {}},
      ratios{"Модель 2 / модель 1, отношение по участкам", {}};
  for (std::size_t i = 0; i < s.comparison.size(); ++i) {
    const std::string label = study::unitLabel(study::Model2Figures[i].label, s.parameters.units);
    differences.rows.push_back({label, &s.comparison[i].difference});
    ratios.rows.push_back({label, &s.comparison[i].ratio});
  }
  if (!s.comparison.empty()) out += figureTable({differences, ratios}, separator);
  if (s.plan) out += planBlock(s, separator);
  return out;
}

namespace {

// ,"model1":{...},"model2":{...}: each figure's summary, its degrees of freedom where asked.
void appendJsonModels(std::string& out, const std::vector<study::FigureSummary>& model1,
                      const std::vector<study::FigureSummary>& model2, bool withDf, Units units) {
  const Model models[] = {{"model1", study::Model1Figures, model1}, {"model2", study::Model2Figures, model2}};
  for (const Model& m : models) {
    out += ",\"";
    out += m.caption;
    out += "\":{";
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      if (i > 0) out += ',';
      out += '"';
      out += study::unitKey(m.figures[i].quantity, units);
      out += "\":";
      appendJsonFigure(out, m.values[i], withDf);
    }
    out += '}';
  }
}

void appendJsonStrata(std::string& out, const std::vector<study::StratumSummary>& strata, Units units) {
  out += ",\"strata\":[";
  for (std::size_t h = 0; h < strata.size(); ++h) {
    const study::StratumSummary& st = strata[h];
    if (h > 0) out += ',';
    out += "{\"stratum\":";
    appendJsonString(out, st.name);
    out += ",\"area\":";
    appendJsonNumber(out, st.area);
    out += ",\"weight\":";
    appendJsonNumber(out, st.weight);
    out += ",\"plots\":" + std::to_string(st.plots);
    out += ",\"sampled_fraction\":";
    appendJsonNumber(out, st.fraction);
    appendJsonModels(out, st.model1, st.model2, false, units);
    out += '}';
  }
  out += ']';
}

void appendJsonComparison(std::string& out, const std::vector<study::Comparison>& comparison, Units units) {
  out += ",\"model2_vs_model1\":{";
  for (std::size_t i = 0; i < comparison.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, study::unitKey(study::Model2Figures[i].quantity, units));
    out += ":{\"difference\":";
    appendJsonFigure(out, comparison[i].difference);
    out += ",\"ratio\":";
    appendJsonFigure(out, comparison[i].ratio);
    out += '}';
  }
  out += '}';
}

// A count of the plan; null where none can be said.
void appendPlanCount(std::string& out, std::uint64_t n) {
  if (n == 0)
    out += "null";
  else
    out += std::to_string(n);
}

void appendJsonPlan(std::string& out, const study::StudyPlan& plan) {
  struct PlanModel {
    const char* caption;
    std::span<const study::PlotFigure> figures;
    const std::vector<study::FigurePlan>& plans;
  };
  out += ",\"plan\":{\"half_width\":";
  appendJsonNumber(out, plan.halfWidth);
  for (const PlanModel& m : {PlanModel{"model1", study::Model1Figures, plan.model1},
                             PlanModel{"model2", study::Model2Figures, plan.model2}}) {
    out += ",\"";
    out += m.caption;
    out += "\":{";
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      if (i > 0) out += ',';
      appendJsonString(out, m.figures[i].quantity);
      out += ":{\"cv\":";
      appendJsonNumber(out, m.plans[i].cv);
      out += ",\"plots\":";
      appendPlanCount(out, m.plans[i].plots);
      out += '}';
    }
    out += '}';
  }
  out += ",\"runs\":{";
  for (std::size_t i = 0; i < plan.runs.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, study::Model2Figures[i].quantity);
    out += ':';
    appendPlanCount(out, plan.runs[i]);
  }
  out += "}}";
}

}  // namespace

std::string summaryJsonLine(const study::StudySummary& s) {
  std::string out = "{\"summary\":{\"version\":";
  appendJsonString(out, DEADWOOD_VERSION);
  out += ",\"parameters\":";
  appendJsonParameters(out, s.parameters);
  out += ",\"files\":" + std::to_string(s.files) + ",\"plots\":" + std::to_string(s.plots) +
         ",\"failed_plots\":" + std::to_string(s.plotsGiven - s.plots);
  out += ",\"design\":";
  appendJsonString(out, study::designName(s.design));
  const bool stratified = s.design == study::Design::Stratified;
  if (study::hasStandArea(s.design) || stratified) {
    out += ",\"stand_area\":";
    appendJsonNumber(out, s.standArea);
  }
  if (study::hasStandArea(s.design)) {
    out += ",\"sampled_fraction\":";
    appendJsonNumber(out, s.fraction);
  }
  appendJsonModels(out, s.model1, s.model2, stratified, s.parameters.units);
  if (stratified) appendJsonStrata(out, s.strata, s.parameters.units);
  appendJsonComparison(out, s.comparison, s.parameters.units);
  if (s.plan) appendJsonPlan(out, *s.plan);
  out += "}}";
  return out;
}

std::string summaryCsvHeader(CsvStyle style) {
  std::string out = "figure";
  for (const char* name : {"plots", "mean", "sd", "se", "ci95_low", "ci95_high"}) {
    out += style.separator();
    out += name;
  }
  return out + '\n';
}

std::string summaryCsv(const study::StudySummary& s, CsvStyle style) {
  const char sep = style.separator();
  std::string out = summaryCsvHeader(style);
  const Model models[] = {{"", study::Model1Figures, s.model1}, {"", study::Model2Figures, s.model2}};
  for (const Model& m : models)
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      const study::FigureSummary& f = m.values[i];
      appendCsvText(out, study::figureColumn(m.figures[i].model, m.figures[i].quantity, s.parameters.units), style);
      out += sep;
      out += std::to_string(f.n);
      for (double v : {f.mean, f.sd, f.se, f.ciLow, f.ciHigh}) {
        out += sep;
        appendCsvNumber(out, v, style);
      }
      out += '\n';
    }
  // Each stratum's, after the stand's: "model1_carbon@A".
  for (const study::StratumSummary& st : s.strata) {
    const Model strata[] = {{"", study::Model1Figures, st.model1}, {"", study::Model2Figures, st.model2}};
    for (const Model& m : strata)
      for (std::size_t i = 0; i < m.figures.size(); ++i) {
        const study::FigureSummary& f = m.values[i];
        appendCsvText(out, study::figureColumn(m.figures[i].model, m.figures[i].quantity, s.parameters.units) + "@" + st.name, style);
        out += sep;
        out += std::to_string(f.n);
        for (double v : {f.mean, f.sd, f.se, f.ciLow, f.ciHigh}) {
          out += sep;
          appendCsvNumber(out, v, style);
        }
        out += '\n';
      }
  }
  // Model 2 against model 1, after the figures' rows.
  for (std::size_t i = 0; i < s.comparison.size(); ++i)
    for (const auto& [prefix, f] : {std::pair{"model2_minus_model1_", &s.comparison[i].difference},
                                    std::pair{"model2_over_model1_", &s.comparison[i].ratio}}) {
      // A difference is in the figure's unit, a ratio in none.
      const Units units = f == &s.comparison[i].difference ? s.parameters.units : Units::Metric;
      appendCsvText(out, std::string(prefix) + study::unitKey(study::Model2Figures[i].quantity, units), style);
      out += sep;
      out += std::to_string(f->n);
      for (double v : {f->mean, f->sd, f->se, f->ciLow, f->ciHigh}) {
        out += sep;
        appendCsvNumber(out, v, style);
      }
      out += '\n';
    }
  return out;
}

}  // namespace deadwood::cli
