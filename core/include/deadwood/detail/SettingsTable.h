#pragma once
// A small table of settings (densities, strata) as a spreadsheet saves it: a
// header line, then a row of fields per line. A field in double quotes may
// hold separators, line ends and doubled quotes, as in RFC 4180; the
// separator is the header's (DataShape's decideSeparator).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deadwood {

struct SettingsRow {
  std::int64_t line = 0;            // where the row begins, from 1
  std::vector<std::string> fields;  // without blanks around them; a quoted one without its quotes, "" as "
  std::vector<bool> quoted;         // of each field
  // The field at that column; empty past the row's end.
  std::string field(std::size_t column) const { return column < fields.size() ? fields[column] : std::string(); }
  bool isQuoted(std::size_t column) const { return column < quoted.size() && quoted[column]; }
};

struct SettingsTable {
  char separator = ',';
  std::string headerText;  // the header line as written
  SettingsRow header;
  std::vector<SettingsRow> rows;  // rows of blanks and separators only are left out
};

// The table of UTF-8 `text`, or none when it holds no line but blank ones.
// Throws Failure beginning with `shown` («Таблица плотностей d.txt») and
// naming the line: a quote not closed, text after a closing quote, a row with
// more fields than the header (a decimal comma in a table separated by
// commas splits its number in two).
std::optional<SettingsTable> readSettingsTable(std::string_view text, const std::string& shown);

// The refusal of a header without the columns a table needs: «<shown>,
// строка 1: в заголовке «…» нет столбцов «Код» и «Плотность»», naming those
// given (null: found).
std::string missingColumns(const SettingsTable& table, const std::string& shown, const char* first,
                           const char* second);

}  // namespace deadwood
