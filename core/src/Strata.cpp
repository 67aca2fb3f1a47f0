#include "deadwood/Strata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "DataShape.h"
#include "deadwood/Failure.h"
#include "deadwood/detail/FileText.h"
#include "deadwood/QuotedText.h"
#include "deadwood/detail/SettingsTable.h"
#include "deadwood/detail/TableColumns.h"

namespace deadwood {
namespace {

bool isArea(std::string_view name) {
  const std::string f = foldedName(name);
  return f == "площадь" || f == "area";
}

}  // namespace

StrataTable StrataTable::read(const std::string& path) { return fromText(path, readFileText(path, StrataTableKind)); }

StrataTable StrataTable::fromText(const std::string& path, const std::string& bytes) {
  const std::string shown = "Таблица стратов " + shownPath(path);
  const std::string text = decodeFileText(shownPath(path), bytes, StrataTableKind);
  const std::optional<SettingsTable> rows = readSettingsTable(text, shown);
  if (!rows) throw Failure(shown + " пуста: нужна строка заголовка (Страт;Площадь) и строки стратов");
  const std::vector<std::string>& header = rows->header.fields;
  std::optional<std::size_t> name, area;
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (!name && columnNamed(header[c]) == Column::Stratum) name = c;
    if (!area && isArea(header[c])) area = c;
  }
  if (!name || !area)
    throw Failure(missingColumns(*rows, shown, name ? nullptr : "«Страт» (stratum)", area ? nullptr : "«Площадь» (area)"));
  StrataTable table;
  table.path_ = path;
  for (const SettingsRow& r : rows->rows) {
    const std::string at = shown + ", строка " + std::to_string(r.line) + ": ";
    Stratum s;
    s.line = r.line;
    s.name = r.field(*name);
    if (s.name.empty()) throw Failure(at + "не указан страт");
    const std::string written = r.field(*area);
    std::string number = written;
    // A comma that separates the fields cannot be the number's, unless the
    // quotes hold it.
    if (!hasNumberForm(number, allowsDecimalComma(rows->separator) || r.isQuoted(*area)))
      throw Failure(at + "площадь страта " + quotedForMessage(s.name) + " " + quotedForMessage(number) +
                    " не является числом");
    std::replace(number.begin(), number.end(), ',', '.');
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, number.data() + number.size(), s.area);
    if (ec != std::errc{} || end != number.data() + number.size() || !std::isfinite(s.area) || !(s.area > 0))
      throw Failure(at + "площадь страта " + quotedForMessage(s.name) + " " + quotedForMessage(written) +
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
