#include "deadwood/detail/SettingsTable.h"

#include <algorithm>

#include "DataShape.h"
#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"

namespace deadwood {
namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Blanks, ';' and ',' only: an empty spreadsheet row of either separator.
bool isBlankRow(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == ';' || c == ','; });
}

class Reader {
 public:
  Reader(std::string_view text, const std::string& shown) : text_(text), shown_(shown) {}

  // Past the blank lines; the header's line, or empty at the end.
  std::string_view firstLine() {
    while (pos_ < text_.size()) {
      const std::string_view line = restOfLine();
      if (!isBlankRow(line)) return line;
      pos_ += line.size();
      lineEnd();
    }
    return {};
  }

  bool atEnd() const { return pos_ >= text_.size(); }

  // The row from here, and whether it holds only blanks and separators.
  SettingsRow row(char separator, bool& blank) {
    SettingsRow r;
    r.line = line_;
    const std::size_t from = pos_;
    const bool tabIsBlank = separator != '\t';
    const auto isBlank = [&](char c) { return c == ' ' || (c == '\t' && tabIsBlank); };
    for (;;) {
      while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
      std::string field;
      bool quoted = false;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        quoted = true;
        const std::int64_t opened = line_;
        ++pos_;
        for (;;) {
          const std::size_t close = text_.find('"', pos_);
          if (close == std::string_view::npos) fail(opened, "нет закрывающей кавычки");
          for (std::size_t i = pos_; i < close; ++i)
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == close || text_[i + 1] != '\n'))) ++line_;
          field.append(text_.substr(pos_, close - pos_));
          pos_ = close + 1;
          if (pos_ < text_.size() && text_[pos_] == '"') {  // a doubled quote is one quote of the text
            field += '"';
            ++pos_;
            continue;
          }
          break;
        }
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
        if (pos_ < text_.size() && text_[pos_] != separator && !isLineEnd(text_[pos_]))
          fail(line_, std::string("после закрывающей кавычки ожидается ") + separatorName(separator) +
                          " или конец строки");
      } else {
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != separator && !isLineEnd(text_[end])) ++end;
        std::size_t last = end;
        while (last > pos_ && isBlank(text_[last - 1])) --last;
        field.assign(text_.substr(pos_, last - pos_));
        pos_ = end;
      }
      r.fields.push_back(std::move(field));
      r.quoted.push_back(quoted);
      if (pos_ < text_.size() && text_[pos_] == separator) {
        ++pos_;
        continue;
      }
      blank = isBlankRow(text_.substr(from, pos_ - from));
      lineEnd();
      return r;
    }
  }

  [[noreturn]] void fail(std::int64_t line, const std::string& what) const {
    throw Failure(shown_ + ", строка " + std::to_string(line) + ": " + what);
  }

 private:
  std::string_view restOfLine() const {
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    return text_.substr(pos_, end - pos_);
  }

  void lineEnd() {
    if (pos_ >= text_.size()) return;
    pos_ += text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
    ++line_;
  }

  std::string_view text_;
  const std::string& shown_;
  std::size_t pos_ = 0;
  std::int64_t line_ = 1;
};

}  // namespace

std::optional<SettingsTable> readSettingsTable(std::string_view text, const std::string& shown) {
  Reader reader(text, shown);
  const std::string_view first = reader.firstLine();
  if (first.empty()) return std::nullopt;
  SettingsTable table;
  table.separator = decideSeparator(first);
  table.headerText = std::string(first);
  bool blank = false;
  table.header = reader.row(table.separator, blank);
  const std::size_t columns = table.header.fields.size();
  while (!reader.atEnd()) {
    SettingsRow row = reader.row(table.separator, blank);
    if (blank) continue;
    // An empty field past the header's is no value lost; any other would be.
    const bool beyond = std::any_of(row.fields.begin() + static_cast<std::ptrdiff_t>(std::min(columns, row.fields.size())),
                                    row.fields.end(), [](const std::string& f) { return !f.empty(); });
    if (beyond)
      reader.fail(row.line, fieldsCounted(row.fields.size()) + " вместо " + std::to_string(columns) +
                                ", как в заголовке «" + shownForMessage(table.headerText) + "»" +
                                (table.separator == Comma
                                     ? " — возможно, десятичная запятая: при запятой между полями число пишется с "
                                       "точкой (0.45) или в кавычках (\"0,45\")"
                                     : ""));
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::string missingColumns(const SettingsTable& table, const std::string& shown, const char* first,
                           const char* second) {
  return shown + ", строка " + std::to_string(table.header.line) + ": в заголовке «" +
         shownForMessage(table.headerText) + "» нет столбцов " + (first ? first : "") + (first && second ? " и " : "") +
         (second ? second : "");
}

}  // namespace deadwood
