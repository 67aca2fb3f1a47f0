#include "deadwood/Strata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "DataShape.h"
#include "deadwood/DataBytes.h"
#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"
#include "deadwood/TableColumns.h"
#include "deadwood/TextDecoding.h"

namespace deadwood {
namespace {

bool isArea(std::string_view name) {
  const std::string f = foldedName(name);
  return f == "площадь" || f == "area";
}

}  // namespace

StrataTable StrataTable::read(const std::string& path) { return fromText(path, decodeDataText(readDataBytes(path))); }

StrataTable StrataTable::fromText(const std::string& path, const std::string& text) {
  const std::string shown = "Таблица стратов " + shownPath(path);
  const auto all = tableLines(text);
  std::size_t i = 0;
  while (i < all.size() && isBlankRow(all[i])) ++i;
  if (i == all.size()) throw Failure(shown + " пуста: нужна строка заголовка (Страт;Площадь) и строки стратов");
  const char separator = decideSeparator(all[i]);
  const auto header = splitLine(all[i], separator);
  std::optional<std::size_t> name, area;
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (!name && columnNamed(header[c]) == Column::Stratum) name = c;
    if (!area && isArea(header[c])) area = c;
  }
  if (!name || !area)
    throw Failure(shown + ", строка " + std::to_string(i + 1) + ": в заголовке «" + std::string(all[i]) +
                  "» нет столбцов " + (!name ? std::string("«Страт» (stratum)") : std::string()) +
                  (!name && !area ? " и " : "") + (!area ? "«Площадь» (area)" : ""));
  StrataTable table;
  table.path_ = path;
  for (++i; i < all.size(); ++i) {
    if (isBlankRow(all[i])) continue;
    const std::int64_t line = static_cast<std::int64_t>(i) + 1;
    const std::string at = shown + ", строка " + std::to_string(line) + ": ";
    const auto fields = splitLine(all[i], separator);
    const auto field = [&](std::size_t c) { return c < fields.size() ? std::string(fields[c]) : std::string(); };
    Stratum s;
    s.line = line;
    s.name = field(*name);
    if (s.name.empty()) throw Failure(at + "не указан страт");
    std::string number = field(*area);
    // A comma that separates the fields cannot be the number's.
    if (!hasNumberForm(number, allowsDecimalComma(separator)))
      throw Failure(at + "площадь страта " + quotedForMessage(s.name) + " " + quotedForMessage(number) +
                    " не является числом");
    std::replace(number.begin(), number.end(), ',', '.');
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, number.data() + number.size(), s.area);
    if (ec != std::errc{} || end != number.data() + number.size() || !std::isfinite(s.area) || !(s.area > 0))
      throw Failure(at + "площадь страта " + quotedForMessage(s.name) + " " + quotedForMessage(field(*area)) +
                    " — не положительное число гектаров");
    if (const Stratum* before = table.find(s.name))
      throw Failure(at + "страт " + quotedForMessage(s.name) + " уже задан в строке " + std::to_string(before->line));
    table.strata_.push_back(std::move(s));
  }
  if (table.strata_.empty()) throw Failure(shown + ": нет ни одного страта, только заголовок");
  return table;
}

const Stratum* StrataTable::find(const std::string& name) const {
  for (const Stratum& s : strata_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace deadwood
