#include "CsvOutput.h"

#include <cmath>
#include <limits>

#include "deadwood/DeciduousCodes.h"
#include "JsonOutput.h"
#include "deadwood/study/PlotFigures.h"
#include "TreeCodes.h"
#include "deadwood/study/Units.h"

namespace deadwood::cli {
namespace {

// A row in the making: fields joined by the style's separator.
class Row {
 public:
  explicit Row(CsvStyle style) : style_(style) {}
  CsvStyle style() const { return style_; }
  std::string& next() {
    if (!first_) out_ += style_.separator();
    first_ = false;
    return out_;
  }
  void text(std::string_view v) { appendCsvText(next(), v, style_); }
  void number(double v) { appendCsvNumber(next(), v, style_); }
  void whole(double v) { appendCsvWhole(next(), v, style_); }
  void integer(std::int64_t v) { next() += std::to_string(v); }
  void empty() { next(); }
  std::string done() { return std::move(out_) + '\n'; }

 private:
  CsvStyle style_;
  bool first_ = true;
  std::string out_;
};

// The quantities of model 2 whose run-to-run spread the table carries.
struct Spread {
  const char* quantity;
  double study::RunSpread::*sd;
  double study::RunQuantile::*quantile;
};

constexpr Spread Spreads[] = {
    {"carbon", &study::RunSpread::carbon, &study::RunQuantile::carbon},
    {"volume", &study::RunSpread::volume, &study::RunQuantile::volume},
    {"surface", &study::RunSpread::surface, &study::RunQuantile::surface},
    {"pieces", &study::RunSpread::pieces, &study::RunQuantile::pieces},
};

// length: the L the plot was estimated with (a field table's decimal as
// read); 0: the parameter's.
void parameterFields(Row& row, const Parameters& p, bool lengthRead = true, double length = 0) {
  if (length > 0)
    row.number(length);
  else if (lengthRead)
    row.integer(p.length);
  else
    row.empty();
  // The single-precision values, widened, as the JSON has them.
  row.number(static_cast<double>(p.conifer));
  row.number(static_cast<double>(p.deciduous));
  row.number(static_cast<double>(p.carbonFraction));
  row.integer(p.runs);
  row.text(joinedCodes(p.deciduousCodes));
  // "Б=0.52 Е/4=0.3": code, its class after '/', the density widened as the JSON has it.
  std::string densities;
  for (const DensityRow& d : p.densities.rows()) {
    if (!densities.empty()) densities += ' ';
    densities += d.code + (d.decay.empty() ? "" : "/" + d.decay) + "=";
    appendCsvNumber(densities, static_cast<double>(d.density), row.style());
  }
  row.text(densities);
}

// The columns after the parameters and before the error.
std::size_t resultColumns() {
  return 3 + std::size(study::Model1Figures) + std::size(study::Model2Figures) + 3 * std::size(Spreads);
}

// Model 1's standard errors and intervals, after the error column: added
// later, so the columns before keep their places.
struct Model1Spread {
  const char* quantity;
  double Model1Errors::*se;
  double study::Model1Bound::*bound;
};

constexpr Model1Spread Model1Spreads[] = {
    {"carbon", &Model1Errors::carbon, &study::Model1Bound::carbon},
    {"volume", &Model1Errors::volume, &study::Model1Bound::volume},
    {"surface", &Model1Errors::surface, &study::Model1Bound::surface},
    {"pieces", &Model1Errors::pieces, &study::Model1Bound::pieces},
};

// Model 2's edge rule and its bootstrap interval, after model 1's: added
// later again.
struct Model2Interval {
  const char* quantity;
  study::BootstrapFigure study::Model2Bootstrap::*figure;
};

constexpr Model2Interval Model2Intervals[] = {
    {"carbon", &study::Model2Bootstrap::carbon},
    {"volume", &study::Model2Bootstrap::volume},
    {"surface", &study::Model2Bootstrap::surface},
    {"pieces", &study::Model2Bootstrap::pieces},
};

void model2IntervalHeader(Row& row, Units units) {
  row.text("edge");
  for (const Model2Interval& m : Model2Intervals)
    for (const char* what : {"_se", "_ci_low", "_ci_high"}) row.text(study::figureColumn("model2", m.quantity, units, what));
}

// The carbon's errors from the coefficients, after model 2's interval: added
// later again, and only for a call that gives a coefficient an error.
constexpr std::size_t CoefficientColumns = 2;  // model1_carbon_se_coefficients, model2_…

}  // namespace

std::string_view csvStart(CsvStyle style) { return style.decimalComma ? "\xEF\xBB\xBF" : ""; }

void appendCsvText(std::string& out, std::string_view text, CsvStyle style) {
  // Opened by double click, a cell such as =cmd.txt or -a.txt would be a
  // formula; a leading ' is the spreadsheet's own mark of text.
  const bool formula =
      style.decimalComma && !text.empty() && std::string_view("=+-@").find(text[0]) != std::string_view::npos;
  if (!formula && text.find_first_of(std::string{style.separator(), '"', '\n', '\r'}) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  if (formula) out += '\'';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void appendCsvNumber(std::string& out, double value, CsvStyle style) {
  if (!std::isfinite(value)) return;  // NA for R, an empty cell for a spreadsheet
  const std::size_t from = out.size();
  appendJsonNumber(out, value);
  if (style.decimalComma)
    for (std::size_t i = from; i < out.size(); ++i)
      if (out[i] == '.') out[i] = ',';
}

void appendCsvWhole(std::string& out, double value, CsvStyle style) {
  if (!std::isfinite(value)) return;
  const std::size_t from = out.size();
  appendJsonWhole(out, value);
  if (style.decimalComma)
    for (std::size_t i = from; i < out.size(); ++i)
      if (out[i] == '.') out[i] = ',';
}

std::string csvHeader(CsvStyle style, Units units, bool coefficientErrors) {
  Row row(style);
  for (const char* name : {"file", "plot", "seed", "length", "conifer", "deciduous", "carbon_fraction", "runs", "deciduous_codes", "densities", "records",
                           "deciduous_records", "conifer_records"})
    row.text(name);
  for (const study::PlotFigure& f : study::Model1Figures) row.text(study::figureColumn(f.model, f.quantity, units));
  for (const study::PlotFigure& f : study::Model2Figures) row.text(study::figureColumn(f.model, f.quantity, units));
  for (const Spread& s : Spreads)
    for (const char* what : {"_sd", "_q025", "_q975"}) row.text(study::figureColumn("model2", s.quantity, units, what));
  row.text("warnings");
  row.text("error");
  for (const Model1Spread& s : Model1Spreads)
    for (const char* what : {"_se", "_ci_low", "_ci_high"}) row.text(study::figureColumn("model1", s.quantity, units, what));
  model2IntervalHeader(row, units);
  row.text("model2_reason");
  row.text("transects");
  for (const Model1Spread& s : Model1Spreads) row.text(study::figureColumn("model1", s.quantity, units, "_se_transects"));
  if (coefficientErrors)
    for (const char* model : {"model1", "model2"}) row.text(study::figureColumn(model, "carbon", units, "_se_coefficients"));
  return row.done();
}

std::string earliestCsvHeader(CsvStyle style) {
  std::string header = csvHeader(style);
  const std::string sep(1, style.separator());
  for (const char* added : {"plot", "deciduous_codes", "densities", "warnings"}) {
    const std::string field = sep + added + sep;
    const auto at = header.find(field);
    if (at != std::string::npos) header.erase(at, field.size() - 1);
  }
  // The earlier table ended with its error column.
  const std::string last = sep + "error";
  const auto at = header.find(last);
  if (at != std::string::npos) header.erase(at + last.size(), header.size() - 1 - (at + last.size()));
  return header;
}

std::vector<std::string> earlierCsvHeaders(CsvStyle style) {
  // The header up to a column added later, without it.
  const auto before = [&](const char* column) {
    std::string header = csvHeader(style);
    const std::size_t at = header.find(std::string(1, style.separator()) + column);
    header.erase(at, header.size() - 1 - at);
    return header;
  };
  // Before the transects; before model 2's reason; before its edge and
  // interval columns, up to model 1's intervals.
  return {before("transects"), before("model2_reason"), before("edge"), earliestCsvHeader(style)};
}

std::string csvRow(std::string_view file, const study::PlotResult& r, CsvStyle style) {
  Row row(style);
  row.text(file);
  row.text(r.plot);
  row.integer(r.seed);
  parameterFields(row, r.parameters, true, r.length);
  row.integer(r.results.records);
  const SpeciesGroups groups = speciesGroups(r.species, r.parameters.deciduousCodes);
  row.integer(groups.deciduous);
  row.integer(groups.conifer);
  row.number(r.results.carbon1);
  row.whole(r.results.pieces1);
  row.number(r.results.volume1);
  row.number(r.results.surface1);
  row.number(r.results.carbon2);
  row.number(r.results.volume2);
  row.number(r.results.surface2);
  row.whole(r.results.pieces2);
  for (const Spread& s : Spreads) {
    // A single run has no spread: NA, as the JSON's null.
    if (r.spread)
      row.number((*r.spread).*s.sd);
    else
      row.empty();
    row.number(r.low.*s.quantile);
    row.number(r.high.*s.quantile);
  }
  std::string warnings;
  for (const std::string& w : r.warnings) warnings += (warnings.empty() ? "" : " | ") + w;
  row.text(warnings);
  row.empty();
  for (const Model1Spread& s : Model1Spreads) {
    row.number(r.model1Error.*s.se);
    row.number(r.ciLow.*s.bound);
    row.number(r.ciHigh.*s.bound);
  }
  row.text(edgeName(r.parameters.edge));
  for (const Model2Interval& m : Model2Intervals) {
    if (!r.bootstrap) {
      for (int i = 0; i < 3; ++i) row.empty();
      continue;
    }
    const study::BootstrapFigure& f = (*r.bootstrap).*m.figure;
    row.number(f.se);
    row.number(f.low);
    row.number(f.high);
  }
  row.text(r.model2Reason);
  if (r.transects.empty())
    row.empty();
  else
    row.integer(static_cast<std::int64_t>(r.transects.size()));
  for (const Model1Spread& s : Model1Spreads) {
    if (r.transectError)
      row.number((*r.transectError).*s.se);
    else
      row.empty();
  }
  if (study::anyCoefficientSe(r.parameters)) {
    row.number(r.coefficientErrors ? r.coefficientErrors->carbon1 : std::numeric_limits<double>::quiet_NaN());
    row.number(r.coefficientErrors ? r.coefficientErrors->carbon2 : std::numeric_limits<double>::quiet_NaN());
  }
  return row.done();
}

std::string csvErrorRow(std::string_view file, const Parameters& parameters, std::string_view message,
                        CsvStyle style, std::string_view plot, bool lengthRead) {
  Row row(style);
  row.text(file);
  row.text(plot);
  row.empty();  // the seed is known only for a file that ran
  parameterFields(row, parameters, lengthRead);
  for (std::size_t i = 0; i < resultColumns(); ++i) row.empty();
  row.empty();  // warnings: of a file that ran
  row.text(message);
  for (std::size_t i = 0; i < 3 * std::size(Model1Spreads); ++i) row.empty();
  row.text(edgeName(parameters.edge));
  for (std::size_t i = 0; i < 3 * std::size(Model2Intervals); ++i) row.empty();
  row.empty();  // model 2's reason: of a file that ran
  for (std::size_t i = 0; i < 1 + std::size(Model1Spreads); ++i) row.empty();  // its transects
  if (study::anyCoefficientSe(parameters))
    for (std::size_t i = 0; i < CoefficientColumns; ++i) row.empty();
  return row.done();
}

}  // namespace deadwood::cli
