#include "deadwood/Densities.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DataShape.h"
#include "deadwood/Failure.h"
#include "deadwood/detail/FileText.h"
#include "deadwood/detail/LookAlikeCodes.h"
#include "deadwood/ParamText.h"
#include "deadwood/QuotedText.h"
#include "deadwood/detail/SettingsTable.h"
#include "deadwood/detail/TableColumns.h"

namespace deadwood {
namespace {

enum class Role { Code, Decay, Density, Se, Other };

Role roleOf(std::string_view name) {
  switch (columnNamed(name)) {
    case Column::Code:
      return Role::Code;
    case Column::Decay:
      return Role::Decay;
    default:
      break;
  }
  std::string folded;
  for (char c : name)
    if (c != ' ' && c != '\t') folded += c;
  for (const char* n : {"Плотность", "плотность", "ПЛОТНОСТЬ", "density", "Density", "DENSITY"})
    if (folded == n || folded.starts_with(std::string(n) + "(") || folded.starts_with(std::string(n) + "["))
      return Role::Density;
  for (const char* n : {"СКО", "ско", "se", "SE", "Se"})
    if (folded == n || folded.starts_with(std::string(n) + "(") || folded.starts_with(std::string(n) + "["))
      return Role::Se;
  return Role::Other;
}

// The density's standard error as written: empty is none (0), otherwise a
// number ≥ 0 by the density column's rules.
double seOf(const std::string& written, const std::string& at) {
  if (written.empty()) return 0;
  std::string number = written;
  if (!hasNumberForm(number, true))
    throw Failure(at + "СКО плотности " + quotedForMessage(written) + " не является числом");
  std::replace(number.begin(), number.end(), ',', '.');
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  double value = 0;
  const auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
  if (ec != std::errc{} || end != number.data() + number.size() || !(value >= 0) || !std::isfinite(value))
    throw Failure(at + "СКО плотности " + quotedForMessage(written) + " вне диапазона (не меньше 0)");
  return value;
}

}  // namespace

bool DensityTable::anySe() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const DensityRow& r) { return r.se > 0; });
}

DensityTable DensityTable::read(const std::string& path) {
  return fromText(path, readFileText(path, DensityTableKind));
}

DensityTable DensityTable::fromText(const std::string& path, const std::string& bytes) {
  const std::string shown = "Таблица плотностей " + shownPath(path);
  const std::string text = decodeFileText(shownPath(path), bytes, DensityTableKind);
  const std::optional<SettingsTable> table = readSettingsTable(text, shown);
  if (!table) throw Failure(shown + " пуста: нужна строка заголовка (Код;Стадия;Плотность) и строки плотностей");
  const std::vector<std::string>& header = table->header.fields;
  std::optional<std::size_t> code, decay, density, se;
  for (std::size_t c = 0; c < header.size(); ++c) {
    switch (roleOf(header[c])) {
      case Role::Code:
        if (!code) code = c;
        break;
      case Role::Decay:
        if (!decay) decay = c;
        break;
      case Role::Density:
        if (!density) density = c;
        break;
      case Role::Se:
        if (!se) se = c;
        break;
      case Role::Other:
        break;
    }
  }
  if (!code || !density)
    throw Failure(missingColumns(*table, shown, code ? nullptr : "«Код» (или «Порода»)",
                                 density ? nullptr : "«Плотность»"));
  DensityTable out;
  out.shown_ = shown;
  for (const SettingsRow& r : table->rows) {
    const std::string at = shown + ", строка " + std::to_string(r.line) + ": ";
    DensityRow row;
    row.line = r.line;
    row.code = r.field(*code);
    if (row.code.empty()) throw Failure(at + "нет кода породы");
    if (decay) row.decay = r.field(*decay);
    if (!row.decay.empty() && !(row.decay.size() == 1 && row.decay[0] >= '1' && row.decay[0] <= '5'))
      throw Failure(at + "стадия разложения " + quotedForMessage(row.decay) + " — не целое число от 1 до 5");
    const std::string written = r.field(*density);
    std::string number = written;
    if (!hasNumberForm(number, true)) throw Failure(at + "плотность " + quotedForMessage(number) + " не является числом");
    std::replace(number.begin(), number.end(), ',', '.');
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, number.data() + number.size(), row.density);
    if (ec != std::errc{} || end != number.data() + number.size() || !(row.density >= 0))
      throw Failure(at + "плотность " + quotedForMessage(written) + " вне диапазона (не меньше 0)");
    if (se) row.se = seOf(r.field(*se), at);
    for (const DensityRow& before : out.rows_)
      if (before.code == row.code && before.decay == row.decay)
        throw Failure(at + "порода " + quotedForMessage(row.code) +
                      (row.decay.empty() ? std::string() : ", стадия " + row.decay) + " уже задана в строке " +
                      std::to_string(before.line));
    if (const std::string w = densityWarning(written, row.density, shown + ", строка " + std::to_string(r.line) + ", плотность"); !w.empty())
      out.warnings_.push_back(w);
    out.rows_.push_back(std::move(row));
  }
  return out;
}

std::optional<std::size_t> DensityTable::rowFor(const std::string& code, const std::string& decay) const {
  if (!decay.empty())
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].code == code && rows_[i].decay == decay) return i;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].code == code && rows_[i].decay.empty()) return i;
  return std::nullopt;
}

std::optional<float> DensityTable::find(const std::string& code, const std::string& decay) const {
  if (const auto at = rowFor(code, decay)) return rows_[*at].density;
  return std::nullopt;
}

std::vector<std::string> DensityTable::unusedRowWarnings(const std::vector<bool>& used,
                                                         const std::vector<std::string>& codes) const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (i < used.size() && used[i]) continue;
    const DensityRow& r = rows_[i];
    std::string w = shown_ + ", строка " + std::to_string(r.line) + ": ";
    if (std::find(codes.begin(), codes.end(), r.code) != codes.end()) {
      w += "плотность породы " + quotedForMessage(r.code) + (r.decay.empty() ? "" : ", стадии " + r.decay) +
           " не взята ни одной записью" +
           (r.decay.empty() ? " (у каждой записи этой породы своя строка стадии)" : " (записей этой стадии нет)");
    } else {
      w += "порода " + quotedForMessage(r.code) + " не встречается в данных, плотность строки не использована";
      for (const std::string& code : codes)
        if (const std::string told = lookAlikeNote(r.code, code); !told.empty()) {
          w += "; " + told;
          break;
        }
    }
    out.push_back(w);
  }
  return out;
}

}  // namespace deadwood
