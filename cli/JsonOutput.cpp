#include "JsonOutput.h"

#include "CoefficientOutput.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "TreeCodes.h"
#include "deadwood/study/Units.h"

namespace deadwood::cli {
namespace {

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;  // 24 characters hold any 64-bit integer
  out.append(buffer, end);
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t n;
  std::uint32_t cp;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) n = 2, cp = b & 0x1F;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, cp = b & 0x0F;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, cp = b & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

void appendKey(std::string& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\":";
}

}  // namespace

void appendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;  // the shortest form of a double fits in 24 characters
  out.append(buffer, end);
}

void appendJsonPair(std::string& out, const char* key, double low, double high) {
  out += ",\"";
  out += key;
  out += "\":[";
  appendJsonNumber(out, low);
  out += ',';
  appendJsonNumber(out, high);
  out += ']';
}

void appendJsonWhole(std::string& out, double value) {
  // Within ±2^63 the whole value converts exactly; beyond, the double form is exact too.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.2233720368547758e18)
    appendInteger(out, static_cast<std::int64_t>(value));
  else
    appendJsonNumber(out, value);
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
    } else if (c >= 0x80) {
      // A file name need not be UTF-8; JSON must be.
      const std::size_t n = utf8Length(text, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        ++i;
        continue;
      }
      out.append(text.substr(i, n));
      i += n;
      continue;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

namespace {

// The stock keys that the model-2 object and every run share.
void appendStock(std::string& out, double carbon, double volume, double surface, Units u) {
  appendKey(out, study::unitKey("carbon", u));
  appendJsonNumber(out, carbon);
  out += ',';
  appendKey(out, study::unitKey("volume", u));
  appendJsonNumber(out, volume);
  out += ',';
  appendKey(out, study::unitKey("surface", u));
  appendJsonNumber(out, surface);
}

void appendQuantity(std::string& out, const study::RunQuantile& q, Units u) {
  out += '{';
  appendStock(out, q.carbon, q.volume, q.surface, u);
  out += ',';
  appendKey(out, study::unitKey("pieces", u));
  appendJsonNumber(out, q.pieces);
  out += '}';
}

}  // namespace

void appendJsonParameters(std::string& out, const Parameters& p) {
  out += '{';
  appendKey(out, "length");
  appendInteger(out, p.length);
  out += ',';
  // The single-precision values, widened: what the products were formed with.
  appendKey(out, "conifer");
  appendJsonNumber(out, static_cast<double>(p.conifer));
  out += ',';
  appendKey(out, "deciduous");
  appendJsonNumber(out, static_cast<double>(p.deciduous));
  out += ',';
  appendKey(out, "carbon_fraction");
  appendJsonNumber(out, static_cast<double>(p.carbonFraction));
  out += ',';
  appendKey(out, "runs");
  appendInteger(out, p.runs);
  out += ',';
  appendKey(out, "deciduous_codes");
  out += '[';
  for (std::size_t i = 0; i < p.deciduousCodes.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, p.deciduousCodes[i]);
  }
  out += ']';
  if (!p.densities.empty()) {
    out += ',';
    appendKey(out, "densities");
    out += '[';
    for (std::size_t i = 0; i < p.densities.rows().size(); ++i) {
      const DensityRow& row = p.densities.rows()[i];
      if (i > 0) out += ',';
      out += '{';
      appendKey(out, "code");
      appendJsonString(out, row.code);
      out += ',';
      appendKey(out, "decay");
      if (row.decay.empty())
        out += "null";
      else
        appendInteger(out, row.decay[0] - '0');
      out += ',';
      appendKey(out, "density");
      appendJsonNumber(out, static_cast<double>(row.density));
      if (p.densities.anySe()) {
        out += ",\"se\":";
        appendJsonNumber(out, row.se);
      }
      out += '}';
    }
    out += ']';
  }
  // Only where asked for: the JSON of the seed's model 2 stays as it was.
  if (p.edge != Edge::Clip) {
    out += ',';
    appendKey(out, "edge");
    appendJsonString(out, edgeName(p.edge));
  }
  if (p.bootstrap > 0) {
    out += ',';
    appendKey(out, "bootstrap");
    appendInteger(out, p.bootstrap);
  }
  // Likewise model 1's corrections: only where given.
  if (p.sec != 1) {
    out += ',';
    appendKey(out, "sec");
    appendJsonNumber(out, p.sec);
  }
  if (p.halfPi != HalfPi::Rough) {
    out += ',';
    appendKey(out, "half_pi");
    appendJsonString(out, halfPiName(p.halfPi));
  }
  appendJsonCoefficientSe(out, p);
  if (p.units != Units::Metric) {
    out += ',';
    appendKey(out, "units");
    appendJsonString(out, unitsName(p.units));
  }
  out += '}';
}

namespace {

// What the plot is and how it was estimated: its file, plot and stratum, the
// program's version, the parameters, the seed, the records.
void appendIdentity(std::string& out, std::string_view file, const study::PlotResult& r) {
  appendKey(out, "file");
  appendJsonString(out, file);
  out += ',';
  if (!r.plot.empty()) {
    appendKey(out, "plot");
    appendJsonString(out, r.plot);
    out += ',';
  }
  if (!r.stratum.empty()) {
    appendKey(out, "stratum");
    appendJsonString(out, r.stratum);
    out += ',';
  }
  appendKey(out, "version");
  appendJsonString(out, DEADWOOD_VERSION);
  out += ',';
  appendKey(out, "parameters");
  appendJsonParameters(out, r.parameters);
  out += ',';
  appendKey(out, "seed");
  appendInteger(out, r.seed);
  out += ',';
  appendKey(out, "records");
  appendInteger(out, r.results.records);
  // Where a field table's own length, as read, stands in for the parameter's.
  if (r.length > 0 && r.length != r.parameters.length) {
    out += ',';
    appendKey(out, "horizontal_length");
    appendJsonNumber(out, r.length);
  }
}

// The records of each group and of each code.
void appendSpecies(std::string& out, const study::PlotResult& r) {
  appendKey(out, "species");
  out += '{';
  const SpeciesGroups groups = speciesGroups(r.species, r.parameters.deciduousCodes);
  appendKey(out, "deciduous");
  appendInteger(out, groups.deciduous);
  out += ',';
  appendKey(out, "conifer");
  appendInteger(out, groups.conifer);
  out += ',';
  appendKey(out, "codes");
  out += '{';
  for (std::size_t i = 0; i < r.species.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, r.species[i].code);
    out += ':';
    appendInteger(out, r.species[i].records);
  }
  out += "}}";
}

// Only when there are any, after a comma.
void appendWarnings(std::string& out, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  out += ',';
  appendKey(out, "warnings");
  out += '[';
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, warnings[i]);
  }
  out += ']';
}

// Model 1's four figures and their standard errors, inside its object.
void appendModel1Figures(std::string& out, const FinalResults& f, const Model1Errors& e, Units u) {
  appendKey(out, study::unitKey("carbon", u));
  appendJsonNumber(out, f.carbon1);
  out += ',';
  appendKey(out, study::unitKey("pieces", u));
  appendJsonWhole(out, f.pieces1);
  if (std::isnan(f.pieces1)) {
    out += ',';
    appendKey(out, "pieces_reason");
    appendJsonString(out, PiecesWithoutLength);
  }
  out += ',';
  appendKey(out, study::unitKey("volume", u));
  appendJsonNumber(out, f.volume1);
  out += ',';
  appendKey(out, study::unitKey("surface", u));
  appendJsonNumber(out, f.surface1);
  out += ',';
  appendKey(out, "se");
  appendQuantity(out, study::RunQuantile{e.carbon, e.volume, e.surface, e.pieces}, u);
}

// Model 1's figures, their standard errors and 95% intervals.
void appendModel1(std::string& out, const study::PlotResult& r) {
  const Units u = r.parameters.units;
  appendKey(out, "model1");
  out += '{';
  appendModel1Figures(out, r.results, r.model1Error, u);
  out += ',';
  appendKey(out, "ci95");
  out += '{';
  const auto interval = [&](const char* key, double study::Model1Bound::*value, bool first) {
    if (!first) out += ',';
    appendKey(out, study::unitKey(key, u));
    out += '[';
    appendJsonNumber(out, r.ciLow.*value);
    out += ',';
    appendJsonNumber(out, r.ciHigh.*value);
    out += ']';
  };
  interval("carbon", &study::Model1Bound::carbon, true);
  interval("volume", &study::Model1Bound::volume, false);
  interval("surface", &study::Model1Bound::surface, false);
  interval("pieces", &study::Model1Bound::pieces, false);
  out += '}';
  // From the spread between the plot's transects, where it has two or more.
  if (r.transectError) {
    const Model1Errors& t = *r.transectError;
    out += ',';
    appendKey(out, "se_transects");
    appendQuantity(out, study::RunQuantile{t.carbon, t.volume, t.surface, t.pieces}, u);
  }
  appendJsonPlotCoefficients(out, r, false);
  out += '}';
}

// Each transect of the plot: its lengths, its slope and its own model 1.
void appendTransects(std::string& out, const std::vector<study::TransectResult>& transects, Units u) {
  out += ',';
  appendKey(out, "transects");
  out += '[';
  for (std::size_t i = 0; i < transects.size(); ++i) {
    const study::TransectResult& t = transects[i];
    if (i > 0) out += ',';
    out += '{';
    appendKey(out, "id");
    appendJsonString(out, t.id);
    out += ',';
    appendKey(out, "length");
    appendJsonNumber(out, t.length);
    out += ',';
    appendKey(out, "slope");
    appendJsonNumber(out, t.slope);
    out += ',';
    appendKey(out, "horizontal_length");
    appendJsonNumber(out, t.horizontal);
    out += ',';
    appendKey(out, "records");
    appendInteger(out, t.records);
    out += ',';
    appendKey(out, "model1");
    out += '{';
    appendModel1Figures(out, t.model1, t.se, u);
    out += "}}";
  }
  out += ']';
}

// The runs' standard deviations: null for a single run.
void appendRunSpread(std::string& out, const std::optional<study::RunSpread>& spread, Units u) {
  appendKey(out, "sd");
  out += '{';
  const auto value = [&](const char* key, double study::RunSpread::*field, bool first) {
    if (!first) out += ',';
    appendKey(out, study::unitKey(key, u));
    if (spread)
      appendJsonNumber(out, (*spread).*field);
    else
      out += "null";
  };
  value("carbon", &study::RunSpread::carbon, true);
  value("volume", &study::RunSpread::volume, false);
  value("surface", &study::RunSpread::surface, false);
  value("pieces", &study::RunSpread::pieces, false);
  out += '}';
}

void appendRuns(std::string& out, const std::vector<RunRecord>& runs, Units u) {
  appendKey(out, "runs");
  out += '[';
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RunRecord& run = runs[i];
    if (i > 0) out += ',';
    out += '{';
    appendStock(out, run.carbon, run.volume, run.surface, u);
    out += ',';
    appendKey(out, study::unitKey("pieces", u));
    appendJsonNumber(out, run.pieces);
    out += ',';
    appendKey(out, "drawn");
    appendInteger(out, run.drawn);
    out += '}';
  }
  out += ']';
}

// Model 2's interval from its replicates: the standard error and the 95 %
// interval of each figure, and how many replicates.
void appendBootstrap(std::string& out, const study::Model2Bootstrap& b, Units u) {
  const std::pair<const char*, const study::BootstrapFigure*> figures[] = {
      {"carbon", &b.carbon}, {"volume", &b.volume}, {"surface", &b.surface}, {"pieces", &b.pieces}};
  out += ',';
  appendKey(out, "replicates");
  appendInteger(out, b.replicates);
  out += ',';
  appendKey(out, "se");
  out += '{';
  for (std::size_t i = 0; i < std::size(figures); ++i) {
    if (i > 0) out += ',';
    appendKey(out, study::unitKey(figures[i].first, u));
    appendJsonNumber(out, figures[i].second->se);
  }
  out += "},";
  appendKey(out, "ci95");
  out += '{';
  for (std::size_t i = 0; i < std::size(figures); ++i) {
    if (i > 0) out += ',';
    appendKey(out, study::unitKey(figures[i].first, u));
    out += '[';
    appendJsonNumber(out, figures[i].second->low);
    out += ',';
    appendJsonNumber(out, figures[i].second->high);
    out += ']';
  }
  out += '}';
}

// Model 2's averages, the runs' spread and quantiles, each run, and with
// replicates its interval; null and the reason where it was not run.
void appendModel2(std::string& out, const study::PlotResult& r) {
  const Units u = r.parameters.units;
  appendKey(out, "model2");
  if (!r.model2Reason.empty()) {
    out += "null,";
    appendKey(out, "model2_reason");
    appendJsonString(out, r.model2Reason);
    return;
  }
  out += '{';
  appendStock(out, r.results.carbon2, r.results.volume2, r.results.surface2, u);
  out += ',';
  appendKey(out, study::unitKey("pieces", u));
  appendJsonWhole(out, r.results.pieces2);
  out += ',';
  appendRunSpread(out, r.spread, u);
  out += ',';
  appendKey(out, "q025");
  appendQuantity(out, r.low, u);
  out += ',';
  appendKey(out, "q975");
  appendQuantity(out, r.high, u);
  out += ',';
  appendRuns(out, r.runs, u);
  if (r.bootstrap) appendBootstrap(out, *r.bootstrap, u);
  appendJsonPlotCoefficients(out, r, true);
  out += '}';
}

}  // namespace

std::string jsonLine(std::string_view file, const study::PlotResult& r) {
  std::string out;
  out.reserve(384 + r.runs.size() * 110);
  out += '{';
  appendIdentity(out, file, r);
  out += ',';
  appendSpecies(out, r);
  appendWarnings(out, r.warnings);
  out += ',';
  appendModel1(out, r);
  out += ',';
  appendModel2(out, r);
  if (!r.transects.empty()) appendTransects(out, r.transects, r.parameters.units);
  out += '}';
  return out;
}

std::string jsonErrorLine(std::string_view file, std::string_view message) {
  std::string out = "{";
  appendKey(out, "file");
  appendJsonString(out, file);
  out += ',';
  appendKey(out, "error");
  appendJsonString(out, message);
  out += '}';
  return out;
}

std::string jsonPlotErrorLine(std::string_view file, std::string_view plot, std::string_view message) {
  std::string out = "{";
  appendKey(out, "file");
  appendJsonString(out, file);
  out += ',';
  appendKey(out, "plot");
  appendJsonString(out, plot);
  out += ',';
  appendKey(out, "error");
  appendJsonString(out, message);
  out += '}';
  return out;
}

}  // namespace deadwood::cli
