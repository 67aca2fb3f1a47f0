#include "TextOutput.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "CoefficientOutput.h"
#include "TreeCodes.h"
#include "TerminalText.h"
#include "deadwood/Boxes.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/QuotedText.h"
#include "deadwood/study/Units.h"

namespace deadwood::cli {
namespace {

struct Row {
  std::string label;
  std::string value;
  std::string spread;  // empty: none
};

// The width of the labels and of the values, each with its gap after.
struct Columns {
  std::size_t label = 0, value = 0;
};

constexpr std::string_view MeanCaption = "среднее";

Columns columnsOf(std::span<const Row> model1, std::span<const Row> model2) {
  Columns c{0, width(MeanCaption)};
  for (const std::span<const Row> rows : {model1, model2})
    for (const Row& row : rows) {
      c.label = std::max(c.label, width(row.label));
      c.value = std::max(c.value, width(row.value));
    }
  c.label += 4;  // two of indent, two of gap
  c.value += 3;
  return c;
}

// The file, the plot, the seed, the records and the species.
void appendHead(std::string& out, std::string_view file, const study::PlotResult& r, const HeadlessWindow& w) {
  out += "Файл данных: ";
  out += file;
  if (!r.plot.empty()) {
    out += "\nУчасток: ";
    out += r.plot;
  }
  out += "\nНачальное число генератора (--seed): ";
  out += std::to_string(r.seed);
  out += "\n";
  out += entry(ResultBox::Text9).caption;
  out += ": ";
  out += w.result(ResultBox::Text9);
  out += '\n';
  out += speciesLine(r.species, r.parameters.deciduousCodes);
}

void appendModel1(std::string& out, std::span<const Row> rows, const study::PlotResult& r, const Columns& c,
                  const std::string& separator) {
  out += "\nМодель 1\n";
  for (const Row& row : rows) {
    out += "  ";
    appendPadded(out, row.label, c.label - 2);
    out += row.value;
    out += '\n';
  }
  // The headline figure's precision; the others' are in the JSON and the table.
  if (std::isfinite(r.ciLow.carbon)) {
    out += "  " + study::unitLabel("95% ДИ углерода (тС/га)", r.parameters.units) + ": от ";
    out += formatGeneral(r.ciLow.carbon, separator);
    out += " до ";
    out += formatGeneral(r.ciHigh.carbon, separator);
    out += ", ст. ошибка ";
    out += formatGeneral(r.model1Error.carbon, separator);
    out += '\n';
  }
  if (r.transectError) {
    out += "  " + study::unitLabel("Ст. ошибка углерода между трансектами (тС/га)", r.parameters.units) + ": ";
    out += formatGeneral(r.transectError->carbon, separator);
    out += '\n';
  }
  for (const study::TransectResult& t : r.transects) {
    const char* unit = r.parameters.units == Units::Us ? " фут" : " м";
    out += "  Трансекта " + quotedForMessage(t.id) + ": длина " + formatGeneral(t.length, separator) + unit;
    if (t.slope != 0) out += ", уклон " + formatGeneral(t.slope, separator) + " %";
    out += ", по горизонтали " + formatGeneral(t.horizontal, separator) + unit + ", пересечений " +
           std::to_string(t.records) + ", " + study::unitLabel("углерод (тС/га)", r.parameters.units) + " " +
           formatGeneral(t.model1.carbon1, separator) + '\n';
  }
}

// The means, and beside them the runs' spread where there are runs to spread.
void appendModel2(std::string& out, std::span<const Row> rows, std::size_t runs, bool spread, const Columns& c) {
  out += "Модель 2, прогонов: ";
  out += std::to_string(runs);
  out += '\n';
  if (spread) {
    out.append(c.label, ' ');
    appendPadded(out, MeanCaption, c.value);
    out += "ст. отклонение\n";
  }
  for (const Row& row : rows) {
    out += "  ";
    appendPadded(out, row.label, c.label - 2);
    if (spread) {
      appendPadded(out, row.value, c.value);
      out += row.spread;
    } else {
      out += row.value;
    }
    out += '\n';
  }
}

// The edge rule where it is not the window's, and model 2's interval from
// its replicates, in the words of model 1's interval line.
void appendEdgeAndInterval(std::string& out, const study::PlotResult& r, const std::string& separator) {
  if (r.parameters.edge == Edge::Torus) out += "  Край площади (--edge): тор, фрагменты за краем продолжаются с другой стороны\n";
  if (r.parameters.edge == Edge::Buffer)
    out += "  Край площади (--edge): полоса шириной в самый длинный фрагмент, считается часть внутри площади\n";
  if (!r.bootstrap) return;
  const study::BootstrapFigure& c = r.bootstrap->carbon;
  out += "  95% ДИ углерода модели 2 (реплик: " + std::to_string(r.bootstrap->replicates) + "): от " +
         formatGeneral(c.low, separator) + " до " + formatGeneral(c.high, separator) + ", ст. ошибка " +
         formatGeneral(c.se, separator) + "\n";
}

// Model 1's corrections where they are not the window's.
void appendModel1Corrections(std::string& out, const study::PlotResult& r, const std::string& separator) {
  if (r.parameters.sec != 1)
    out += "  Поправка модели 1 на наклон фрагментов (--sec): " + formatGeneral(r.parameters.sec, separator) + "\n";
  if (r.parameters.halfPi == HalfPi::Exact) out += "  π/2 модели 1 (--half-pi): точное, а не 1.57\n";
  if (std::isnan(r.results.pieces1)) out += std::string("  Число фрагментов модели 1 не считается: ") + PiecesWithoutLength + "\n";
}

}  // namespace

std::string textBlock(std::string_view file, const study::PlotResult& r, const HeadlessWindow& w,
                      const std::string& separator) {
  const bool spread = r.spread.has_value();
  const auto sd = [&](double study::RunSpread::*value) { return spread ? formatGeneral((*r.spread).*value, separator) : ""; };
  const Units units = r.parameters.units;
  // A result box's row: the caption of its label in the window and its text;
  // in US units the figure converted, in the boxes' number format.
  const auto box = [&](ResultBox b, double value, std::string spread) {
    if (units == Units::Metric) return Row{std::string(entry(b).caption), w.result(b), std::move(spread)};
    return Row{study::unitLabel(entry(b).caption, units), formatGeneral(value, separator), std::move(spread)};
  };
  const FinalResults& f = r.results;
  const Row model1[] = {
      box(ResultBox::Text10, f.carbon1, ""),
      box(ResultBox::Text11, f.pieces1, ""),
      // No box in the window: in the same number format as the boxes.
      {study::unitLabel("Объем (м3/га) модель1", units), formatGeneral(f.volume1, separator), ""},
      {study::unitLabel("Поверхность (м2/га) модель1", units), formatGeneral(f.surface1, separator), ""},
  };
  const Row model2[] = {
      box(ResultBox::Text6, f.carbon2, sd(&study::RunSpread::carbon)),
      box(ResultBox::Text12, f.volume2, sd(&study::RunSpread::volume)),
      box(ResultBox::Text13, f.surface2, sd(&study::RunSpread::surface)),
      box(ResultBox::Text7, f.pieces2, sd(&study::RunSpread::pieces)),
  };
  const Columns columns = columnsOf(model1, model2);
  std::string out;
  appendHead(out, file, r, w);
  appendModel1(out, model1, r, columns, separator);
  appendModel1Corrections(out, r, separator);
  if (!r.model2Reason.empty()) {
    out += "Модель 2 не применима: " + r.model2Reason + "\n";
    out += plotCoefficientText(r, separator);
    return out;
  }
  appendModel2(out, model2, r.runs.size(), spread, columns);
  appendEdgeAndInterval(out, r, separator);
  out += plotCoefficientText(r, separator);
  return out;
}

std::string textError(std::string_view file, std::string_view message) {
  std::string out = "deadwood-cli: ";
  out += shownPath(file);
  out += ": ";
  out += message;
  out += '\n';
  return out;
}

}  // namespace deadwood::cli
