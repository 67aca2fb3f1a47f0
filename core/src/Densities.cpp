#include "deadwood/Densities.h"

#include <algorithm>
#include <charconv>

#include "deadwood/DataBytes.h"
#include "DataShape.h"
#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"
#include "deadwood/TableColumns.h"
#include "deadwood/TextDecoding.h"

namespace deadwood {
namespace {

enum class Role { Code, Decay, Density, Other };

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
  return Role::Other;
}

}  // namespace

DensityTable DensityTable::read(const std::string& path) { return fromText(path, decodeDataText(readDataBytes(path))); }

DensityTable DensityTable::fromText(const std::string& path, const std::string& text) {
  const std::string shown = "Таблица плотностей " + shownPath(path);
  const auto all = tableLines(text);
  std::size_t i = 0;
  while (i < all.size() && isBlankRow(all[i])) ++i;
  if (i == all.size()) throw Failure(shown + " пуста: нужна строка заголовка (Код;Стадия;Плотность) и строки плотностей");
  const char separator = decideSeparator(all[i]);
  const auto header = splitLine(all[i], separator);
  std::optional<std::size_t> code, decay, density;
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
      case Role::Other:
        break;
    }
  }
  if (!code || !density)
    throw Failure(shown + ", строка " + std::to_string(i + 1) + ": в заголовке «" + std::string(all[i]) +
                  "» нет столбцов " + (!code ? std::string("«Код» (или «Порода»)") : std::string()) +
                  (!code && !density ? " и " : "") + (!density ? "«Плотность»" : ""));
  std::vector<DensityRow> rows;
  for (++i; i < all.size(); ++i) {
    if (isBlankRow(all[i])) continue;
    const std::int64_t line = static_cast<std::int64_t>(i) + 1;
    const std::string at = shown + ", строка " + std::to_string(line) + ": ";
    const auto fields = splitLine(all[i], separator);
    const auto field = [&](std::size_t c) { return c < fields.size() ? std::string(fields[c]) : std::string(); };
    DensityRow row;
    row.line = line;
    row.code = field(*code);
    if (row.code.empty()) throw Failure(at + "нет кода породы");
    if (decay) row.decay = field(*decay);
    if (!row.decay.empty() && !(row.decay.size() == 1 && row.decay[0] >= '1' && row.decay[0] <= '5'))
      throw Failure(at + "стадия разложения " + quotedForMessage(row.decay) + " — не целое число от 1 до 5");
    std::string number = field(*density);
    if (!hasNumberForm(number, true)) throw Failure(at + "плотность " + quotedForMessage(number) + " не является числом");
    std::replace(number.begin(), number.end(), ',', '.');
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, number.data() + number.size(), row.density);
    if (ec != std::errc{} || end != number.data() + number.size() || !(row.density >= 0))
      throw Failure(at + "плотность " + quotedForMessage(field(*density)) + " вне диапазона (не меньше 0)");
    for (const DensityRow& r : rows)
      if (r.code == row.code && r.decay == row.decay)
        throw Failure(at + "порода " + quotedForMessage(row.code) +
                      (row.decay.empty() ? std::string() : ", стадия " + row.decay) + " уже задана в строке " +
                      std::to_string(r.line));
    rows.push_back(std::move(row));
  }
  return DensityTable(std::move(rows));
}

std::optional<float> DensityTable::find(const std::string& code, const std::string& decay) const {
  if (!decay.empty())
    for (const DensityRow& r : rows_)
      if (r.code == code && r.decay == decay) return r.density;
  for (const DensityRow& r : rows_)
    if (r.code == code && r.decay.empty()) return r.density;
  return std::nullopt;
}

}  // namespace deadwood
