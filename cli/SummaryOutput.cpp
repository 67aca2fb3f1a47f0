#include "SummaryOutput.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "JsonOutput.h"
#include "PlotFigures.h"
#include "TerminalText.h"
#include "deadwood/NumberFormat.h"

namespace deadwood::cli {
namespace {

struct Model {
  const char* caption;
  std::span<const PlotFigure> figures;
  const std::vector<FigureSummary>& values;
};

void appendJsonFigure(std::string& out, const FigureSummary& s) {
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
  out += "]}";
}

}  // namespace

std::string summaryBlock(const StudySummary& s, const std::string& separator) {
  const Model models[] = {{"Модель 1", Model1Figures, s.model1}, {"Модель 2", Model2Figures, s.model2}};
  const auto text = [&](double v) { return std::isfinite(v) ? formatGeneral(v, separator) : std::string("-"); };
  const std::vector<std::string> captions{"среднее", "ст. отклонение", "ст. ошибка", "95% ДИ: от", "до"};

  // Label column, then one column per caption, each as wide as its widest cell.
  std::size_t labelColumn = 0;
  std::vector<std::size_t> columns;
  for (const std::string& c : captions) columns.push_back(width(c));
  std::vector<std::vector<std::string>> cells;
  for (const Model& m : models)
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      labelColumn = std::max(labelColumn, width(m.figures[i].label));
      const FigureSummary& f = m.values[i];
      cells.push_back({text(f.mean), text(f.sd), text(f.se), text(f.ciLow), text(f.ciHigh)});
      for (std::size_t k = 0; k < columns.size(); ++k) columns[k] = std::max(columns[k], width(cells.back()[k]));
    }
  labelColumn += 4;  // two of indent, two of gap

  // "из 1 файла", "из 21 файла", but "из 3 файлов", "из 11 файлов".
  const bool singular = s.files % 10 == 1 && s.files % 100 != 11;
  std::string out = "Сводка по участкам: обработано " + std::to_string(s.plots) + " из " + std::to_string(s.files) +
                    (singular ? " файла данных\n" : " файлов данных\n");
  out.append(labelColumn, ' ');
  for (std::size_t k = 0; k < captions.size(); ++k) appendPadded(out, captions[k], columns[k] + 3);
  out.erase(out.find_last_not_of(' ') + 1);
  out += '\n';
  std::size_t row = 0;
  for (const Model& m : models) {
    out += m.caption;
    out += '\n';
    for (const PlotFigure& f : m.figures) {
      out += "  ";
      appendPadded(out, f.label, labelColumn - 2);
      for (std::size_t k = 0; k < columns.size(); ++k) appendPadded(out, cells[row][k], columns[k] + 3);
      out.erase(out.find_last_not_of(' ') + 1);
      out += '\n';
      ++row;
    }
  }
  return out;
}

std::string summaryJsonLine(const StudySummary& s) {
  std::string out = "{\"summary\":{\"version\":";
  appendJsonString(out, DEADWOOD_VERSION);
  out += ",\"parameters\":";
  appendJsonParameters(out, s.parameters);
  out += ",\"files\":" + std::to_string(s.files) + ",\"plots\":" + std::to_string(s.plots);
  const Model models[] = {{"model1", Model1Figures, s.model1}, {"model2", Model2Figures, s.model2}};
  for (const Model& m : models) {
    out += ",\"";
    out += m.caption;
    out += "\":{";
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      if (i > 0) out += ',';
      out += '"';
      out += m.figures[i].quantity;
      out += "\":";
      appendJsonFigure(out, m.values[i]);
    }
    out += '}';
  }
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

std::string summaryCsv(const StudySummary& s, CsvStyle style) {
  const char sep = style.separator();
  std::string out = summaryCsvHeader(style);
  const Model models[] = {{"", Model1Figures, s.model1}, {"", Model2Figures, s.model2}};
  for (const Model& m : models)
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
      const FigureSummary& f = m.values[i];
      appendCsvText(out, m.figures[i].column, style);
      out += sep;
      out += std::to_string(f.n);
      for (double v : {f.mean, f.sd, f.se, f.ciLow, f.ciHigh}) {
        out += sep;
        appendCsvNumber(out, v, style);
      }
      out += '\n';
    }
  return out;
}

}  // namespace deadwood::cli
