// The R side of the estimate: R's vectors in, the core's Start run through a
// window of its own, R's lists out. Nothing is kept between calls and nothing
// is printed here; refusals go back to R as errors with the core's message.

#include <Rcpp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <mutex>
#include <condition_variable>

#include "deadwood/Boxes.h"
#include "deadwood/DataFile.h"
#include "deadwood/DataPaths.h"
#include "deadwood/Densities.h"
#include "deadwood/DensityUse.h"
#include "deadwood/Failure.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/FieldLength.h"
#include "deadwood/ParamText.h"
#include "deadwood/PlotSeeds.h"
#include "deadwood/QuotedText.h"
#include "deadwood/MeasureUnits.h"
#include "deadwood/Random.h"
#include "deadwood/CodeDoubts.h"
#include "deadwood/Slips.h"
#include "deadwood/DeciduousCodes.h"
#include "deadwood/SilentWindow.h"
#include "deadwood/SystemReason.h"
#include "deadwood/deadwood.h"
#include "deadwood/study/Bootstrap.h"
#include "deadwood/study/EstimatePlot.h"
#include "deadwood/study/FilePlots.h"
#include "deadwood/Edge.h"
#include "deadwood/study/PlotFigures.h"
#include "deadwood/study/PlotResult.h"
#include "deadwood/study/Summary.h"
#include "deadwood/study/SummaryLevel.h"
#include "deadwood/study/SummaryRows.h"
#include "deadwood/study/Units.h"

namespace {

using deadwood::InputBox;
using deadwood::ResultBox;

// ---- Texts ----------------------------------------------------------------

// The shortest text that reads back to the same number (from_chars in the core).
template <typename T>
std::string shortest(T value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) Rcpp::stop("number cannot be written");
  return std::string(buffer, end);
}

Rcpp::String utf8(const std::string& text) { return Rcpp::String(text, CE_UTF8); }

// A cell of a data frame as a field table writes it: a factor by its label,
// a number as the shortest text that reads back to the same double, text as
// it stands; empty for NA. A fraction stays a fraction, for the reader to
// refuse where a whole number is needed, as in a file.
std::string cellText(SEXP column, R_xlen_t i) {
  if (Rf_isFactor(column)) {
    const int code = INTEGER(column)[i];
    if (code == NA_INTEGER) return {};
    return Rf_translateCharUTF8(STRING_ELT(Rf_getAttrib(column, R_LevelsSymbol), code - 1));
  }
  switch (TYPEOF(column)) {
    case STRSXP:
      return STRING_ELT(column, i) == NA_STRING ? std::string() : std::string(Rf_translateCharUTF8(STRING_ELT(column, i)));
    case INTSXP:
      return INTEGER(column)[i] == NA_INTEGER ? std::string() : std::to_string(INTEGER(column)[i]);
    case REALSXP:
      return ISNAN(REAL(column)[i]) ? std::string() : shortest(REAL(column)[i]);
    case LGLSXP:
      return LOGICAL(column)[i] == NA_LOGICAL ? std::string() : std::string(LOGICAL(column)[i] ? "TRUE" : "FALSE");
    default:
      return {};
  }
}

bool cellMissing(SEXP column, R_xlen_t i) {
  switch (TYPEOF(column)) {
    case STRSXP: return STRING_ELT(column, i) == NA_STRING;
    case INTSXP: return INTEGER(column)[i] == NA_INTEGER;
    case REALSXP: return ISNAN(REAL(column)[i]);
    case LGLSXP: return LOGICAL(column)[i] == NA_LOGICAL;
    default: return true;
  }
}

// A field as RFC 4180 writes it: quoted, its quotes doubled, only when it
// holds the separator or a quote, so a number stays a number.
std::string fieldText(const std::string& text) {
  if (text.find_first_of(";\"") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}


// An argument of estimate() as the text of its box: a character value as it
// stands (so "0,492" is the window's own text); a number as the shortest text
// of what the core would hold: the float for a coefficient, the double for a
// whole number, which the core rounds halves to even as the window does.
std::string boxText(SEXP value, const char* argument, bool single) {
  if (Rf_length(value) != 1) Rcpp::stop(std::string(argument) + ": нужно одно значение");
  // A factor by its label, the text the user wrote, never its code.
  if (Rf_isFactor(value)) {
    if (INTEGER(value)[0] == NA_INTEGER) Rcpp::stop(std::string(argument) + ": значение NA");
    return cellText(value, 0);
  }
  if (TYPEOF(value) == STRSXP) {
    if (STRING_ELT(value, 0) == NA_STRING) Rcpp::stop(std::string(argument) + ": значение NA");
    return Rf_translateCharUTF8(STRING_ELT(value, 0));
  }
  if (TYPEOF(value) != REALSXP && TYPEOF(value) != INTSXP)
    Rcpp::stop(std::string(argument) + ": нужно число или текст числа");
  if (TYPEOF(value) == INTSXP && INTEGER(value)[0] == NA_INTEGER)
    Rcpp::stop(std::string(argument) + ": значение NA");
  const double d = Rf_asReal(value);
  if (!std::isfinite(d)) Rcpp::stop(std::string(argument) + ": значение " + (std::isnan(d) ? "NA" : "бесконечно"));
  if (!single) return shortest(d);
  // Beyond the floats: the number itself, for the core to refuse by its rule.
  const float f = static_cast<float>(d);
  return std::isfinite(f) ? shortest(f) : shortest(d);
}

// ---- Parameters -------------------------------------------------------------



// The densities as the study table's column writes them: "Б=0.52 Е/4=0.3",
// each density widened to the shortest double text; empty without a table.
std::string densitiesText(const deadwood::DensityTable& table) {
  std::string out;
  for (const deadwood::DensityRow& d : table.rows()) {
    if (!out.empty()) out += ' ';
    out += d.code + (d.decay.empty() ? "" : "/" + d.decay) + "=" + shortest(static_cast<double>(d.density));
  }
  return out;
}

// The arguments, read once before any data file by the rules of the boxes,
// a refusal naming the R argument as the user wrote it.
struct Parameters {
  deadwood::study::Parameters values;  // with the codes, densities and warnings
};

// densities: NULL, a path, or a data frame of code, decay, density.
// A data frame of code, decay (optional) and density as the text of a density
// table, each density the shortest text of its float, so the table holds the
// single-precision value of the number given.
std::string densityTableText(const Rcpp::List& frame) {
  const Rcpp::CharacterVector names = frame.names();
  const auto has = [&](const char* name) {
    for (R_xlen_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return true;
    return false;
  };
  if (!has("code") || !has("density"))
    throw deadwood::Failure("densities: в таблице плотностей нужны столбцы code и density (decay — по желанию)");
  const SEXP codes = frame["code"], densities = frame["density"];
  if (TYPEOF(codes) != STRSXP) throw deadwood::Failure("densities$code: нужны коды пород (текст)");
  if (TYPEOF(densities) != REALSXP && TYPEOF(densities) != INTSXP && TYPEOF(densities) != STRSXP &&
      !Rf_isFactor(densities))
    throw deadwood::Failure("densities$density: нужны числа");
  const bool decays = has("decay");
  const SEXP decay = decays ? SEXP(frame["decay"]) : R_NilValue;
  // The density's standard error (optional): read by the table's rule.
  const bool errors = has("se");
  const SEXP error = errors ? SEXP(frame["se"]) : R_NilValue;
  if (decays && TYPEOF(decay) != REALSXP && TYPEOF(decay) != INTSXP && TYPEOF(decay) != LGLSXP &&
      TYPEOF(decay) != STRSXP)
    throw deadwood::Failure("densities$decay: нужны числа 1–5 или NA");
  std::string text = std::string(decays ? "code;decay;density" : "code;density") + (errors ? ";se\n" : "\n");
  for (R_xlen_t i = 0; i < Rf_xlength(codes); ++i) {
    const std::string row = ", строка " + std::to_string(i + 1) + ": ";
    if (STRING_ELT(codes, i) == NA_STRING) throw deadwood::Failure("densities$code" + row + "код породы NA");
    const std::string code = Rf_translateCharUTF8(STRING_ELT(codes, i));
    if (code.find_first_of(";\"\r\n") != std::string::npos)
      throw deadwood::Failure("densities$code" + row + "код породы с «;», кавычкой или концом строки");
    text += code + ";";
    // A class as the table's text: NA every class, a fraction refused by the table's rule.
    if (decays) text += cellText(decay, i) + ";";
    if (TYPEOF(densities) == REALSXP || (TYPEOF(densities) == INTSXP && !Rf_isFactor(densities))) {
      const double value = TYPEOF(densities) == REALSXP ? REAL(densities)[i]
                           : INTEGER(densities)[i] == NA_INTEGER ? NA_REAL
                                                                 : INTEGER(densities)[i];
      if (!std::isfinite(value)) throw deadwood::Failure("densities$density" + row + "значение не число");
      const float f = static_cast<float>(value);
      text += std::isfinite(f) ? shortest(f) : shortest(value);
    } else {
      // A label or a text, read by the table as a file's.
      const std::string label = cellText(densities, i);
      if (label.find_first_of(";\"\r\n") != std::string::npos)
        throw deadwood::Failure("densities$density" + row + "значение с «;», кавычкой или концом строки");
      text += label;
    }
    if (errors) {
      const std::string se = cellText(error, i);
      if (se.find_first_of(";\"\r\n") != std::string::npos)
        throw deadwood::Failure("densities$se" + row + "значение с «;», кавычкой или концом строки");
      text += ";" + se;
    }
    text += '\n';
  }
  return text;
}

// edge: "clip", "torus" or "buffer"; bootstrap: 0 (none) or a whole number of replicates 2..100000.
void readModel2(Parameters& p, SEXP edge, SEXP bootstrap) {
  if (TYPEOF(edge) != STRSXP || Rf_length(edge) != 1 || STRING_ELT(edge, 0) == NA_STRING)
    throw deadwood::Failure("edge: нужно \"clip\", \"torus\" или \"buffer\"");
  const std::string name = Rf_translateCharUTF8(STRING_ELT(edge, 0));
  const auto rule = deadwood::edgeNamed(name);
  if (!rule) throw deadwood::Failure("edge: " + deadwood::quotedForMessage(name) + " — нет такого правила: clip, torus или buffer");
  p.values.edge = *rule;
  const double b = Rf_length(bootstrap) == 1 && (TYPEOF(bootstrap) == REALSXP || TYPEOF(bootstrap) == INTSXP)
                       ? Rf_asReal(bootstrap)
                       : -1;
  if (!(b == 0 || (b >= 2 && b <= 100000 && b == std::floor(b))))
    throw deadwood::Failure("bootstrap: нужно 0 (без реплик) или целое число реплик от 2 до 100000");
  p.values.bootstrap = static_cast<unsigned>(b);
}

// conifer_se, deciduous_se, carbon_fraction_se: each a number ≥ 0 (or its text).
void readCoefficientErrors(Parameters& p, const Rcpp::List& errors) {
  const char* names[] = {"conifer_se", "deciduous_se", "carbon_fraction_se"};
  double* to[] = {&p.values.coniferSe, &p.values.deciduousSe, &p.values.carbonFractionSe};
  for (int i = 0; i < 3; ++i) *to[i] = deadwood::study::readCoefficientSe(boxText(errors[i], names[i], true), names[i]);
}

// sec: a number not below 1; halfPi: "1.57" or "exact".
void readModel1(Parameters& p, SEXP sec, SEXP halfPi) {
  if (Rf_length(sec) != 1 || (TYPEOF(sec) != REALSXP && TYPEOF(sec) != INTSXP))
    throw deadwood::Failure("sec: нужен коэффициент не меньше 1 (1 — фрагменты лежат горизонтально)");
  p.values.sec = Rf_asReal(sec);
  deadwood::checkSec(p.values.sec, "sec:");
  const auto rule = TYPEOF(halfPi) == STRSXP && Rf_length(halfPi) == 1 && STRING_ELT(halfPi, 0) != NA_STRING
                        ? deadwood::halfPiNamed(Rf_translateCharUTF8(STRING_ELT(halfPi, 0)))
                        : std::nullopt;
  if (!rule) throw deadwood::Failure("half_pi: нужно \"1.57\" или \"exact\"");
  p.values.halfPi = *rule;
}

// units: "metric" or "us" (inches, feet, figures per acre).
void readUnits(Parameters& p, SEXP units) {
  if (TYPEOF(units) != STRSXP || Rf_length(units) != 1 || STRING_ELT(units, 0) == NA_STRING)
    throw deadwood::Failure("units: нужно \"metric\" или \"us\"");
  const std::string name = Rf_translateCharUTF8(STRING_ELT(units, 0));
  const auto named = deadwood::unitsNamed(name);
  if (!named) throw deadwood::Failure("units: " + deadwood::unknownUnits(name));
  deadwood::study::takeUnits(p.values, *named);
}

// Each quantity's name in the call's units (carbon_short_tons_per_acre) and
// its unit ("short tons C/acre"), named by the quantity.
void appendUnitNames(Rcpp::List& out, deadwood::Units units) {
  const char* quantities[] = {"carbon", "volume", "surface", "pieces"};
  Rcpp::CharacterVector keys(4), symbols(4);
  for (int i = 0; i < 4; ++i) {
    keys[i] = deadwood::study::unitKey(quantities[i], units);
    symbols[i] = deadwood::study::unitSymbol(quantities[i], units);
  }
  keys.names() = Rcpp::CharacterVector::create("carbon", "volume", "surface", "pieces");
  symbols.names() = Rcpp::CharacterVector::create("carbon", "volume", "surface", "pieces");
  out["unit_keys"] = keys;
  out["unit_symbols"] = symbols;
}

Parameters readParameters(SEXP length, SEXP conifer, SEXP deciduous, SEXP carbonFraction, SEXP runs,
                          SEXP deciduousCodes, SEXP densities) {
  const deadwood::study::ParameterTexts written{
      boxText(length, "length", false), boxText(conifer, "conifer", true), boxText(deciduous, "deciduous", true),
      boxText(carbonFraction, "carbon_fraction", true), boxText(runs, "runs", false)};
  // Start would refuse these for every file alike.
  Parameters p{deadwood::study::readNumbers(written, {"length", "conifer", "deciduous", "carbon_fraction", "runs"})};
  if (TYPEOF(deciduousCodes) != STRSXP || Rf_length(deciduousCodes) < 1)
    throw deadwood::Failure("deciduous_codes: нужны коды пород лиственных, например \"Л,Б,Ос\"");
  std::string codes;
  for (R_xlen_t i = 0; i < Rf_xlength(deciduousCodes); ++i) {
    if (STRING_ELT(deciduousCodes, i) == NA_STRING) throw deadwood::Failure("deciduous_codes: значение NA");
    codes += (i > 0 ? "," : "") + std::string(Rf_translateCharUTF8(STRING_ELT(deciduousCodes, i)));
  }
  p.values.deciduousCodes = deadwood::parseDeciduousCodes(codes, "deciduous_codes");
  if (TYPEOF(densities) == STRSXP) {
    if (Rf_length(densities) != 1 || STRING_ELT(densities, 0) == NA_STRING)
      throw deadwood::Failure("densities: нужен путь к таблице плотностей (одна строка) или таблица code, decay, density");
    try {
      deadwood::study::takeDensities(p.values, deadwood::DensityTable::read(Rf_translateCharUTF8(STRING_ELT(densities, 0))));
    } catch (const deadwood::Failure& f) {
      throw deadwood::Failure(std::string("densities: ") + f.what());
    }
  } else if (TYPEOF(densities) == VECSXP) {
    deadwood::study::takeDensities(p.values, deadwood::DensityTable::fromText("(таблица плотностей)", densityTableText(Rcpp::List(densities))));
  } else if (!Rf_isNull(densities)) {
    throw deadwood::Failure("densities: нужен путь к таблице плотностей (одна строка) или таблица code, decay, density");
  }
  return p;
}

// The coefficients and their errors, for summary()'s shared part: the
// single-precision values widened, the densities' rows in order.
Rcpp::List coefficientList(const deadwood::study::Parameters& p) {
  Rcpp::NumericVector density, se;
  for (const deadwood::DensityRow& d : p.densities.rows()) {
    density.push_back(static_cast<double>(d.density));
    se.push_back(d.se);
  }
  return Rcpp::List::create(
      Rcpp::Named("conifer") = static_cast<double>(p.conifer), Rcpp::Named("deciduous") = static_cast<double>(p.deciduous),
      Rcpp::Named("carbon_fraction") = static_cast<double>(p.carbonFraction), Rcpp::Named("conifer_se") = p.coniferSe,
      Rcpp::Named("deciduous_se") = p.deciduousSe, Rcpp::Named("carbon_fraction_se") = p.carbonFractionSe,
      Rcpp::Named("density") = density, Rcpp::Named("se") = se);
}

// coefficientList's back: the numbers as the plots were estimated with.
deadwood::study::Parameters coefficientsOf(const Rcpp::List& c) {
  deadwood::study::Parameters p;
  p.conifer = static_cast<float>(Rcpp::as<double>(c["conifer"]));
  p.deciduous = static_cast<float>(Rcpp::as<double>(c["deciduous"]));
  p.carbonFraction = static_cast<float>(Rcpp::as<double>(c["carbon_fraction"]));
  p.coniferSe = Rcpp::as<double>(c["conifer_se"]);
  p.deciduousSe = Rcpp::as<double>(c["deciduous_se"]);
  p.carbonFractionSe = Rcpp::as<double>(c["carbon_fraction_se"]);
  const Rcpp::NumericVector density = c["density"], se = c["se"];
  std::vector<deadwood::DensityRow> rows;
  for (R_xlen_t i = 0; i < density.size(); ++i)
    rows.push_back(deadwood::DensityRow{std::to_string(i), "", static_cast<float>(density[i]), 0, se[i]});
  p.densities = deadwood::DensityTable(std::move(rows));
  return p;
}

std::vector<double> doubles(SEXP v) { return Rcpp::as<std::vector<double>>(v); }

Rcpp::List parameterList(const Parameters& p) {
  // The single-precision values widened, as the estimate used them.
  Rcpp::CharacterVector codes(p.values.deciduousCodes.size());
  for (std::size_t i = 0; i < p.values.deciduousCodes.size(); ++i) codes[i] = utf8(p.values.deciduousCodes[i]);
  const std::size_t n = p.values.densities.rows().size();
  Rcpp::CharacterVector code(n), decay(n);
  Rcpp::NumericVector density(n);
  for (std::size_t i = 0; i < n; ++i) {
    const deadwood::DensityRow& d = p.values.densities.rows()[i];
    code[i] = utf8(d.code);
    decay[i] = d.decay.empty() ? Rcpp::String(NA_STRING) : utf8(d.decay);
    density[i] = static_cast<double>(d.density);
  }
  return Rcpp::List::create(Rcpp::Named("length") = static_cast<int>(p.values.length),
                            Rcpp::Named("conifer") = static_cast<double>(p.values.conifer),
                            Rcpp::Named("deciduous") = static_cast<double>(p.values.deciduous),
                            Rcpp::Named("carbon_fraction") = static_cast<double>(p.values.carbonFraction),
                            Rcpp::Named("runs") = static_cast<int>(p.values.runs),
                            Rcpp::Named("deciduous_codes") = codes,
                            Rcpp::Named("densities") = Rcpp::DataFrame::create(
                                Rcpp::Named("code") = code, Rcpp::Named("decay") = decay,
                                Rcpp::Named("density") = density, Rcpp::Named("stringsAsFactors") = false),
                            Rcpp::Named("deciduous_codes_text") = utf8(deadwood::joinedCodes(p.values.deciduousCodes)),
                            Rcpp::Named("densities_text") = utf8(densitiesText(p.values.densities)),
                            Rcpp::Named("edge") = deadwood::edgeName(p.values.edge),
                            Rcpp::Named("bootstrap") = static_cast<int>(p.values.bootstrap),
                            Rcpp::Named("sec") = p.values.sec,
                            Rcpp::Named("half_pi") = deadwood::halfPiName(p.values.halfPi),
                            Rcpp::Named("units") = deadwood::unitsName(p.values.units));
}

std::optional<std::uint32_t> readSeed(SEXP seed) {
  if (Rf_isNull(seed)) return std::nullopt;
  // Checked in R: a whole number 0..4294967295.
  return static_cast<std::uint32_t>(Rf_asReal(seed));
}

// ---- The window -------------------------------------------------------------

struct Segment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Segment&) const = default;
};

// The plot view as lines: what it shows after the last clear.
struct Drawing {
  float width = 0, height = 0;  // the scale, in plot units
  // The outline and the transect are drawn again for every piece at the same
  // place; a repeat of the element just before it is kept once.
  std::vector<Segment> boxes;
  std::vector<Segment> colouredLines;
  std::vector<deadwood::Rgb> colours;  // of colouredLines
  std::vector<Segment> lines;          // foreground colour, in drawing order
  void clear() {
    boxes.clear();
    colouredLines.clear();
    colours.clear();
    lines.clear();
  }
};

// The window operations for R: no parameter boxes (Start is given the
// arguments read), the results are taken from the Start's report, and the plot is recorded only
// when asked for. Events are R's interrupt: Ctrl+C abandons the estimate, which
// closes its files while unwinding.
class RWindow final : public deadwood::Window {
 public:
  explicit RWindow(bool record) : record_(record) {}

  const Drawing& drawing() const { return drawing_; }

  void setResult(ResultBox, const std::string&) override {}
  void letEventsRun() override { Rcpp::checkUserInterrupt(); }
  std::chrono::nanoseconds eventInterval() const override { return std::chrono::milliseconds(100); }

  void setPlotScale(float width, float height) override {
    drawing_.width = width;
    drawing_.height = height;
  }
  void clearPlot() override { drawing_.clear(); }
  void setRunText(const std::string&) override {}
  void showPlot() override {}
  void drawBox(float x1, float y1, float x2, float y2) override {
    if (!record_) return;
    const Segment box{x1, y1, x2, y2};
    if (drawing_.boxes.empty() || !(drawing_.boxes.back() == box)) drawing_.boxes.push_back(box);
  }
  void drawLine(float x1, float y1, float x2, float y2, std::optional<deadwood::Rgb> colour) override {
    if (!record_) return;
    const Segment line{x1, y1, x2, y2};
    if (!colour) {
      drawing_.lines.push_back(line);
      return;
    }
    if (drawing_.colouredLines.empty() || !(drawing_.colouredLines.back() == line) ||
        !(drawing_.colours.back() == *colour)) {
      drawing_.colouredLines.push_back(line);
      drawing_.colours.push_back(*colour);
    }
  }
  bool drawsPlot() const override { return record_; }
  bool showsPlot() const override { return false; }

 private:
  bool record_;
  Drawing drawing_;
};

Rcpp::DataFrame segments(const std::vector<Segment>& s) {
  const std::size_t n = s.size();
  Rcpp::NumericVector x1(n), y1(n), x2(n), y2(n);
  for (std::size_t i = 0; i < n; ++i) {
    x1[i] = s[i].x1;
    y1[i] = s[i].y1;
    x2[i] = s[i].x2;
    y2[i] = s[i].y2;
  }
  return Rcpp::DataFrame::create(Rcpp::Named("x1") = x1, Rcpp::Named("y1") = y1, Rcpp::Named("x2") = x2,
                                 Rcpp::Named("y2") = y2);
}

Rcpp::List drawingList(const Drawing& d) {
  const std::size_t n = d.colouredLines.size();
  Rcpp::NumericVector x1(n), y1(n), x2(n), y2(n);
  Rcpp::IntegerVector red(n), green(n), blue(n);
  for (std::size_t i = 0; i < n; ++i) {
    x1[i] = d.colouredLines[i].x1;
    y1[i] = d.colouredLines[i].y1;
    x2[i] = d.colouredLines[i].x2;
    y2[i] = d.colouredLines[i].y2;
    red[i] = d.colours[i].red;
    green[i] = d.colours[i].green;
    blue[i] = d.colours[i].blue;
  }
  Rcpp::DataFrame coloured = Rcpp::DataFrame::create(
      Rcpp::Named("x1") = x1, Rcpp::Named("y1") = y1, Rcpp::Named("x2") = x2, Rcpp::Named("y2") = y2,
      Rcpp::Named("red") = red, Rcpp::Named("green") = green, Rcpp::Named("blue") = blue);
  return Rcpp::List::create(Rcpp::Named("width") = static_cast<double>(d.width),
                            Rcpp::Named("height") = static_cast<double>(d.height),
                            Rcpp::Named("boxes") = segments(d.boxes), Rcpp::Named("coloured") = coloured,
                            Rcpp::Named("lines") = segments(d.lines));
}

// ---- Species codes ------------------------------------------------------------

// The code warnings of deadwood-cli's standard error, by the core's rule, the
// option named as R names it.
std::vector<std::string> slipWarnings(const std::vector<deadwood::SpeciesTally>& species,
                                      const deadwood::DeciduousCodes& deciduous) {
  std::vector<std::string> out;
  for (const auto& s : species)
    if (std::string w = deadwood::codeWarning(s, deciduous, "deciduous_codes"); !w.empty()) out.push_back(std::move(w));
  return out;
}

// A number the library has none for (an interval of a plot of no stock) is R's NA.
double orNA(double v) { return std::isnan(v) ? NA_REAL : v; }

Rcpp::CharacterVector texts(const std::vector<std::string>& v) {
  Rcpp::CharacterVector out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) out[i] = utf8(v[i]);
  return out;
}

// ---- One Start --------------------------------------------------------------

// "plots/a.txt" is the data folder "plots/" and the file name "a.txt", so the
// folder and the name together are the path exactly as given.
struct FileLocation {
  std::string dir, name;
};

FileLocation locate(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// One Start on a fresh state, no results file beside the data. dataText:
// one plot of a table, read in place of the file.
// What R's Start of the file at path takes beside its window: the
// parameters as a record, the folder, the seed, the codes, densities and edge.
deadwood::StartSettings startSettings(const Parameters& p, const std::string& path, std::optional<std::uint32_t> seed) {
  const FileLocation where = locate(path);
  deadwood::StartSettings settings;
  settings.parameters = deadwood::study::forStart(p.values, where.name, false);
  settings.dataDir = where.dir;
  settings.decimalSeparator = ".";
  settings.seed = seed;
  settings.deciduousCodes = p.values.deciduousCodes;
  settings.densities = p.values.densities;
  settings.edge = p.values.edge;
  return settings;
}

}  // namespace

// The seed of the plot at `place` (from 0) of a call whose first seed is
// `first`, as study() and deadwood-cli give it.
// [[Rcpp::export(.dw_seed_of)]]
double dw_seed_of(double first, double place) {
  return static_cast<double>(deadwood::seedOfPlace(static_cast<std::uint32_t>(first), static_cast<std::uint64_t>(place)));
}

namespace {

// The words of the R functions: kept here so that the R code stays ASCII.
struct Text {
  const char* key;
  const char* text;
};
constexpr Text Texts[] = {
    {"path", ": нужен путь к файлу данных (одна строка)"},
    {"paths", "paths: нужны пути к файлам данных или папка с ними"},
    {"seed", "seed: нужно целое число от 0 до 4294967295 или NULL"},
    {"failed", "study(): не посчитаны "},
    {"no_files", "study(): в папке "},
    {"no_files2", " нет файлов данных (читаются файлы .txt и .csv, в любом регистре букв)"},
    {"place", "place: нужны целые числа от 0 (место участка в вызове)"},
    {"columns", "x: в таблице нет столбцов "},
    {"columns_needed", " (нужны code, d1, d2, length)"},
    {"table", "(таблица записей)"},
    {"numbers", ": нужны числа, а в столбце "},
    {"no_plot", "рисунок не сохранён: оценка сделана с keep_plot = FALSE (по умолчанию); чтобы нарисовать её отрезки, повторите её с keep_plot = TRUE и тем же seed"},
    {"estimate", "Оценка валежа"},
    {"passed", ": пропущен: это файл результатов программы, а не данные"},
    {"summary", "Сводка по участкам: обработано "},
    {"of", " из "},
    {"plots1", " участка"},
    {"plots", " участков"},
    {"files", " (файлов данных: "},
    {"not_study", "нужна таблица study()"},
    {"unknown_argument", "summary(): неизвестный аргумент "},
    {"strata", "strata: нужен путь к таблице стратов или таблица stratum, area"},
    {"design", "Схема выборки: "},
    {"positive", ": нужно одно положительное число или NULL"},
    {"stand_small", ": площадь насаждения "},
    {"stand_small2", " га меньше общей площади участков ("},
    {"ha", " га"},
    {"stand_line", "Насаждение "},
    {"stand_line2", " га, участки покрывают его долю "},
    {"stand_line3", ": ст. ошибки и ДИ с поправкой √(1 - доля)"},
    {"plan", "План: 95% ДИ среднего не шире ±"},
    {"plan_finite", " (с поправкой на площадь насаждения)"},
    {"totals", "Итого на площадь (т С, м3, м2, фрагментов):"},
    {"totals_us", "Итого на площадь (кор. т С, фут3, фут2, фрагментов):"},
    {"interval", "95% ДИ модели 1"},
    {"nothing", ": пересечений нет, запас 0"},
    {"codes", "deciduous_codes: нужны коды пород лиственных (текст), например \"Л,Б,Ос\""},
    {"densities", "densities: нужен путь к таблице плотностей или таблица code, decay, density"},
};

}  // namespace

// [[Rcpp::export(.dw_text)]]
Rcpp::String dw_text(std::string key) {
  for (const Text& t : Texts)
    if (key == t.key) return utf8(t.text);
  Rcpp::stop("no text " + key);
}

// A number as the program's messages and boxes write it (%.15G, decimal comma).
// [[Rcpp::export(.dw_general)]]
Rcpp::String dw_general(double value) { return utf8(deadwood::formatGeneral(value, ",")); }

// The core's reason for a file it could not read, for the tests.
// [[Rcpp::export(.dw_read_reason)]]
Rcpp::String dw_read_reason(std::string name) {
  const std::pair<const char*, int> errors[] = {{"ENOENT", ENOENT}, {"EACCES", EACCES}, {"EISDIR", EISDIR}};
  for (const auto& [n, e] : errors)
    if (name == n) return utf8(deadwood::systemReadReason(e));
  Rcpp::stop("no error " + name);
}

// Number texts as the core's reader takes them (from_chars: the double
// nearest the decimal, correctly rounded); NA for an empty text. For tests
// that read back what the program wrote, whatever R's own reading rounds.
// [[Rcpp::export(.dw_parse_numbers)]]
Rcpp::NumericVector dw_parse_numbers(Rcpp::CharacterVector texts) {
  Rcpp::NumericVector out(texts.size());
  for (R_xlen_t i = 0; i < texts.size(); ++i) {
    const std::string t = texts[i] == NA_STRING ? std::string() : std::string(texts[i]);
    if (t.empty()) {
      out[i] = NA_REAL;
      continue;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) Rcpp::stop("not a number: " + t);
    out[i] = value;
  }
  return out;
}

// The records as the estimate reads them, and of a table with the columns
// the plot, the decay class and the plot's transect length of each.
// [[Rcpp::export(.dw_read_debris)]]
Rcpp::List dw_read_debris(std::string path, SEXP deciduousCodes) {
  try {
    const deadwood::DeciduousCodes codes = Rf_isNull(deciduousCodes)
                                               ? deadwood::defaultDeciduousCodes()
                                               : deadwood::parseDeciduousCodes(Rf_translateCharUTF8(STRING_ELT(deciduousCodes, 0)), "deciduous_codes");
    deadwood::DataFile file(path);
    std::vector<deadwood::DebrisRecord> records;
    std::vector<double> lines;
    std::vector<std::string> plots, decays;
    deadwood::DebrisRecord record;
    std::vector<deadwood::SpeciesTally> species;
    // A file of no records is a plot that crossed nothing: no rows.
    while (!file.atEnd()) {
      file.readRecord(record);
      records.push_back(record);
      plots.push_back(file.plot());
      decays.push_back(file.decay());
      lines.push_back(static_cast<double>(file.lineNumber()));
      auto at = std::find_if(species.begin(), species.end(),
                             [&](const deadwood::SpeciesTally& t) { return t.code == record.SpeciesCode; });
      if (at == species.end()) at = species.insert(species.end(), {record.SpeciesCode, 0, file.lineNumber()});
      ++at->records;
    }
    const auto& columns = file.columns();
    const bool hasPlot = columns && columns->plot, hasDecay = columns && columns->decay,
               hasTransect = columns && columns->transect, hasStratum = columns && columns->stratum;
    // Each row's plot (by the line it begins on): its transect length and
    // stratum; without a plot column, the whole file's.
    const std::vector<deadwood::DataFile::Plot> tablePlots = hasPlot ? file.plots() : std::vector<deadwood::DataFile::Plot>();
    const deadwood::DataFile::Plot whole = hasPlot ? deadwood::DataFile::Plot{} : file.wholeFile();
    std::unordered_map<std::int64_t, std::size_t> plotOfLine;
    for (std::size_t k = 0; k < tablePlots.size(); ++k)
      for (const auto& row : tablePlots[k].rows) plotOfLine.emplace(row.line, k);
    // Each row's transect (by its line), of its plot or of the whole file.
    const bool hasTransectId = columns && columns->transectId, hasSlope = columns && columns->slope;
    std::unordered_map<std::int64_t, const deadwood::DataFile::Plot::Transect*> transectOfLine;
    std::vector<const deadwood::DataFile::Plot*> withTransects{&whole};
    for (const auto& p : tablePlots) withTransects.push_back(&p);
    for (const deadwood::DataFile::Plot* p : withTransects)
      for (const auto& t : p->transects)
        for (const auto& row : t.rows) transectOfLine.emplace(row.line, &t);
    // A plot named only on rows without a piece stays, as a row of NA
    // measurements at its first line, so that a study of the rows counts its zero.
    std::vector<bool> crossed(tablePlots.size(), false);
    std::vector<std::size_t> ofRecord;
    for (const double line : lines) {
      const auto at = plotOfLine.find(static_cast<std::int64_t>(line));
      ofRecord.push_back(at == plotOfLine.end() ? tablePlots.size() : at->second);
      if (at != plotOfLine.end()) crossed[at->second] = true;
    }
    struct Row {
      double line;
      std::size_t record;  // records.size(): an empty plot's row
      std::size_t plot;
    };
    std::vector<Row> rows;
    for (std::size_t i = 0; i < records.size(); ++i) rows.push_back({lines[i], i, ofRecord[i]});
    for (std::size_t k = 0; k < tablePlots.size(); ++k)
      if (!crossed[k] && !tablePlots[k].rows.empty())
        rows.push_back({static_cast<double>(tablePlots[k].rows.front().line), records.size(), k});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.line < b.line; });
    const std::size_t n = rows.size();
    Rcpp::CharacterVector code(n), plot(n), stratum(n);
    // Whole numbers as integers, as ever; a field table's decimals as read.
    Rcpp::NumericVector transect(n);
    Rcpp::NumericVector d1(n), length(n), line(n), diameter(n), tilt(n);
    Rcpp::NumericVector d2(n);
    Rcpp::IntegerVector decay(n);
    Rcpp::CharacterVector transectId(n);
    Rcpp::NumericVector slope(n);
    bool wholeD2 = true, wholeTransect = true;
    for (std::size_t i = 0; i < n; ++i) {
      const Row& row = rows[i];
      line[i] = row.line;
      const deadwood::DataFile::Plot* own =
          row.plot < tablePlots.size() ? &tablePlots[row.plot] : (hasPlot ? nullptr : &whole);
      if (row.record < records.size()) {
        const deadwood::DebrisRecord& r = records[row.record];
        code[i] = utf8(r.SpeciesCode);
        // A crossing diameter in place of the ends: those NA, as a length not given.
        d1[i] = r.Diameter ? NA_REAL : r.D1;
        d2[i] = r.Diameter ? NA_REAL : r.D2Exact ? *r.D2Exact : r.D2;
        wholeD2 = wholeD2 && !r.D2Exact;
        length[i] = r.HasLength ? r.PieceLen : NA_REAL;
        diameter[i] = r.Diameter ? *r.Diameter : NA_REAL;
        tilt[i] = r.Tilt;
        plot[i] = utf8(plots[row.record]);
        decay[i] = decays[row.record].empty() ? NA_INTEGER : decays[row.record][0] - '0';
      } else {
        code[i] = NA_STRING;
        d1[i] = length[i] = d2[i] = diameter[i] = tilt[i] = NA_REAL;
        decay[i] = NA_INTEGER;
        plot[i] = utf8(own->name);
      }
      // The length and slope of the row's transect, or of its plot without a transect column.
      const auto t = transectOfLine.find(static_cast<std::int64_t>(row.line));
      const deadwood::DataFile::Plot::Transect* of = t == transectOfLine.end() ? nullptr : t->second;
      const std::string& lengthText = of ? of->length : own ? own->transect : std::string();
      transect[i] = NA_REAL;
      stratum[i] = NA_STRING;
      if (!lengthText.empty()) {
        const std::string label =
            !own || own->name.empty() ? std::string("длина трансекты") : "участок " + own->name + ", длина трансекты";
        deadwood::toTransectLength(lengthText, label);  // the box's refusals first
        transect[i] = deadwood::toDecimalLength(lengthText, label);
        wholeTransect = wholeTransect && transect[i] == std::floor(transect[i]);
      }
      if (own && !own->stratum.empty()) stratum[i] = utf8(own->stratum);
      transectId[i] = of ? utf8(of->id) : Rcpp::String(NA_STRING);
      const std::string& slopeText = of ? of->slope : own ? own->slope : std::string();
      slope[i] = slopeText.empty() ? NA_REAL : deadwood::toSlope(slopeText, "уклон");
    }
    Rcpp::List out = Rcpp::List::create(Rcpp::Named("code") = code, Rcpp::Named("d1") = d1,
                                        Rcpp::Named("d2") = wholeD2 ? SEXP(Rcpp::IntegerVector(d2)) : SEXP(d2),
                                        Rcpp::Named("length") = length, Rcpp::Named("line") = line,
                                        Rcpp::Named("warnings") = texts(slipWarnings(species, codes)));
    out["plot"] = hasPlot ? SEXP(plot) : R_NilValue;
    out["decay"] = hasDecay ? SEXP(decay) : R_NilValue;
    out["transect"] = !hasTransect ? R_NilValue : wholeTransect ? SEXP(Rcpp::IntegerVector(transect)) : SEXP(transect);
    out["stratum"] = hasStratum ? SEXP(stratum) : R_NilValue;
    out["diameter"] = columns && columns->diameter ? SEXP(diameter) : R_NilValue;
    out["tilt"] = columns && columns->tilt ? SEXP(tilt) : R_NilValue;
    out["transect_id"] = hasTransectId ? SEXP(transectId) : R_NilValue;
    out["slope"] = hasSlope ? SEXP(slope) : R_NilValue;
    return out;
  } catch (const std::exception& e) {
    Rcpp::stop(std::string(e.what()));  // as it is: a "%" in it is no format string
  }
}

namespace {

// ---- A data frame of records ---------------------------------------------------

// The name a data frame goes by in messages, its rows numbered as R numbers them.
const char* const FrameName = "(таблица записей)";

// The records of a data frame (read_debris()'s columns) as the field table
// of its columns: code;D1;D2;length, then plot, decay, transect_length and
// stratum where the frame has them; line k + 1 of the text is the frame's
// row k, for messages. A row whose code and sizes are all NA is a plot with
// nothing on it, as a table writes one.
deadwood::DataFile::PlotText frameText(const Rcpp::List& frame) {
  const Rcpp::CharacterVector names = frame.names();
  const auto find = [&](const char* name) -> SEXP {
    for (R_xlen_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return frame[i];
    return R_NilValue;
  };
  const char* const sizes[] = {"code", "d1", "d2", "length"};
  const char* const header[] = {"code", "D1", "D2", "length"};
  const char* const extra[] = {"plot", "decay", "transect_length", "stratum", "diameter", "tilt", "transect", "slope"};
  std::vector<SEXP> columns;
  std::string text;
  for (int k = 0; k < 4; ++k) {
    columns.push_back(find(sizes[k]));
    text += (k ? ";" : "") + std::string(header[k]);
  }
  // With crossing diameters the ends and the length may be NA: the reader
  // tells a row that lacks what it needs.
  const bool crossing = !Rf_isNull(find("diameter"));
  const bool hasPlot = !Rf_isNull(find("plot"));
  for (const char* name : extra)
    if (SEXP c = find(name); !Rf_isNull(c)) {
      columns.push_back(c);
      text += std::string(";") + name;
    }
  text += '\n';
  deadwood::DataFile::PlotText out;
  out.lines.push_back(0);
  const R_xlen_t n = Rf_xlength(columns[0]);
  const auto refuse = [](const char* column, R_xlen_t row, const std::string& what) {
    throw deadwood::Failure(std::string("x$") + column + ", строка " + std::to_string(row + 1) + ": " + what);
  };
  for (R_xlen_t i = 0; i < n; ++i) {
    bool none = true;
    for (int k = 0; k < 4; ++k) none = none && cellMissing(columns[k], i);
    if (!(none && hasPlot))
      for (int k = 0; k < 4; ++k) {
        if (cellMissing(columns[k], i) && !(crossing && k > 0)) refuse(sizes[k], i, k == 0 ? "код породы NA" : "значение NA");
        if (TYPEOF(columns[k]) == REALSXP && !cellMissing(columns[k], i) && !std::isfinite(REAL(columns[k])[i]))
          refuse(sizes[k], i, "значение бесконечно");
      }
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const std::string cell = cellText(columns[k], i);
      // Within one line: the line numbers are the rows'.
      if (cell.find_first_of("\r\n") != std::string::npos)
        refuse(k < 4 ? sizes[k] : extra[k - 4], i, "значение с концом строки не записать в таблицу записей");
      text += (k ? ";" : "") + fieldText(cell);
    }
    text += '\n';
    out.lines.push_back(static_cast<std::int64_t>(i + 1));
  }
  out.text = std::move(text);
  return out;
}

// Where the records of a call come from: a data file, or a data frame's text.
struct Source {
  std::string path;  // the file, or FrameName
  std::optional<deadwood::DataFile::PlotText> frame;
};

// The plots of a source: of its file, or of a data frame's text.
deadwood::study::FilePlots sourcePlots(const Source& source, const std::string& dir, const std::string& name) {
  if (!source.frame) return deadwood::study::filePlots(dir, name);
  return deadwood::study::filePlots(deadwood::DataFile(source.path, source.frame->text, source.frame->lines));
}

// The refusal of a table of several plots where one plot is estimated.
void refuseManyPlots(const deadwood::study::FilePlots& plots, const std::string& path) {
  if (!plots.table || plots.plots.size() < 2) return;
  throw deadwood::Failure("Файл данных " + path + " — таблица из " + std::to_string(plots.plots.size()) +
                          " участков (столбец " +
                          deadwood::quotedForMessage(plots.file->columns()->names[*plots.file->columns()->plot]) +
                          "); estimate() считает один участок, таблицу из нескольких участков считает study(), "
                          "каждый участок отдельно");
}

}  // namespace

// The text of a data frame's records as a field table, for the tests.
// [[Rcpp::export(.dw_frame_text)]]
Rcpp::String dw_frame_text(Rcpp::List frame) {
  try {
    return utf8(frameText(frame).text);
  } catch (const std::exception& e) {
    Rcpp::stop(std::string(e.what()));
  }
}

// [[Rcpp::export(.dw_estimate)]]
Rcpp::List dw_estimate(std::string path, SEXP frame, SEXP length, SEXP conifer, SEXP deciduous, SEXP carbonFraction,
                       SEXP runs, SEXP deciduousCodes, SEXP densities, SEXP seed, bool keepPlot, SEXP edge,
                       SEXP bootstrap, Rcpp::List coefficientErrors, SEXP sec, SEXP halfPi,
                       SEXP units) {
  try {
    Parameters p = readParameters(length, conifer, deciduous, carbonFraction, runs, deciduousCodes, densities);
    readModel2(p, edge, bootstrap);
    readCoefficientErrors(p, coefficientErrors);
    readModel1(p, sec, halfPi);
    readUnits(p, units);
    Source source{path, std::nullopt};
    if (!Rf_isNull(frame)) source = Source{FrameName, frameText(Rcpp::List(frame))};
    // A file of one plot takes its transect-length column as its L; a table
    // of plots is refused, pointing to study().
    const FileLocation where = locate(source.path);
    const deadwood::study::FilePlots plots = sourcePlots(source, where.dir, where.name);
    if (plots.file) refuseManyPlots(plots, source.path);
    bool lengthRead = true;
    deadwood::study::plotParameters(p.values, plots, 0, source.path, p.values, lengthRead);
    deadwood::StartSettings settings = startSettings(p, source.path, readSeed(seed));
    if (source.frame) {
      settings.dataText = source.frame->text;
      settings.dataLines = source.frame->lines;
    }
    RWindow holder(keepPlot);
    RWindow* window = &holder;
    const deadwood::study::PlotResult result = deadwood::study::estimatePlot(plots, 0, p.values, settings, holder, 0);
    const deadwood::StartReport& report = result;
    const deadwood::FinalResults& f = report.results;
    Rcpp::NumericVector model1 = Rcpp::NumericVector::create(
        Rcpp::Named("carbon") = f.carbon1, Rcpp::Named("volume") = f.volume1, Rcpp::Named("surface") = f.surface1,
        Rcpp::Named("pieces") = orNA(f.pieces1));  // NA: crossing diameters without their lengths
    // NA where model 2 does not apply (model2_reason says why).
    Rcpp::NumericVector model2 = Rcpp::NumericVector::create(
        Rcpp::Named("carbon") = orNA(f.carbon2), Rcpp::Named("volume") = orNA(f.volume2),
        Rcpp::Named("surface") = orNA(f.surface2), Rcpp::Named("pieces") = orNA(f.pieces2));
    const deadwood::Model1Errors& e = result.model1Error;
    Rcpp::NumericVector se = Rcpp::NumericVector::create(e.carbon, e.volume, e.surface, e.pieces);
    Rcpp::NumericVector low = Rcpp::NumericVector::create(orNA(result.ciLow.carbon), orNA(result.ciLow.volume),
                                                          orNA(result.ciLow.surface), orNA(result.ciLow.pieces));
    Rcpp::NumericVector high = Rcpp::NumericVector::create(orNA(result.ciHigh.carbon), orNA(result.ciHigh.volume),
                                                           orNA(result.ciHigh.surface), orNA(result.ciHigh.pieces));
    const std::size_t n = report.runs.size();
    Rcpp::NumericVector carbon(n), volume(n), surface(n), pieces(n), drawn(n);
    for (std::size_t i = 0; i < n; ++i) {
      carbon[i] = report.runs[i].carbon;
      volume[i] = report.runs[i].volume;
      surface[i] = report.runs[i].surface;
      pieces[i] = report.runs[i].pieces;
      drawn[i] = static_cast<double>(report.runs[i].drawn);
    }
    const std::size_t k = report.species.size();
    Rcpp::CharacterVector codes(k);
    Rcpp::NumericVector counts(k), firstLines(k);
    for (std::size_t i = 0; i < k; ++i) {
      codes[i] = utf8(report.species[i].code);
      counts[i] = static_cast<double>(report.species[i].records);
      firstLines[i] = static_cast<double>(report.species[i].firstLine);
    }
    std::vector<std::string> warnings = result.warnings;
    for (std::string& w : slipWarnings(report.species, p.values.deciduousCodes)) warnings.push_back(std::move(w));
    deadwood::DensityUse use;
    use.add(report);
    for (std::string& w : use.warnings(p.values.densities)) warnings.push_back(std::move(w));
    Rcpp::List out = Rcpp::List::create(
        Rcpp::Named("model1") = model1, Rcpp::Named("model2") = model2, Rcpp::Named("se") = se,
        Rcpp::Named("ci_low") = low, Rcpp::Named("ci_high") = high,
        Rcpp::Named("runs") = Rcpp::List::create(Rcpp::Named("carbon") = carbon, Rcpp::Named("volume") = volume,
                                                 Rcpp::Named("surface") = surface, Rcpp::Named("pieces") = pieces,
                                                 Rcpp::Named("drawn") = drawn),
        Rcpp::Named("seed") = static_cast<double>(report.seed),
        Rcpp::Named("records") = static_cast<double>(f.records),
        Rcpp::Named("species") = Rcpp::List::create(Rcpp::Named("code") = codes, Rcpp::Named("records") = counts,
                                                    Rcpp::Named("first_line") = firstLines),
        Rcpp::Named("parameters") = parameterList(p), Rcpp::Named("warnings") = texts(warnings));
    out["nothing_crossed"] = report.nothingCrossed;
    out["model2_reason"] = report.model2Reason.empty() ? Rcpp::String(NA_STRING) : utf8(report.model2Reason);
    out["horizontal_length"] = report.length;
    // Each transect's own model 1, and the error between them (NA for fewer than 2).
    {
      const std::size_t m = result.transects.size();
      Rcpp::CharacterVector id(m);
      Rcpp::NumericVector along(m), slope(m), horizontal(m), records(m), carbon(m), pieces(m), volume(m), surface(m),
          carbonSe(m);
      for (std::size_t i = 0; i < m; ++i) {
        const deadwood::study::TransectResult& t = result.transects[i];
        id[i] = utf8(t.id);
        along[i] = t.length;
        slope[i] = t.slope;
        horizontal[i] = t.horizontal;
        records[i] = static_cast<double>(t.records);
        carbon[i] = t.model1.carbon1;
        pieces[i] = t.model1.pieces1;
        volume[i] = t.model1.volume1;
        surface[i] = t.model1.surface1;
        carbonSe[i] = t.se.carbon;
      }
      out["transects"] = Rcpp::List::create(
          Rcpp::Named("id") = id, Rcpp::Named("length") = along, Rcpp::Named("slope") = slope,
          Rcpp::Named("horizontal_length") = horizontal, Rcpp::Named("records") = records,
          Rcpp::Named("carbon") = carbon, Rcpp::Named("pieces") = pieces, Rcpp::Named("volume") = volume,
          Rcpp::Named("surface") = surface, Rcpp::Named("carbon_se") = carbonSe);
      const deadwood::Model1Errors none{NA_REAL, NA_REAL, NA_REAL, NA_REAL};
      const deadwood::Model1Errors& b = result.transectError ? *result.transectError : none;
      out["se_transects"] = Rcpp::NumericVector::create(b.carbon, b.volume, b.surface, b.pieces);
    }
    appendUnitNames(out, p.values.units);
    // Model 2's interval from its replicates; NA without them.
    Rcpp::NumericVector se2(4, NA_REAL), low2(4, NA_REAL), high2(4, NA_REAL);
    if (result.bootstrap) {
      const deadwood::study::BootstrapFigure* f[] = {&result.bootstrap->carbon, &result.bootstrap->volume,
                                                     &result.bootstrap->surface, &result.bootstrap->pieces};
      for (int i = 0; i < 4; ++i) {
        se2[i] = orNA(f[i]->se);
        low2[i] = orNA(f[i]->low);
        high2[i] = orNA(f[i]->high);
      }
    }
    out["model2_se"] = se2;
    out["model2_ci_low"] = low2;
    out["model2_ci_high"] = high2;
    out["drawing"] = keepPlot ? SEXP(drawingList(window->drawing())) : R_NilValue;
    // Only where some coefficient has an error.
    if (result.coefficientErrors)
      out["se_coefficients"] = Rcpp::NumericVector::create(Rcpp::Named("model1") = result.coefficientErrors->carbon1,
                                                           Rcpp::Named("model2") = result.coefficientErrors->carbon2);
    return out;
  } catch (const std::exception& e) {
    Rcpp::stop(std::string(e.what()));
  }
}

namespace {

// The study table's columns as they fill, a row per plot.
struct StudyColumns {
  std::vector<std::string> files, plots, errors, warnings, lengths, strata;
  std::vector<bool> hasPlot, failed;
  std::vector<double> seeds, records, deciduousRecords, coniferRecords;
  std::vector<std::vector<double>> figures = std::vector<std::vector<double>>(8);  // model1 carbon, pieces, volume, surface; model2 carbon, volume, surface, pieces
  std::vector<std::vector<double>> spreads = std::vector<std::vector<double>>(12);  // carbon, volume, surface, pieces: sd, q025, q975 each
  std::vector<std::vector<double>> model1Spreads = std::vector<std::vector<double>>(12);  // se, ci_low, ci_high each
  std::vector<std::vector<double>> model2Intervals = std::vector<std::vector<double>>(12);  // se, ci_low, ci_high each
  std::vector<std::string> edges;
  std::vector<std::string> model2Reasons;  // empty: model 2 ran, or the plot failed
  std::vector<double> transectCounts;      // NA: no transect column
  // A row per transect of every plot: its plot's row, then its own figures.
  struct TransectRows {
    std::vector<double> row, length, slope, horizontal, records, carbon, pieces, volume, surface;
    std::vector<std::string> id;
  } transectRows;
  std::vector<std::vector<double>> transectErrors = std::vector<std::vector<double>>(4);  // carbon, volume, surface, pieces
  std::vector<double> lengthValues;
  std::vector<std::string> told;  // for R's warnings and messages: "file: участок 7: ..."
  std::vector<std::string> nothing;  // the plots that crossed nothing, as named
  // The carbon's errors from the coefficients (model 1, model 2), and each
  // plot's volumes by coefficient for the summary's shared part; none for a
  // failed plot.
  std::vector<std::vector<double>> coefficientErrors = std::vector<std::vector<double>>(2);
  Rcpp::List coefficientVolumes;

  void start(const std::string& file, const std::optional<std::string>& plot, const std::string& stratum) {
    files.push_back(file);
    strata.push_back(stratum);
    plots.push_back(plot.value_or(""));
    hasPlot.push_back(plot.has_value());
  }

  void add(const deadwood::study::PlotResult& result, const std::string& named) {
    const deadwood::StartReport& r = result;
    const deadwood::study::Parameters& values = result.parameters;
    const deadwood::DeciduousCodes& deciduousCodes = values.deciduousCodes;
    // The L the plot was estimated with: a field table's decimal as read.
    const double length = r.length > 0 ? r.length : values.length;
    const double NA = NA_REAL;
    const deadwood::FinalResults& f = r.results;
    errors.emplace_back();
    failed.push_back(false);
    lengthValues.push_back(length);
    seeds.push_back(static_cast<double>(r.seed));
    records.push_back(static_cast<double>(f.records));
    double deciduous = 0, conifer = 0;
    for (const auto& s : r.species)
      (deadwood::isDeciduous(s.code, deciduousCodes) ? deciduous : conifer) += static_cast<double>(s.records);
    deciduousRecords.push_back(deciduous);
    coniferRecords.push_back(conifer);
    const double figureValues[] = {f.carbon1, f.pieces1, f.volume1, f.surface1, f.carbon2, f.volume2, f.surface2, f.pieces2};
    for (int i = 0; i < 8; ++i) figures[i].push_back(orNA(figureValues[i]));
    edges.push_back(deadwood::edgeName(values.edge));
    model2Reasons.push_back(r.model2Reason);
    transectCounts.push_back(result.transects.empty() ? NA : static_cast<double>(result.transects.size()));
    for (const deadwood::study::TransectResult& t : result.transects) {
      TransectRows& x = transectRows;
      x.row.push_back(static_cast<double>(files.size()));
      x.id.push_back(t.id);
      x.length.push_back(t.length);
      x.slope.push_back(t.slope);
      x.horizontal.push_back(t.horizontal);
      x.records.push_back(static_cast<double>(t.records));
      x.carbon.push_back(t.model1.carbon1);
      x.pieces.push_back(t.model1.pieces1);
      x.volume.push_back(t.model1.volume1);
      x.surface.push_back(t.model1.surface1);
    }
    {
      const deadwood::Model1Errors none{NA, NA, NA, NA};
      const deadwood::Model1Errors& b = result.transectError ? *result.transectError : none;
      const double values[] = {b.carbon, b.volume, b.surface, b.pieces};
      for (int q = 0; q < 4; ++q) transectErrors[q].push_back(values[q]);
    }
    {
      const deadwood::study::BootstrapFigure none{NA, NA, NA};
      const deadwood::study::BootstrapFigure* f[] = {
          result.bootstrap ? &result.bootstrap->carbon : &none, result.bootstrap ? &result.bootstrap->volume : &none,
          result.bootstrap ? &result.bootstrap->surface : &none, result.bootstrap ? &result.bootstrap->pieces : &none};
      for (int q = 0; q < 4; ++q) {
        model2Intervals[3 * q].push_back(orNA(f[q]->se));
        model2Intervals[3 * q + 1].push_back(orNA(f[q]->low));
        model2Intervals[3 * q + 2].push_back(orNA(f[q]->high));
      }
    }
    using deadwood::study::Model1Bound;
    using deadwood::study::RunQuantile;
    using deadwood::study::RunSpread;
    double RunSpread::*const spread[] = {&RunSpread::carbon, &RunSpread::volume, &RunSpread::surface, &RunSpread::pieces};
    double RunQuantile::*const quantile[] = {&RunQuantile::carbon, &RunQuantile::volume, &RunQuantile::surface,
                                             &RunQuantile::pieces};
    double Model1Bound::*const bound[] = {&Model1Bound::carbon, &Model1Bound::volume, &Model1Bound::surface,
                                          &Model1Bound::pieces};
    const deadwood::Model1Errors& e = result.model1Error;
    const double se[] = {e.carbon, e.volume, e.surface, e.pieces};
    for (int q = 0; q < 4; ++q) {
      // A single run has no spread; a plot that crossed nothing no runs, its quantiles 0 as deadwood-cli's.
      spreads[3 * q].push_back(result.spread ? (*result.spread).*spread[q] : NA);
      spreads[3 * q + 1].push_back(orNA(result.low.*quantile[q]));
      spreads[3 * q + 2].push_back(orNA(result.high.*quantile[q]));
      model1Spreads[3 * q].push_back(se[q]);
      model1Spreads[3 * q + 1].push_back(orNA(result.ciLow.*bound[q]));
      model1Spreads[3 * q + 2].push_back(orNA(result.ciHigh.*bound[q]));
    }
    const std::vector<std::string>& w = result.warnings;
    std::string joined;
    for (const std::string& one : w) joined += (joined.empty() ? "" : " | ") + one;
    warnings.push_back(joined);
    // As deadwood-cli tells them: the slips for «Л», then the rest past the call's own parameters'.
    for (const std::string& one : slipWarnings(r.species, deciduousCodes)) told.push_back(named + ": " + one);
    for (std::size_t i = callWarnings; i < w.size(); ++i) told.push_back(named + ": " + w[i]);
    if (r.nothingCrossed) nothing.push_back(named);
    coefficientErrors[0].push_back(result.coefficientErrors ? result.coefficientErrors->carbon1 : NA);
    coefficientErrors[1].push_back(result.coefficientErrors ? result.coefficientErrors->carbon2 : NA);
    if (r.coefficientVolumes) {
      const deadwood::CoefficientVolumes& v = *r.coefficientVolumes;
      coefficientVolumes.push_back(Rcpp::List::create(
          Rcpp::Named("model1") = Rcpp::NumericVector(v.model1.begin(), v.model1.end()),
          Rcpp::Named("model2") = Rcpp::NumericVector(v.model2.begin(), v.model2.end()),
          Rcpp::Named("model2_densities") = Rcpp::NumericVector(v.model2Densities.begin(), v.model2Densities.end())));
    } else {
      coefficientVolumes.push_back(R_NilValue);
    }
  }

  void addFailure(const std::string& message, double length) {
    const double NA = NA_REAL;
    errors.push_back(message);
    failed.push_back(true);
    warnings.emplace_back();
    lengthValues.push_back(length);
    for (auto* column : {&seeds, &records, &deciduousRecords, &coniferRecords}) column->push_back(NA);
    for (auto& column : figures) column.push_back(NA);
    for (auto& column : spreads) column.push_back(NA);
    for (auto& column : model1Spreads) column.push_back(NA);
    for (auto& column : model2Intervals) column.push_back(NA);
    edges.push_back(edgeOfCall);
    for (auto& column : coefficientErrors) column.push_back(NA);
    coefficientVolumes.push_back(R_NilValue);
    model2Reasons.emplace_back();
    transectCounts.push_back(NA);
    for (auto& column : transectErrors) column.push_back(NA);
  }

  std::size_t callWarnings = 0;
  std::string edgeOfCall = "clip";  // a failed plot's row names it too
};

}  // namespace


namespace {

// A study's plot to estimate: plot j of file `file` (its plots read
// already), or the file's own failure to be read.
struct PlotTask {
  std::size_t file = 0;
  std::shared_ptr<const deadwood::study::FilePlots> plots;
  std::size_t j = 0;
  std::uint32_t seed = 0;
  std::string fileFailure;  // non-empty: the file could not be read into plots
};

struct PlotOutcome {
  std::optional<deadwood::study::PlotResult> result;
  std::string message;  // of a failure
  double length = NA_REAL;  // of a failure's row
  bool passedBy = false;  // a results file of the program among the data
};

// The plot view of a study's plot on a thread that is not R's: nothing
// recorded, and an interrupt of R's thread ends its Start.
class PlotThreadWindow final : public deadwood::SilentWindow {
 public:
  explicit PlotThreadWindow(const std::atomic<bool>& stop) : stop_(stop) {}
  void letEventsRun() override {
    if (stop_.load()) throw Stopped();
  }
  std::chrono::nanoseconds eventInterval() const override { return std::chrono::milliseconds(100); }
  struct Stopped {};

 private:
  const std::atomic<bool>& stop_;
};

// jobs: NULL for one thread per core, or a whole number of threads 1..1024.
unsigned readJobs(SEXP jobs) {
  if (Rf_isNull(jobs)) return 0;
  const double j = Rf_length(jobs) == 1 && (TYPEOF(jobs) == REALSXP || TYPEOF(jobs) == INTSXP) ? Rf_asReal(jobs) : 0;
  if (!(j >= 1 && j <= 1024 && j == std::floor(j)))
    throw deadwood::Failure("jobs: нужно NULL (по числу ядер) или целое число потоков от 1 до 1024");
  return static_cast<unsigned>(j);
}

// One plot of a study, as its row will show it. Touches nothing of R.
PlotOutcome runTask(const PlotTask& task, const Parameters& p, const std::string& path,
                    const std::optional<deadwood::DataFile::PlotText>& frameRecords, unsigned replicateJobs,
                    const std::atomic<bool>& stop) {
  PlotOutcome out;
  if (!task.fileFailure.empty()) {
    out.message = task.fileFailure;
    out.length = p.values.length;
    return out;
  }
  const deadwood::study::FilePlots& plots = *task.plots;
  const deadwood::DataFile::Plot& plot = plots.plots[task.j];
  Parameters own = p;  // a plot that fails is shown with its own length
  bool lengthRead = true;  // false: its own length is not a number, NA
  try {
    deadwood::study::plotParameters(p.values, plots, task.j, path, own.values, lengthRead);
    deadwood::StartSettings settings = startSettings(own, path, task.seed);
    if (!plots.table && frameRecords) {
      settings.dataText = frameRecords->text;
      settings.dataLines = frameRecords->lines;
    }
    PlotThreadWindow window(stop);
    out.result = deadwood::study::estimatePlot(plots, task.j, own.values, settings, window, replicateJobs);
  } catch (const PlotThreadWindow::Stopped&) {
  } catch (const deadwood::ResultsFileAsData&) {
    out.passedBy = true;
  } catch (const std::exception& e) {
    if (plots.table) {
      out.message = plot.name.empty() ? std::string(e.what()) : "участок " + plot.name + ": " + e.what();
      out.length = lengthRead ? own.values.length : NA_REAL;
    } else {
      out.message = e.what();
      out.length = p.values.length;
    }
  }
  return out;
}

}  // namespace

// Every file with the same parameters, each one Start on a fresh state, and
// each plot of a table with a plot column one of its own: the columns of
// deadwood-cli's study table. Each plot takes seedOfPlace(first, its place in
// the call), the places counted over the files in order, a table's plots one
// each, any other file one, as deadwood-cli's. A file or plot that fails
// gets its message and no results; a results file of the program among the
// data is passed by, and its path returned in `passed`.
// [[Rcpp::export(.dw_study)]]
Rcpp::List dw_study(Rcpp::CharacterVector paths, SEXP frame, SEXP length, SEXP conifer, SEXP deciduous, SEXP carbonFraction,
                    SEXP runs, SEXP deciduousCodes, SEXP densities, SEXP seed, SEXP edge, SEXP bootstrap, SEXP jobs,
                    Rcpp::List coefficientErrors, SEXP sec, SEXP halfPi, SEXP units) {
  std::optional<Parameters> parameters;
  // A data frame's records: the one source of the call, read as a table is.
  std::optional<deadwood::DataFile::PlotText> frameRecords;
  unsigned threads = 0;
  try {
    parameters = readParameters(length, conifer, deciduous, carbonFraction, runs, deciduousCodes, densities);
    readModel2(*parameters, edge, bootstrap);
    readCoefficientErrors(*parameters, coefficientErrors);
    readModel1(*parameters, sec, halfPi);
    readUnits(*parameters, units);
    threads = readJobs(jobs);
    if (!Rf_isNull(frame)) frameRecords = frameText(Rcpp::List(frame));
  } catch (const std::exception& e) {
    Rcpp::stop(std::string(e.what()));
  }
  const Parameters& p = *parameters;
  const std::optional<std::uint32_t> given = readSeed(seed);
  // Taken once: every file of the call has a seed of its own from it.
  const std::uint32_t firstSeed = given ? *given : deadwood::seedFromTimeOfDay();

  // The plots of the call in order, each with the seed of its place: the
  // files read here, on R's thread.
  std::vector<PlotTask> tasks;
  std::vector<std::string> pathsUtf8;
  std::uint64_t place = 0;  // of the next plot in the call
  for (R_xlen_t k = 0; k < paths.size(); ++k) {
    const std::string path = Rf_translateCharUTF8(paths[k]);
    pathsUtf8.push_back(path);
    const std::uint64_t first = place++;  // a table's other plots take the places after it
    PlotTask task;
    task.file = static_cast<std::size_t>(k);
    try {
      const FileLocation where = locate(path);
      task.plots = std::make_shared<const deadwood::study::FilePlots>(sourcePlots(Source{path, frameRecords}, where.dir, where.name));
    } catch (const std::exception& e) {
      task.fileFailure = e.what();
      task.seed = deadwood::seedOfPlace(firstSeed, first);
      tasks.push_back(std::move(task));
      continue;
    }
    const std::size_t plots = task.plots->table ? task.plots->plots.size() : 1;
    place = first + plots;
    for (std::size_t j = 0; j < plots; ++j) {
      PlotTask one = task;
      one.j = j;
      one.seed = deadwood::seedOfPlace(firstSeed, first + j);
      tasks.push_back(std::move(one));
    }
  }

  // Each plot on a thread of its own, R's thread waiting for them and for
  // the user's interrupt; the same results whatever thread runs a plot.
  const unsigned replicateJobs = tasks.size() == 1 ? 0 : 1;
  std::vector<PlotOutcome> outcomes(tasks.size());
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> next{0};
  std::size_t done = 0;  // under finished
  std::mutex finished;
  std::condition_variable oneDone;
  const auto work = [&] {
    for (std::size_t i = next++; i < tasks.size(); i = next++) {
      outcomes[i] = runTask(tasks[i], p, pathsUtf8[tasks[i].file], frameRecords, replicateJobs, stop);
      const std::lock_guard<std::mutex> lock(finished);
      ++done;
      oneDone.notify_one();
    }
  };
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(tasks.size(), 1)));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
  try {
    // Woken by each plot that ends, and every 20 ms for Ctrl-C.
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(finished);
        if (oneDone.wait_for(lock, std::chrono::milliseconds(20), [&] { return done == tasks.size(); })) break;
      }
      Rcpp::checkUserInterrupt();
    }
  } catch (...) {
    stop = true;
    for (std::thread& w : workers) w.join();
    throw;
  }
  for (std::thread& w : workers) w.join();

  StudyColumns c;
  c.callWarnings = p.values.warnings.size();
  c.edgeOfCall = deadwood::edgeName(p.values.edge);
  deadwood::DensityUse densityUse;
  std::vector<std::string> passed;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const PlotTask& task = tasks[i];
    const PlotOutcome& o = outcomes[i];
    const std::string& path = pathsUtf8[task.file];
    if (o.passedBy) {
      passed.push_back(path);
      continue;
    }
    const bool table = task.plots && task.plots->table;
    const deadwood::DataFile::Plot* plot = task.plots ? &task.plots->plots[task.j] : nullptr;
    if (table)
      c.start(path, plot->name, plot->stratum);
    else
      c.start(path, std::nullopt, o.result ? plot->stratum : std::string());
    if (o.result) {
      c.add(*o.result, table ? path + ": участок " + plot->name : path);
      densityUse.add(*o.result);
    } else {
      c.addFailure(o.message, o.length);
    }
  }

  const std::size_t rows = c.files.size();
  Rcpp::CharacterVector file(rows), plot(rows), error(rows), warning(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    file[i] = utf8(c.files[i]);
    // Empty cells of deadwood-cli's table, read back as NA.
    plot[i] = c.hasPlot[i] ? utf8(c.plots[i]) : Rcpp::String(NA_STRING);
    error[i] = c.failed[i] ? utf8(c.errors[i]) : Rcpp::String(NA_STRING);
    warning[i] = c.warnings[i].empty() ? Rcpp::String(NA_STRING) : utf8(c.warnings[i]);
  }
  const auto column = [](const std::vector<double>& v) { return Rcpp::NumericVector(v.begin(), v.end()); };
  Rcpp::List figureColumns(8), spreadColumns(12), model1Columns(12);
  for (int i = 0; i < 8; ++i) figureColumns[i] = column(c.figures[i]);
  for (int i = 0; i < 12; ++i) spreadColumns[i] = column(c.spreads[i]);
  for (int i = 0; i < 12; ++i) model1Columns[i] = column(c.model1Spreads[i]);
  Rcpp::List out = Rcpp::List::create(
      Rcpp::Named("file") = file, Rcpp::Named("plot") = plot, Rcpp::Named("seed") = column(c.seeds),
      Rcpp::Named("length") = column(c.lengthValues), Rcpp::Named("parameters") = parameterList(p),
      Rcpp::Named("records") = column(c.records), Rcpp::Named("deciduous_records") = column(c.deciduousRecords),
      Rcpp::Named("conifer_records") = column(c.coniferRecords), Rcpp::Named("figures") = figureColumns,
      Rcpp::Named("spreads") = spreadColumns, Rcpp::Named("warnings") = warning, Rcpp::Named("error") = error,
      Rcpp::Named("model1_spreads") = model1Columns, Rcpp::Named("passed") = texts(passed));
  out["told"] = texts(c.told);
  Rcpp::CharacterVector stratum(rows);
  for (std::size_t i = 0; i < rows; ++i) stratum[i] = c.strata[i].empty() ? Rcpp::String(NA_STRING) : utf8(c.strata[i]);
  out["stratum"] = stratum;
  out["edge"] = texts(c.edges);
  Rcpp::List intervalColumns(12);
  for (int i = 0; i < 12; ++i) intervalColumns[i] = column(c.model2Intervals[i]);
  out["model2_intervals"] = intervalColumns;
  Rcpp::CharacterVector reasons(rows);
  for (std::size_t i = 0; i < rows; ++i)
    reasons[i] = c.model2Reasons[i].empty() ? Rcpp::String(NA_STRING) : utf8(c.model2Reasons[i]);
  out["model2_reason"] = reasons;
  out["transects"] = column(c.transectCounts);
  Rcpp::List transectErrorColumns(4);
  for (int i = 0; i < 4; ++i) transectErrorColumns[i] = column(c.transectErrors[i]);
  out["se_transects"] = transectErrorColumns;
  {
    const auto& x = c.transectRows;
    Rcpp::CharacterVector id(x.id.size());
    for (std::size_t i = 0; i < x.id.size(); ++i) id[i] = utf8(x.id[i]);
    out["transect_rows"] = Rcpp::List::create(
        Rcpp::Named("row") = column(x.row), Rcpp::Named("id") = id, Rcpp::Named("length") = column(x.length),
        Rcpp::Named("slope") = column(x.slope), Rcpp::Named("horizontal_length") = column(x.horizontal),
        Rcpp::Named("records") = column(x.records), Rcpp::Named("carbon") = column(x.carbon),
        Rcpp::Named("pieces") = column(x.pieces), Rcpp::Named("volume") = column(x.volume),
        Rcpp::Named("surface") = column(x.surface));
  }
  appendUnitNames(out, p.values.units);
  // The call's own, and the rows of the densities that no plot of it took.
  std::vector<std::string> callWarnings = p.values.warnings;
  for (std::string& w : densityUse.warnings(p.values.densities)) callWarnings.push_back(std::move(w));
  out["call_warnings"] = texts(callWarnings);
  out["nothing_crossed"] = texts(c.nothing);
  if (deadwood::study::anyCoefficientSe(p.values)) {
    out["se_coefficients"] = Rcpp::List::create(column(c.coefficientErrors[0]), column(c.coefficientErrors[1]));
    out["coefficient_volumes"] = c.coefficientVolumes;
    out["coefficients"] = coefficientList(p.values);
  }
  return out;
}

namespace {

// A figure's summary as R's columns take it: NA where the study library has
// no number (a figure of too few plots). `df` goes to the attribute; after it
// the columns of deadwood-cli's --summary-csv from `level` on, as its rows
// have them.
Rcpp::NumericVector figureRow(const deadwood::study::SummaryRow& row, double level) {
  const deadwood::study::FigureSummary& f = *row.values;
  const auto value = [](double v) { return std::isfinite(v) ? v : NA_REAL; };
  const auto count = [](std::uint64_t n) { return n > 0 ? static_cast<double>(n) : NAN; };
  const deadwood::study::FigureTotal none{NAN, NAN, NAN, NAN, NAN, NAN};
  const deadwood::study::FigureTotal& t = f.total ? *f.total : none;
  Rcpp::NumericVector out = Rcpp::NumericVector::create(
      Rcpp::Named("plots") = static_cast<double>(f.n), Rcpp::Named("mean") = f.n > 0 ? value(f.mean) : NA_REAL,
      Rcpp::Named("sd") = value(f.sd), Rcpp::Named("se") = value(f.se), Rcpp::Named("ci95_low") = value(f.ciLow),
      Rcpp::Named("ci95_high") = value(f.ciHigh),
      Rcpp::Named("df_attribute") = f.df > 0 ? f.df : (f.n > 1 ? static_cast<double>(f.n - 1) : NA_REAL));
  const std::pair<const char*, double> columns[] = {
      {"level", deadwood::study::levelPercent(level)}, {"df", row.df}, {"stand_area", row.area},
      {"sampled_fraction", row.fraction}, {"ci_low", f.levelLow}, {"ci_high", f.levelHigh},
      {"relative_half_width", f.relativeHalfWidth}, {"total", t.value}, {"total_se", t.se},
      {"total_ci_low", t.levelLow}, {"total_ci_high", t.levelHigh}, {"deff", f.deff ? *f.deff : NAN},
      {"ci_positive_low", f.positive ? f.positiveLow : NAN}, {"ci_positive_high", f.positive ? f.positiveHigh : NAN},
      {"plan_plots", count(row.plan.plots)}, {"plan_proportional", count(row.plan.proportional)},
      {"plan_neyman", count(row.plan.neyman)}, {"plan_runs", count(row.plan.runs)}};
  Rcpp::CharacterVector names = out.names();
  for (const auto& [name, v] : columns) {
    out.push_back(value(v));
    names.push_back(name);
  }
  out.names() = names;
  return out;
}

// The rows of one kind (the stand's, a stratum's, the comparisons') and
// their designs.
Rcpp::List figureRows(const std::vector<deadwood::study::SummaryRow>& rows, deadwood::study::SummaryRow::Kind kind,
                      const deadwood::study::StratumSummary* stratum, double level) {
  Rcpp::List out;
  Rcpp::CharacterVector designs;
  for (const deadwood::study::SummaryRow& row : rows) {
    if (row.kind != kind) continue;
    if (row.stratum != stratum) continue;
    out.push_back(figureRow(row, level));
    designs.push_back(row.design);
  }
  return Rcpp::List::create(Rcpp::Named("rows") = out, Rcpp::Named("design") = designs);
}

// The strata argument of summary(): the path of a strata table, or a data
// frame of stratum and area (ha) read as the same table would be.
deadwood::StrataTable strataArgument(SEXP strata) {
  if (TYPEOF(strata) == STRSXP && Rf_length(strata) == 1 && STRING_ELT(strata, 0) != NA_STRING) {
    try {
      return deadwood::StrataTable::read(Rf_translateCharUTF8(STRING_ELT(strata, 0)));
    } catch (const deadwood::Failure& f) {
      throw deadwood::Failure(std::string("strata: ") + f.what());
    }
  }
  if (TYPEOF(strata) != VECSXP)
    throw deadwood::Failure("strata: нужен путь к таблице стратов или таблица stratum, area");
  const Rcpp::List frame(strata);
  const Rcpp::CharacterVector names = frame.names();
  const auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  if (!has("stratum") || !has("area"))
    throw deadwood::Failure("strata: в таблице стратов нужны столбцы stratum и area");
  const SEXP name = frame["stratum"], area = frame["area"];
  if (TYPEOF(name) != STRSXP) throw deadwood::Failure("strata$stratum: нужны названия стратов (текст)");
  if (TYPEOF(area) != REALSXP && TYPEOF(area) != INTSXP) throw deadwood::Failure("strata$area: нужны числа (га)");
  const Rcpp::NumericVector areas(area);
  std::string text = "stratum;area\n";
  for (R_xlen_t i = 0; i < Rf_xlength(name); ++i) {
    const std::string row = ", строка " + std::to_string(i + 1) + ": ";
    if (STRING_ELT(name, i) == NA_STRING) throw deadwood::Failure("strata$stratum" + row + "страт NA");
    const std::string n = Rf_translateCharUTF8(STRING_ELT(name, i));
    if (n.find_first_of(";\"\r\n") != std::string::npos)
      throw deadwood::Failure("strata$stratum" + row + "страт с «;», кавычкой или концом строки");
    if (!std::isfinite(areas[i])) throw deadwood::Failure("strata$area" + row + "площадь не число");
    text += n + ";" + shortest(static_cast<double>(areas[i])) + "\n";
  }
  return deadwood::StrataTable::fromText("(таблица стратов)", text);
}

}  // namespace

// The summary of a study table (study()'s columns) by the study library, as
// deadwood-cli --summary makes it: each plot that succeeded with its figures,
// its model-2 runs' spread, its own transect length and its stratum.
// [[Rcpp::export(.dw_summary)]]
Rcpp::List dw_summary(Rcpp::List table, double files, SEXP standArea, SEXP plan, SEXP strata, std::string level,
                      SEXP coefficients, std::string unitsName) {
  try {
    namespace study = deadwood::study;
    // study()'s own: its columns and lengths in its units.
    const deadwood::Units units = deadwood::unitsNamed(unitsName).value_or(deadwood::Units::Metric);
    const Rcpp::CharacterVector error = table["error"];
    const Rcpp::NumericVector length = table["length"];
    const Rcpp::CharacterVector names = table.names();
    const auto has = [&](const char* column) { return std::find(names.begin(), names.end(), column) != names.end(); };
    const bool hasStratum = has("stratum");
    const Rcpp::CharacterVector stratum = hasStratum ? Rcpp::CharacterVector(table["stratum"]) : Rcpp::CharacterVector();
    // Model 2's summary is of the plots it ran on.
    const bool hasReason = has("model2_reason");
    const Rcpp::CharacterVector reason = hasReason ? Rcpp::CharacterVector(table["model2_reason"]) : Rcpp::CharacterVector();
    std::vector<study::PlotResult> plots;
    for (R_xlen_t i = 0; i < error.size(); ++i) {
      if (error[i] != NA_STRING) continue;
      study::PlotResult r;
      for (const study::PlotFigure& f : study::Model1Figures)
        r.results.*f.value = Rcpp::NumericVector(table[study::figureColumn(f.model, f.quantity, units)])[i];
      for (const study::PlotFigure& f : study::Model2Figures)
        r.results.*f.value = Rcpp::NumericVector(table[study::figureColumn(f.model, f.quantity, units)])[i];
      const auto sd = [&](const char* quantity) {
        return Rcpp::NumericVector(table[study::figureColumn("model2", quantity, units, "_sd")])[i];
      };
      if (!ISNA(sd("carbon")))
        r.spread = study::RunSpread{sd("carbon"), sd("volume"), sd("surface"), sd("pieces")};
      r.parameters.length = static_cast<std::int16_t>(length[i]);
      r.length = length[i];  // as the estimate took it, a decimal too
      if (hasReason && reason[i] != NA_STRING) r.model2Reason = Rf_translateCharUTF8(reason[i]);
      r.parameters.units = units;
      if (hasStratum && stratum[i] != NA_STRING) r.stratum = Rf_translateCharUTF8(stratum[i]);
      // study()'s split by coefficient, where some coefficient has an error.
      if (!Rf_isNull(coefficients)) {
        const SEXP v = Rcpp::List(Rcpp::List(coefficients)["volumes"])[i];
        if (!Rf_isNull(v)) {
          const Rcpp::List own(v);
          const std::vector<double> groups = doubles(own["model2_densities"]);
          r.coefficientVolumes = deadwood::CoefficientVolumes{doubles(own["model1"]), doubles(own["model2"]),
                                                              std::vector<float>(groups.begin(), groups.end())};
        }
      }
      plots.push_back(std::move(r));
    }
    study::StudyDesign design;
    design.standAreaName = "stand_area";
    design.strataName = "strata";
    if (!Rf_isNull(standArea)) design.standArea = Rf_asReal(standArea);
    if (!Rf_isNull(plan)) design.plan = Rf_asReal(plan);
    const std::optional<double> confidence = study::summaryLevel(level);
    if (!confidence) throw deadwood::Failure("level: " + study::summaryLevelRefusal(level));
    design.level = *confidence;
    std::optional<deadwood::StrataTable> table_;
    if (!Rf_isNull(strata)) {
      table_ = strataArgument(strata);
      design.strata = &*table_;
    }
    study::Parameters call =
        Rf_isNull(coefficients) ? study::Parameters{} : coefficientsOf(Rcpp::List(coefficients)["coefficients"]);
    call.units = units;
    const study::StudySummary s = study::summarise(
        plots, study::StudyCount{static_cast<std::size_t>(files), static_cast<std::size_t>(error.size())},
call, design);
    using Kind = study::SummaryRow::Kind;
    const std::vector<study::SummaryRow> rows = study::summaryRows(s);
    const bool area = study::hasStandArea(s.design) || study::isStratified(s.design);
    Rcpp::List out = Rcpp::List::create(
        Rcpp::Named("design") = study::designName(s.design), Rcpp::Named("plots") = static_cast<double>(s.plots),
        Rcpp::Named("stand_area") = area ? s.standArea : NA_REAL,
        Rcpp::Named("sampled_fraction") = area ? s.fraction : NA_REAL,
        Rcpp::Named("level") = static_cast<double>(study::levelPercent(s.level)),
        Rcpp::Named("figures") = figureRows(rows, Kind::Stand, nullptr, s.level),
        Rcpp::Named("comparison") = figureRows(rows, Kind::Comparison, nullptr, s.level));
    const auto count = [](std::uint64_t n) { return n > 0 ? static_cast<double>(n) : NA_REAL; };
    // Each allocation's plots per figure of the two models: the stand's total
    // (no stratum), or stratum h's share; NA where none can be said.
    const auto allocated = [&](study::Allocation study::FigurePlan::*rule, std::optional<std::size_t> h) {
      Rcpp::NumericVector v;
      for (const auto* part : {&s.plan->model1, &s.plan->model2})
        for (const study::FigurePlan& f : *part) {
          const study::Allocation& a = f.*rule;
          v.push_back(!h ? count(a.plots) : *h < a.byStratum.size() ? count(a.byStratum[*h]) : NA_REAL);
        }
      return v;
    };
    Rcpp::List strataOut;
    for (std::size_t k = 0; k < s.strata.size(); ++k) {
      const study::StratumSummary& h = s.strata[k];
      Rcpp::List stratum = Rcpp::List::create(
          Rcpp::Named("stratum") = utf8(h.name), Rcpp::Named("area") = h.area, Rcpp::Named("weight") = h.weight,
          Rcpp::Named("plots") = static_cast<double>(h.plots), Rcpp::Named("sampled_fraction") = h.fraction,
          Rcpp::Named("figures") = figureRows(rows, Kind::Stratum, &h, s.level));
      strataOut.push_back(stratum);
    }
    out["strata"] = strataOut;
    if (s.coefficientErrors) {
      Rcpp::List errors;
      for (const study::CombinedError* e : {&s.coefficientErrors->carbon1, &s.coefficientErrors->carbon2})
        errors.push_back(Rcpp::NumericVector::create(
            Rcpp::Named("se_sampling") = std::isfinite(e->sampling) ? e->sampling : NA_REAL,
            Rcpp::Named("se_coefficients") = e->coefficients, Rcpp::Named("se_total") = e->total,
            Rcpp::Named("df_total") = std::isfinite(e->df) ? e->df : R_PosInf,
            Rcpp::Named("ci95_total_low") = e->ciLow, Rcpp::Named("ci95_total_high") = e->ciHigh,
            Rcpp::Named("ci_total_low") = e->levelLow, Rcpp::Named("ci_total_high") = e->levelHigh,
            Rcpp::Named("relative_half_width_total") = e->relativeHalfWidth));
      out["coefficient_errors"] = errors;
    }
    if (s.plan) {
      Rcpp::NumericVector cv, needed, runs;
      for (const auto* part : {&s.plan->model1, &s.plan->model2})
        for (const study::FigurePlan& f : *part) {
          cv.push_back(std::isfinite(f.cv) ? f.cv : NA_REAL);
          needed.push_back(count(f.plots));
        }
      for (std::size_t i = 0; i < s.plan->model1.size(); ++i) runs.push_back(NA_REAL);
      for (const std::uint64_t r : s.plan->runs) runs.push_back(count(r));
      out["plan"] = Rcpp::List::create(Rcpp::Named("half_width") = s.plan->halfWidth,
                                       Rcpp::Named("level") = s.plan->level * 100, Rcpp::Named("cv") = cv,
                                       Rcpp::Named("plots") = needed, Rcpp::Named("runs") = runs,
                                       Rcpp::Named("proportional") = allocated(&study::FigurePlan::proportional, {}),
                                       Rcpp::Named("neyman") = allocated(&study::FigurePlan::neyman, {}));
    }
    appendUnitNames(out, units);
    return out;
  } catch (const std::exception& e) {
    Rcpp::stop(std::string(e.what()));
  }
}
