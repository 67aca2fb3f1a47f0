#include "SummaryOutput.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "JsonOutput.h"
#include "deadwood/study/PlotFigures.h"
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
  if (s.positive) {
    out += ",\"ci_positive\":[";
    appendJsonNumber(out, s.positiveLow);
    out += ',';
    appendJsonNumber(out, s.positiveHigh);
    out += "],\"ci_form\":\"lognormal\"";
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

// What the plan's cv is of, where the design decides it.
std::string planBasis(study::Design design) {
  if (study::isStratified(design)) return "; участки по стратам, коэф. вариации внутри стратов";
  if (study::isRatio(design)) return "; коэф. вариации остатков отношения средних";
  return "";
}

// "21 (A 14, B 7)"; "-" where none can be said.
std::string allocationText(const study::Allocation& a, const std::vector<study::StratumSummary>& strata) {
  if (a.plots == 0) return "-";
  std::string out = std::to_string(a.plots) + " (";
  for (std::size_t h = 0; h < a.byStratum.size(); ++h) {
    if (h > 0) out += ", ";
    out += strata[h].name + " " + std::to_string(a.byStratum[h]);
  }
  return out + ")";
}

std::string planBlock(const study::StudySummary& s, const std::string& separator) {
  const study::StudyPlan& plan = *s.plan;
  const auto number = [&](double v) { return std::isfinite(v) ? formatGeneral(v, separator) : std::string("-"); };
  const auto count = [](std::uint64_t n) { return n == 0 ? std::string("-") : std::to_string(n); };
  std::string out = "План: " + number(plan.level * 100) + "% ДИ среднего не шире ±" + number(plan.halfWidth) + "%" +
                    (s.design == study::Design::SrsFinite ? " (с поправкой на площадь насаждения)" : "") +
                    planBasis(s.design) + "\n";
  const Model models[] = {{"Модель 1", study::Model1Figures, s.model1}, {"Модель 2", study::Model2Figures, s.model2}};
  std::size_t labelColumn = 0;
  for (const Model& m : models)
    for (const study::PlotFigure& f : m.figures) labelColumn = std::max(labelColumn, width(f.label));
  labelColumn += 4;
  for (const Model& m : models) {
    const bool second = m.figures.data() == std::data(study::Model2Figures);
    out += m.caption;
    out += '\n';
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      const study::FigurePlan& p = second ? plan.model2[i] : plan.model1[i];
      out += "  ";
      appendPadded(out, m.figures[i].label, labelColumn - 2);
      out += "коэф. вариации " + number(p.cv) + ", участков: " + count(p.plots);
      if (second) out += ", прогонов на участок: " + count(plan.runs[i]);
      if (study::isStratified(s.design))
        out += ", пропорционально: " + allocationText(p.proportional, s.strata) +
               ", оптимально (Нейман): " + allocationText(p.neyman, s.strata);
      out += '\n';
    }
  }
  return out;
}

// The log-normal intervals given where a symmetric one reaches below zero.
std::string positiveBlock(const study::StudySummary& s, const std::string& separator) {
  std::string lines;
  const auto add = [&](const std::string& head, const std::vector<study::FigureSummary>& m1,
                       const std::vector<study::FigureSummary>& m2) {
    for (const Model& m : {Model{"модель 1", study::Model1Figures, m1}, Model{"модель 2", study::Model2Figures, m2}})
      for (std::size_t i = 0; i < m.figures.size(); ++i)
        if (m.values[i].positive)
          lines += "  " + head + m.caption + ", " + m.figures[i].label + ": от " +
                   formatGeneral(m.values[i].positiveLow, separator) + " до " +
                   formatGeneral(m.values[i].positiveHigh, separator) + "\n";
  };
  add("", s.model1, s.model2);
  for (const study::StratumSummary& h : s.strata) add("страт " + h.name + ", ", h.model1, h.model2);
  if (lines.empty()) return lines;
  return "ДИ ниже нуля: логнормальный ДИ (среднее ÷ c … среднее × c, c = exp(t √ln(1 + (ст. ошибка / среднее)²)))\n" +
         lines;
}

}  // namespace

std::string summaryBlock(const study::StudySummary& s, const std::string& separator) {
  std::vector<TableSection> models;
  for (const Model& m : {Model{"Модель 1", study::Model1Figures, s.model1}, Model{"Модель 2", study::Model2Figures, s.model2}}) {
    TableSection section{m.caption, {}};
    for (std::size_t i = 0; i < m.figures.size(); ++i) section.rows.push_back({m.figures[i].label, &m.values[i]});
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
  if (study::isStratified(s.design)) {
    out += "По стратам: насаждение " + formatGeneral(s.standArea, separator) +
           (s.design == study::Design::StratifiedRatio
                ? " га; участки разной площади: в каждом страте отношение средних, взвешенное по площади участков; "
                  "среднее"
                : " га; среднее") +
           " — взвешенное по площади стратов, ст. ошибка с поправкой каждого страта, ДИ с t при "
           "степенях свободы по Саттертуэйту (углерод, модель 1: " +
           (std::isfinite(s.model1[0].df) ? formatGeneral(s.model1[0].df, separator) : std::string("-")) + ")\n";
    std::vector<TableSection> strata;
    for (const study::StratumSummary& st : s.strata) {
      const std::string head = "Страт " + st.name + ": " + formatGeneral(st.area, separator) + " га, доля площади " +
                               formatGeneral(st.weight, separator) + ", участков " + std::to_string(st.plots) +
                               ", покрыто " + formatGeneral(st.fraction, separator);
      for (const Model& m : {Model{"Модель 1", study::Model1Figures, st.model1}, Model{"Модель 2", study::Model2Figures, st.model2}}) {
        TableSection section{head + ", " + m.caption, {}};
        for (std::size_t i = 0; i < m.figures.size(); ++i) section.rows.push_back({m.figures[i].label, &m.values[i]});
        strata.push_back(std::move(section));
      }
    }
    out += figureTable(strata, separator);
  }

  // Model 2 against model 1, plot by plot.
  TableSection differences{"Модель 2 - модель 1, разность по участкам", {}},
      ratios{"Модель 2 / модель 1, отношение по участкам", {}};
  for (std::size_t i = 0; i < s.comparison.size(); ++i) {
    differences.rows.push_back({study::Model2Figures[i].label, &s.comparison[i].difference});
    ratios.rows.push_back({study::Model2Figures[i].label, &s.comparison[i].ratio});
  }
  if (!s.comparison.empty()) out += figureTable({differences, ratios}, separator);
  out += positiveBlock(s, separator);
  if (s.plan) out += planBlock(s, separator);
  return out;
}

namespace {

// ,"model1":{...},"model2":{...}: each figure's summary, its degrees of freedom where asked.
void appendJsonModels(std::string& out, const std::vector<study::FigureSummary>& model1,
                      const std::vector<study::FigureSummary>& model2, bool withDf) {
  const Model models[] = {{"model1", study::Model1Figures, model1}, {"model2", study::Model2Figures, model2}};
  for (const Model& m : models) {
    out += ",\"";
    out += m.caption;
    out += "\":{";
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      if (i > 0) out += ',';
      out += '"';
      out += m.figures[i].quantity;
      out += "\":";
      appendJsonFigure(out, m.values[i], withDf);
    }
    out += '}';
  }
}

void appendJsonStrata(std::string& out, const std::vector<study::StratumSummary>& strata) {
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
    appendJsonModels(out, st.model1, st.model2, false);
    out += '}';
  }
  out += ']';
}

void appendJsonComparison(std::string& out, const std::vector<study::Comparison>& comparison) {
  out += ",\"model2_vs_model1\":{";
  for (std::size_t i = 0; i < comparison.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, study::Model2Figures[i].quantity);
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

// ,"proportional":{"plots":21,"strata":[{"stratum":"A","plots":14},…]}
void appendJsonAllocation(std::string& out, const char* key, const study::Allocation& a,
                          const std::vector<study::StratumSummary>& strata) {
  out += ",\"";
  out += key;
  out += "\":{\"plots\":";
  appendPlanCount(out, a.plots);
  out += ",\"strata\":[";
  for (std::size_t h = 0; h < a.byStratum.size(); ++h) {
    if (h > 0) out += ',';
    out += "{\"stratum\":";
    appendJsonString(out, strata[h].name);
    out += ",\"plots\":" + std::to_string(a.byStratum[h]) + '}';
  }
  out += "]}";
}

void appendJsonPlan(std::string& out, const study::StudyPlan& plan, const std::vector<study::StratumSummary>& strata) {
  struct PlanModel {
    const char* caption;
    std::span<const study::PlotFigure> figures;
    const std::vector<study::FigurePlan>& plans;
  };
  out += ",\"plan\":{\"half_width\":";
  appendJsonNumber(out, plan.halfWidth);
  out += ",\"level\":";
  appendJsonNumber(out, plan.level * 100);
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
      if (!strata.empty()) {
        appendJsonAllocation(out, "proportional", m.plans[i].proportional, strata);
        appendJsonAllocation(out, "neyman", m.plans[i].neyman, strata);
      }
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
  const bool stratified = study::isStratified(s.design);
  if (study::hasStandArea(s.design) || stratified) {
    out += ",\"stand_area\":";
    appendJsonNumber(out, s.standArea);
  }
  if (study::hasStandArea(s.design)) {
    out += ",\"sampled_fraction\":";
    appendJsonNumber(out, s.fraction);
  }
  appendJsonModels(out, s.model1, s.model2, stratified);
  if (stratified) appendJsonStrata(out, s.strata);
  appendJsonComparison(out, s.comparison);
  if (s.plan) appendJsonPlan(out, *s.plan, s.strata);
  out += "}}";
  return out;
}

namespace {

const char* const FirstSummaryColumns[] = {"plots", "mean", "sd", "se", "ci95_low", "ci95_high"};
// After them: the log-normal interval where the symmetric one reaches below
// zero, and the plan's plots (under strata, each allocation's) and runs.
const char* const PositiveAndPlanColumns[] = {"ci_positive_low", "ci_positive_high", "ci_form",
                                              "plan_plots",      "plan_proportional", "plan_neyman",
                                              "plan_runs"};

std::string headerOf(CsvStyle style, bool latest) {
  std::string out = "figure";
  for (const char* name : FirstSummaryColumns) {
    out += style.separator();
    out += name;
  }
  if (latest)
    for (const char* name : PositiveAndPlanColumns) {
      out += style.separator();
      out += name;
    }
  return out + '\n';
}

// The plan's cells of a figure's row: plots, proportional, neyman (each empty where none), runs.
struct PlanCells {
  std::uint64_t plots = 0, proportional = 0, neyman = 0, runs = 0;
};

void appendCount(std::string& out, std::uint64_t n) {
  if (n > 0) out += std::to_string(n);
}

void appendSummaryRow(std::string& out, const std::string& figure, const study::FigureSummary& f, const PlanCells& plan,
                      CsvStyle style) {
  const char sep = style.separator();
  appendCsvText(out, figure, style);
  out += sep;
  out += std::to_string(f.n);
  for (double v : {f.mean, f.sd, f.se, f.ciLow, f.ciHigh}) {
    out += sep;
    appendCsvNumber(out, v, style);
  }
  out += sep;
  if (f.positive) appendCsvNumber(out, f.positiveLow, style);
  out += sep;
  if (f.positive) appendCsvNumber(out, f.positiveHigh, style);
  out += sep;
  out += f.positive ? "lognormal" : "symmetric";
  for (std::uint64_t n : {plan.plots, plan.proportional, plan.neyman, plan.runs}) {
    out += sep;
    appendCount(out, n);
  }
  out += '\n';
}

}  // namespace

std::string summaryCsvHeader(CsvStyle style) { return headerOf(style, true); }

std::vector<std::string> earlierSummaryCsvHeaders(CsvStyle style) { return {headerOf(style, false)}; }

std::string summaryCsv(const study::StudySummary& s, CsvStyle style) {
  std::string out = summaryCsvHeader(style);
  // The plan of figure i of a model; of a stratum h, its share of each allocation.
  const auto planOf = [&](bool second, std::size_t i, std::optional<std::size_t> h) {
    PlanCells cells;
    if (!s.plan) return cells;
    const study::FigurePlan& p = second ? s.plan->model2[i] : s.plan->model1[i];
    const auto share = [&](const study::Allocation& a) {
      return !h ? a.plots : *h < a.byStratum.size() ? a.byStratum[*h] : 0;
    };
    if (!h) cells.plots = p.plots;
    cells.proportional = share(p.proportional);
    cells.neyman = share(p.neyman);
    if (second && !h) cells.runs = s.plan->runs[i];
    return cells;
  };
  const Model models[] = {{"", study::Model1Figures, s.model1}, {"", study::Model2Figures, s.model2}};
  for (const Model& m : models)
    for (std::size_t i = 0; i < m.figures.size(); ++i)
      appendSummaryRow(out, m.figures[i].column, m.values[i], planOf(&m == &models[1], i, std::nullopt), style);
  // Each stratum's, after the stand's: "model1_carbon@A".
  for (std::size_t h = 0; h < s.strata.size(); ++h) {
    const study::StratumSummary& st = s.strata[h];
    const Model strata[] = {{"", study::Model1Figures, st.model1}, {"", study::Model2Figures, st.model2}};
    for (const Model& m : strata)
      for (std::size_t i = 0; i < m.figures.size(); ++i)
        appendSummaryRow(out, std::string(m.figures[i].column) + "@" + st.name, m.values[i],
                         planOf(&m == &strata[1], i, h), style);
  }
  // Model 2 against model 1, after the figures' rows.
  for (std::size_t i = 0; i < s.comparison.size(); ++i)
    for (const auto& [prefix, f] : {std::pair{"model2_minus_model1_", &s.comparison[i].difference},
                                    std::pair{"model2_over_model1_", &s.comparison[i].ratio}})
      appendSummaryRow(out, std::string(prefix) + study::Model2Figures[i].quantity, *f, {}, style);
  return out;
}

}  // namespace deadwood::cli
