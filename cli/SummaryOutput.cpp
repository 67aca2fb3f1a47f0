#include "SummaryOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "CoefficientOutput.h"
#include "JsonOutput.h"
#include "deadwood/study/PlotFigures.h"
#include "deadwood/study/SummaryLevel.h"
#include "deadwood/study/SummaryRows.h"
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


// The figure over its area: value, se and the intervals.
void appendJsonTotal(std::string& out, const study::FigureTotal& t) {
  out += ",\"total\":{\"value\":";
  appendJsonNumber(out, t.value);
  out += ",\"se\":";
  appendJsonNumber(out, t.se);
  appendJsonPair(out, "ci95", t.ciLow, t.ciHigh);
  appendJsonPair(out, "ci", t.levelLow, t.levelHigh);
  out += '}';
}

void appendJsonFigure(std::string& out, const study::FigureSummary& s) {
  out += "{\"mean\":";
  appendJsonNumber(out, s.mean);
  out += ",\"sd\":";
  appendJsonNumber(out, s.sd);
  out += ",\"se\":";
  appendJsonNumber(out, s.se);
  appendJsonPair(out, "ci95", s.ciLow, s.ciHigh);
  out += ",\"df\":";
  appendJsonNumber(out, study::degreesOfFreedom(s));
  appendJsonPair(out, "ci", s.levelLow, s.levelHigh);
  out += ",\"relative_half_width\":";
  appendJsonNumber(out, s.relativeHalfWidth);
  if (s.deff) {
    out += ",\"deff\":";
    appendJsonNumber(out, *s.deff);
  }
  if (s.total) appendJsonTotal(out, *s.total);
  if (s.positive) {
    appendJsonPair(out, "ci_positive", s.positiveLow, s.positiveHigh);
    out += ",\"ci_form\":\"lognormal\"";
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

struct CellRow {
  std::string label;
  std::vector<std::string> cells;
};

struct CellSection {
  std::string caption;
  std::vector<CellRow> rows;
};

// Sections of rows under one head of captions, each column as wide as its
// widest cell.
std::string cellTable(const std::vector<std::string>& captions, const std::vector<CellSection>& sections) {
  std::size_t labelColumn = 0;
  std::vector<std::size_t> columns;
  for (const std::string& c : captions) columns.push_back(width(c));
  for (const CellSection& section : sections)
    for (const CellRow& row : section.rows) {
      labelColumn = std::max(labelColumn, width(row.label));
      for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = std::max(columns[k], width(row.cells[k]));
    }
  labelColumn += 4;  // two of indent, two of gap

  std::string out;
  out.append(labelColumn, ' ');
  for (std::size_t k = 0; k < captions.size(); ++k) appendPadded(out, captions[k], columns[k] + 3);
  out.erase(out.find_last_not_of(' ') + 1);
  out += '\n';
  for (const CellSection& section : sections) {
    out += section.caption;
    out += '\n';
    for (const CellRow& row : section.rows) {
      out += "  ";
      appendPadded(out, row.label, labelColumn - 2);
      for (std::size_t k = 0; k < columns.size(); ++k) appendPadded(out, row.cells[k], columns[k] + 3);
      out.erase(out.find_last_not_of(' ') + 1);
      out += '\n';
    }
  }
  return out;
}

std::string numberText(double v, const std::string& separator) {
  return std::isfinite(v) ? formatGeneral(v, separator) : std::string("-");
}

// "90% ДИ: от": the caption of an interval at `level`.
std::string levelCaption(double level) { return std::to_string(study::levelPercent(level)) + "% ДИ: от"; }

// The figures' tables; at a level other than 95 % with that interval and its
// half-width in % of the mean after the 95 % one.
std::string figureTable(const std::vector<TableSection>& sections, const std::string& separator, double level) {
  const auto text = [&](double v) { return numberText(v, separator); };
  const bool other = study::levelPercent(level) != 95;
  std::vector<std::string> captions{"среднее", "ст. отклонение", "ст. ошибка", "95% ДИ: от", "до"};
  if (other) captions.insert(captions.end(), {levelCaption(level), "до", "±, % среднего"});
  std::vector<CellSection> cells;
  for (const TableSection& section : sections) {
    CellSection c{section.caption, {}};
    for (const TableRow& row : section.rows) {
      const study::FigureSummary& f = *row.figure;
      std::vector<std::string> values{text(f.mean), text(f.sd), text(f.se), text(f.ciLow), text(f.ciHigh)};
      if (other) values.insert(values.end(), {text(f.levelLow), text(f.levelHigh), text(f.relativeHalfWidth)});
      c.rows.push_back({row.label, std::move(values)});
    }
    cells.push_back(std::move(c));
  }
  return cellTable(captions, cells);
}

// "Углерод (тС)" of "Углерод (тС/га)": a figure's label over an area.
std::string totalLabel(const char* label, Units units) {
  std::string out = study::unitLabel(label, units);
  for (const std::string_view per : {"/га", "/акр"})
    if (const auto at = out.find(per); at != std::string::npos) out.erase(at, per.size());
  return out;
}

// The totals over the stand's area and each stratum's: value, se, the 95 %
// interval (and the level's), and the half-width in % at the summary's level.
std::string totalsBlock(const study::StudySummary& s, const std::string& separator) {
  const auto text = [&](double v) { return numberText(v, separator); };
  const bool other = study::levelPercent(s.level) != 95;
  std::vector<std::string> captions{"итого", "ст. ошибка", "95% ДИ: от", "до"};
  if (other) captions.insert(captions.end(), {levelCaption(s.level), "до"});
  captions.push_back("±, % (" + std::to_string(study::levelPercent(s.level)) + "% ДИ)");
  std::vector<CellSection> sections;
  const auto add = [&](const std::string& head, const std::vector<study::FigureSummary>& model1,
                       const std::vector<study::FigureSummary>& model2) {
    for (const Model& m : {Model{"модель 1", study::Model1Figures, model1}, Model{"модель 2", study::Model2Figures, model2}}) {
      CellSection section{head + ", " + m.caption, {}};
      for (std::size_t i = 0; i < m.figures.size(); ++i) {
        const study::FigureSummary& f = m.values[i];
        if (!f.total) continue;
        const study::FigureTotal& t = *f.total;
        std::vector<std::string> values{text(t.value), text(t.se), text(t.ciLow), text(t.ciHigh)};
        if (other) values.insert(values.end(), {text(t.levelLow), text(t.levelHigh)});
        values.push_back(text(f.relativeHalfWidth));
        section.rows.push_back({totalLabel(m.figures[i].label, s.parameters.units), std::move(values)});
      }
      if (!section.rows.empty()) sections.push_back(std::move(section));  // a model of no totals (not run)
    }
  };
  add("Насаждение, " + formatGeneral(s.standArea, separator) + " га", s.model1, s.model2);
  for (const study::StratumSummary& st : s.strata)
    add("Страт " + st.name + ", " + formatGeneral(st.area, separator) + " га", st.model1, st.model2);
  std::string out = s.parameters.units == Units::Us ? "Итого на площадь (кор. т С, фут3, фут2, фрагментов):\n"
                                                    : "Итого на площадь (т С, м3, м2, фрагментов):\n";
  out += cellTable(captions, sections);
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
  if (s.model2Plots != s.plots)
    out += "Модель 2 — по " + std::to_string(s.model2Plots) + " участкам из " + std::to_string(s.plots) +
           ": на остальных она неприменима\n";
  out += figureTable(models, separator, s.level);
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
        for (std::size_t i = 0; i < m.figures.size(); ++i) section.rows.push_back({study::unitLabel(m.figures[i].label, s.parameters.units), &m.values[i]});
        strata.push_back(std::move(section));
      }
    }
    out += figureTable(strata, separator, s.level);
  }

  // Model 2 against model 1, plot by plot.
  TableSection differences{"Модель 2 - модель 1, разность по участкам", {}},
      ratios{"Модель 2 / модель 1, отношение по участкам", {}};
  for (std::size_t i = 0; i < s.comparison.size(); ++i) {
    const std::string label = study::unitLabel(study::Model2Figures[i].label, s.parameters.units);
    differences.rows.push_back({label, &s.comparison[i].difference});
    ratios.rows.push_back({label, &s.comparison[i].ratio});
  }
  if (study::hasStandArea(s.design) || study::isStratified(s.design)) out += totalsBlock(s, separator);
  if (!s.comparison.empty()) out += figureTable({differences, ratios}, separator, s.level);
  out += positiveBlock(s, separator);
  out += summaryCoefficientText(s, separator);
  if (s.plan) out += planBlock(s, separator);
  return out;
}

namespace {

// ,"model1":{...},"model2":{...}: each figure's summary.
void appendJsonModels(std::string& out, const std::vector<study::FigureSummary>& model1,
                      const std::vector<study::FigureSummary>& model2, Units units) {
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
      appendJsonFigure(out, m.values[i]);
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
    appendJsonModels(out, st.model1, st.model2, units);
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
  // Only where model 2 did not run on every plot.
  if (s.model2Plots != s.plots) out += ",\"model2_plots\":" + std::to_string(s.model2Plots);
  out += ",\"design\":";
  appendJsonString(out, study::designName(s.design));
  const bool stratified = study::isStratified(s.design);
  if (study::hasStandArea(s.design) || stratified) {
    out += ",\"stand_area\":";
    appendJsonNumber(out, s.standArea);
    out += ",\"sampled_fraction\":";
    appendJsonNumber(out, s.fraction);
  }
  out += ",\"level\":" + std::to_string(study::levelPercent(s.level));
  appendJsonModels(out, s.model1, s.model2, s.parameters.units);
  if (stratified) appendJsonStrata(out, s.strata, s.parameters.units);
  appendJsonComparison(out, s.comparison, s.parameters.units);
  if (s.plan) appendJsonPlan(out, *s.plan, s.strata);
  appendJsonSummaryCoefficients(out, s);
  out += "}}";
  return out;
}

namespace {

constexpr const char* EarlierSummaryColumns[] = {"plots", "mean", "sd", "se", "ci95_low", "ci95_high"};
// After them, what it takes to reproduce each interval and the totals, then
// the log-normal interval where the symmetric one reaches below zero, and the
// plan's plots (under strata, each allocation's) and runs.
constexpr const char* LatestColumns[] = {"design",          "level",            "df",
                                         "stand_area",      "sampled_fraction", "ci_low",
                                         "ci_high",         "relative_half_width", "total",
                                         "total_se",        "total_ci_low",     "total_ci_high",
                                         "deff",            "ci_positive_low",  "ci_positive_high",
                                         "ci_form",         "plan_plots",       "plan_proportional",
                                         "plan_neyman",     "plan_runs"};

std::string headerOf(CsvStyle style, bool latest) {
  std::string out = "figure";
  for (const char* name : EarlierSummaryColumns) {
    out += style.separator();
    out += name;
  }
  if (latest)
    for (const char* name : LatestColumns) {
      out += style.separator();
      out += name;
    }
  return out + '\n';
}

void appendCount(std::string& out, std::uint64_t n) {
  if (n > 0) out += std::to_string(n);
}

}  // namespace

std::string summaryCsvHeader(CsvStyle style) { return headerOf(style, true); }

std::vector<std::string> earlierSummaryCsvHeaders(CsvStyle style) { return {headerOf(style, false)}; }

std::string summaryCsv(const study::StudySummary& s, CsvStyle style) {
  const char sep = style.separator();
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  std::string out = summaryCsvHeader(style);
  for (const study::SummaryRow& row : study::summaryRows(s)) {
    const study::FigureSummary& f = *row.values;
    appendCsvText(out, row.figure, style);
    out += sep;
    out += std::to_string(f.n);
    for (double v : {f.mean, f.sd, f.se, f.ciLow, f.ciHigh}) {
      out += sep;
      appendCsvNumber(out, v, style);
    }
    out += sep;
    appendCsvText(out, row.design, style);
    out += sep;
    out += std::to_string(study::levelPercent(s.level));
    const study::FigureTotal none{NaN, NaN, NaN, NaN, NaN, NaN};
    const study::FigureTotal& t = f.total ? *f.total : none;
    for (double v : {row.df, row.area, row.fraction, f.levelLow, f.levelHigh, f.relativeHalfWidth, t.value, t.se,
                     t.levelLow, t.levelHigh, f.deff ? *f.deff : NaN}) {
      out += sep;
      appendCsvNumber(out, v, style);
    }
    out += sep;
    if (f.positive) appendCsvNumber(out, f.positiveLow, style);
    out += sep;
    if (f.positive) appendCsvNumber(out, f.positiveHigh, style);
    out += sep;
    out += f.positive ? "lognormal" : "symmetric";
    for (std::uint64_t n : {row.plan.plots, row.plan.proportional, row.plan.neyman, row.plan.runs}) {
      out += sep;
      appendCount(out, n);
    }
    out += '\n';
  }
  out += summaryCoefficientCsv(s, style);
  return out;
}

}  // namespace deadwood::cli
