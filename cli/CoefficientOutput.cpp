#include "CoefficientOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "JsonOutput.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/study/SummaryLevel.h"
#include "deadwood/study/SummaryRows.h"
#include "deadwood/study/Units.h"

namespace deadwood::cli {
namespace {

const char* const Models[] = {"model1", "model2"};

const study::CombinedError& errorOf(const study::StudyCoefficientErrors& e, int model) {
  return model == 0 ? e.carbon1 : e.carbon2;
}

const study::FigureSummary& carbonOf(const study::StudySummary& s, int model) {
  return model == 0 ? s.model1.at(0) : s.model2.at(0);
}

}  // namespace

void appendJsonCoefficientSe(std::string& out, const Parameters& p) {
  if (!study::anyCoefficientSe(p)) return;
  out += ",\"conifer_se\":";
  appendJsonNumber(out, p.coniferSe);
  out += ",\"deciduous_se\":";
  appendJsonNumber(out, p.deciduousSe);
  out += ",\"carbon_fraction_se\":";
  appendJsonNumber(out, p.carbonFractionSe);
}

void appendJsonPlotCoefficients(std::string& out, const study::PlotResult& r, bool model2) {
  if (!r.coefficientErrors) return;
  out += ",\"se_coefficients\":{";
  appendJsonString(out, study::unitKey("carbon", r.parameters.units));
  out += ':';
  appendJsonNumber(out, model2 ? r.coefficientErrors->carbon2 : r.coefficientErrors->carbon1);
  out += '}';
}

void appendJsonSummaryCoefficients(std::string& out, const study::StudySummary& s) {
  if (!s.coefficientErrors) return;
  out += ",\"coefficient_errors\":{";
  for (int m = 0; m < 2; ++m) {
    const study::CombinedError& e = errorOf(*s.coefficientErrors, m);
    if (m > 0) out += ',';
    out += '"';
    out += Models[m];
    out += "\":{";
    appendJsonString(out, study::unitKey("carbon", s.parameters.units));
    out += ":{\"mean\":";
    appendJsonNumber(out, carbonOf(s, m).mean);
    out += ",\"se_sampling\":";
    appendJsonNumber(out, e.sampling);
    out += ",\"se_coefficients\":";
    appendJsonNumber(out, e.coefficients);
    out += ",\"se_total\":";
    appendJsonNumber(out, e.total);
    out += ",\"df_total\":";
    // Infinite: the normal quantile.
    if (std::isfinite(e.df))
      appendJsonNumber(out, e.df);
    else
      out += "null";
    appendJsonPair(out, "ci95_total", e.ciLow, e.ciHigh);
    // At the summary's level, as each figure's "ci".
    appendJsonPair(out, "ci_total", e.levelLow, e.levelHigh);
    out += ",\"relative_half_width_total\":";
    appendJsonNumber(out, e.relativeHalfWidth);
    out += "}}";
  }
  out += '}';
}

std::string plotCoefficientText(const study::PlotResult& r, const std::string& separator) {
  if (!r.coefficientErrors) return {};
  std::string out = "  Ст. ошибка углерода от погрешности коэффициентов (";
  out += study::unitLabel("тС/га", r.parameters.units);
  out += "): модель 1 ";
  // Model 2's is not a number where model 2 did not run.
  const auto text = [&](double v) { return std::isfinite(v) ? formatGeneral(v, separator) : std::string("-"); };
  out += text(r.coefficientErrors->carbon1);
  out += ", модель 2 ";
  out += text(r.coefficientErrors->carbon2);
  out += '\n';
  return out;
}

std::string summaryCoefficientText(const study::StudySummary& s, const std::string& separator) {
  if (!s.coefficientErrors) return {};
  const auto text = [&](double v) { return std::isfinite(v) ? formatGeneral(v, separator) : std::string("-"); };
  std::string out = "Погрешность коэффициентов (систематическая, общая для всех участков), углерод (";
  out += study::unitLabel("тС/га", s.parameters.units);
  out += "):\n";
  for (int m = 0; m < 2; ++m) {
    const study::CombinedError& e = errorOf(*s.coefficientErrors, m);
    out += m == 0 ? "  модель 1: " : "  модель 2: ";
    out += "ст. ошибка выборки " + text(e.sampling) + ", коэффициентов " + text(e.coefficients) + ", общая " +
           text(e.total) + "; 95% ДИ по общей: от " + text(e.ciLow) + " до " + text(e.ciHigh) + " (" +
           (std::isfinite(e.df) ? "t, степеней свободы " + text(e.df) : std::string("нормальное")) + ")\n";
  }
  return out;
}

std::string summaryCoefficientCsv(const study::StudySummary& s, CsvStyle style) {
  if (!s.coefficientErrors) return {};
  const char sep = style.separator();
  constexpr double None = std::numeric_limits<double>::quiet_NaN();
  const std::vector<study::SummaryRow> rows = study::summaryRows(s);
  std::string out;
  for (int m = 0; m < 2; ++m) {
    const study::CombinedError& e = errorOf(*s.coefficientErrors, m);
    const study::FigureSummary& f = carbonOf(s, m);
    const std::string figure = study::figureColumn(Models[m], "carbon", s.parameters.units);
    // The stand's row of the figure: the design and area the error is of.
    const auto stand = std::find_if(rows.begin(), rows.end(), [&](const study::SummaryRow& r) { return r.figure == figure; });
    struct Part {
      const char* suffix;
      double se, low, high, df, levelLow, levelHigh, halfWidth;
    };
    for (const Part& part : {Part{"_coefficients", e.coefficients, None, None, None, None, None, None},
                             Part{"_total", e.total, e.ciLow, e.ciHigh, e.df, e.levelLow, e.levelHigh, e.relativeHalfWidth}}) {
      appendCsvText(out, figure + part.suffix, style);
      out += sep;
      out += std::to_string(f.n);
      for (double v : {f.mean, None, part.se, part.low, part.high}) {
        out += sep;
        appendCsvNumber(out, v, style);
      }
      out += sep;
      appendCsvText(out, stand != rows.end() ? stand->design : "", style);
      out += sep;
      out += std::to_string(study::levelPercent(s.level));
      for (double v : {part.df, stand != rows.end() ? stand->area : None, stand != rows.end() ? stand->fraction : None,
                       part.levelLow, part.levelHigh, part.halfWidth, None, None, None, None, None}) {
        out += sep;
        appendCsvNumber(out, v, style);
      }
      // No positive interval and no plan of their own.
      out += sep;
      out += sep;
      out += sep;
      out += "symmetric";
      out += std::string(4, sep);
      out += '\n';
    }
  }
  return out;
}

}  // namespace deadwood::cli
