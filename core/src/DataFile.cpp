#include "deadwood/DataFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "DataShape.h"
#include "DecimalRounding.h"
#include "deadwood/DataBytes.h"
#include "deadwood/Failure.h"
#include "deadwood/FileText.h"
#include "deadwood/QuotedText.h"
#include "deadwood/ResultsFile.h"
#include "deadwood/TextDecoding.h"

namespace deadwood {
namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The fields of a record in their order, by the names messages give them.
namespace field {
enum : std::size_t { SpeciesCode, D1, D2, PieceLen, Count };
}
// As the columns are called in the README and a field table's header, not the record's own names.
const char* const FieldNames[field::Count] = {"«код породы»", "D1", "D2", "«длина»"};

}  // namespace

DataFile::DataFile(std::string path)
    : path_(std::move(path)), shown_(shownPath(path_)), text_(decodeFileText(shown_, readDataBytes(path_))) {
  decideShape();
}

DataFile::DataFile(std::string path, std::string bytes)
    : path_(std::move(path)), shown_(shownPath(path_)), text_(decodeFileText(shown_, bytes)) {
  decideShape();
}

void DataFile::decideShape() {
  if (beginsAsResultsFile(text_))
    throw ResultsFileAsData("Файл данных " + shown_ + " — это файл результатов программы (он начинается заголовком " +
                            std::string(ResultsHeaderStart) + "), а не полевые данные; укажите файл с записями фрагментов");
  separator_ = 0;  // until decided, a line of blanks and any separators is blank
  pos_ = 0;
  line_ = 1;
  if (skipBlankLines()) {
    const std::string_view first = restOfLine();
    shapeLine_ = line_;
    separator_ = decideSeparator(first);
    const HeaderReading named = readHeader(splitLine(first, separator_));
    // A header of four texts whose names are not all known is read by
    // position, as it always was.
    const bool positional = !named.columns && countFields(first, separator_) == 4 && isHeader(first, separator_);
    if (!positional && (named.columns || !named.missing.empty() || !named.twice.empty())) {
      // Named by its line as every other refusal of the file.
      const std::string header = "Файл данных " + shown_ + ", строка " + std::to_string(line_) + ": в заголовке «" +
                                 shownForMessage(first) + "»";
      if (!named.twice.empty())
        throw Failure(header + " столбец " + quotedForMessage(named.twice) + " назван дважды");
      if (!named.missing.empty()) {
        std::string missing;
        for (const std::string& m : named.missing) {
          if (!missing.empty()) missing += ", ";
          missing += m;
        }
        throw Failure(header + " нет столбцов: " + missing +
                      " (порода: «Порода», «Код», species, code; длина: «Длина», length)");
      }
      header_ = std::string(first);
      pos_ += first.size();
      consumeLineEnd();
      if (!named.columns->plain()) columns_ = named.columns;
    } else if (isHeader(first, separator_) &&
               !beginsALaterLine(firstField(first, separator_), pos_ + first.size())) {
      header_ = std::string(first);
      pos_ += first.size();
      consumeLineEnd();
    }
    // A first line with no separator at all (a record split after its code)
    // decides nothing: the first later line with one does. Until then the
    // comma is only assumed, and an empty row of either separator is blank.
    separatorAssumed_ = separator_ == Comma && first.find(Comma) == std::string_view::npos;
    std::size_t pos = pos_ + first.size();
    std::int64_t line = line_;
    consumeLineEnd(pos, line);
    while (separatorAssumed_ && skipBlankLines(pos, line)) {
      const std::string_view next = restOfLine(pos);
      if (next.find_first_of(",;") != std::string_view::npos || tabsBetweenFields(next)) {
        separator_ = decideSeparator(next);
        shapeLine_ = line;
        separatorAssumed_ = false;
      }
      pos += next.size();
      consumeLineEnd(pos, line);
    }
  } else {
    separator_ = Comma;
  }
  start_ = pos_;
  startLine_ = line_;
}

// Whether a line after `from` has `code` for its first field, as a record
// beginning there would.
bool DataFile::beginsALaterLine(std::string_view code, std::size_t from) const {
  if (code.empty()) return false;
  std::int64_t line = 0;
  consumeLineEnd(from, line);
  while (from < text_.size()) {
    const std::string_view next = restOfLine(from);
    if (firstField(next, separator_) == code) return true;
    from += next.size();
    consumeLineEnd(from, line);
  }
  return false;
}

void DataFile::rewind() {
  pos_ = start_;
  line_ = startLine_;
  recordNumber_ = 0;
  recordLine_ = 0;
}

std::string DataFile::where() const {
  return "Файл данных " + shown_ + ", строка " + std::to_string(recordLine_) + ", запись " +
         std::to_string(recordNumber_);
}

void DataFile::failLine(std::int64_t line, const std::string& what) const {
  throw Failure("Файл данных " + shown_ + ", строка " + std::to_string(line) + ": " + what);
}

void DataFile::failField(std::size_t index, std::int64_t line, const std::string& what) const {
  if (index >= field::Count) failLine(line, what);
  throw Failure("Файл данных " + shown_ + ", строка " + std::to_string(line) + ", запись " +
                std::to_string(recordNumber_) + ", поле " + FieldNames[index] + ": " + what);
}

std::string_view DataFile::restOfLine(std::size_t from) const {
  std::size_t end = text_.find_first_of("\r\n", from);
  if (end == std::string::npos) end = text_.size();
  return std::string_view(text_).substr(from, end - from);
}

void DataFile::consumeLineEnd(std::size_t& pos, std::int64_t& line) const {
  if (pos >= text_.size() || !isLineEnd(text_[pos])) return;
  pos += (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') ? 2 : 1;
  ++line;
}

// Lines of blanks only, or of blanks and separators (an empty spreadsheet
// row), are skipped wherever they stand.
bool DataFile::skipBlankLines(std::size_t& pos, std::int64_t& lineNumber) const {
  while (pos < text_.size()) {
    // Most lines begin with their code.
    const char c = text_[pos];
    if (c != ' ' && c != '\t' && c != Comma && c != Semicolon && !isLineEnd(c) && !columns_) return true;
    const std::string_view line = restOfLine(pos);
    const bool blank = std::all_of(line.begin(), line.end(), [this](char c) {
      if (c == ' ' || c == '\t') return true;
      return separator_ == 0 || separatorAssumed_ ? (c == Comma || c == Semicolon) : c == separator_;
    });
    if (!blank && !(columns_ && holdsNoPiece(line))) return true;
    pos += line.size();
    consumeLineEnd(pos, lineNumber);
  }
  return false;
}

bool DataFile::atEnd() const {
  std::size_t pos = pos_;
  std::int64_t line = line_;
  return !skipBlankLines(pos, line);
}

void DataFile::readLine(std::vector<Field>& fields, std::size_t firstIndex) {
  const std::size_t n = text_.size();
  const auto blank = [this](char c) { return c == ' ' || (c == '\t' && separator_ != Tab); };
  for (;;) {
    while (pos_ < n && blank(text_[pos_])) ++pos_;
    const std::size_t index = firstIndex + fields.size();
    Field f;
    f.line = line_;
    if (pos_ < n && text_[pos_] == '"') {
      f.quoted = true;
      const std::size_t close = text_.find('"', pos_ + 1);
      if (close == std::string::npos) failField(index, f.line, "нет закрывающей кавычки");
      // A line end inside quotes is text, and still a line.
      for (std::size_t i = pos_ + 1; i < close; ++i)
        if (text_[i] == '\n' || (text_[i] == '\r' && text_[i + 1] != '\n')) ++line_;
      f.text.assign(text_, pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
      while (pos_ < n && blank(text_[pos_])) ++pos_;
      if (pos_ < n && text_[pos_] != separator_ && !isLineEnd(text_[pos_]))
        failField(index, line_,
                  std::string("после закрывающей кавычки ожидается ") + separatorName(separator_) +
                      " или конец строки");
    } else {
      std::size_t end = pos_;
      while (end < n && text_[end] != separator_ && !isLineEnd(text_[end])) ++end;
      std::size_t last = end;
      while (last > pos_ && blank(text_[last - 1])) --last;
      f.text.assign(text_, pos_, last - pos_);
      pos_ = end;
    }
    fields.push_back(std::move(f));
    if (pos_ < n && text_[pos_] == separator_) {
      ++pos_;
      continue;
    }
    consumeLineEnd();
    return;
  }
}

void DataFile::readRecord(DebrisRecord& record) {
  if (columns_) {
    readTableRecord(record);
    return;
  }
  ++recordNumber_;
  fields_.clear();
  std::int64_t firstLine = 0;
  std::size_t firstCount = 0;
  auto wrongCount = [&] {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < firstCount; ++i) texts.push_back(fields_[i].text);
    failLine(firstLine, wrongFieldCount(texts, separator_));
  };
  while (fields_.size() < field::Count) {
    if (!skipBlankLines()) {
      if (!fields_.empty()) wrongCount();
      if (recordNumber_ == 1) throw Failure("Файл данных " + shown_ + " не содержит ни одной записи");
      throw Failure("Файл данных " + shown_ + ": записи " + std::to_string(recordNumber_) +
                    " нет, файл кончается на строке " + std::to_string(line_));
    }
    const std::int64_t line = line_;
    const std::string_view raw = restOfLine();
    // A line of another shape than the file's first.
    if (countFields(raw, separator_) != field::Count)
      for (char other : {Comma, Semicolon, Tab})
        if (other != separator_ && (other != Tab || tabsBetweenFields(raw)) && countFields(raw, other) == field::Count)
          failLine(line, std::string("поля разделены ") + separatorByName(other) + ", а в строке " +
                             std::to_string(shapeLine_) + " — " + separatorByName(separator_) +
                             "; во всём файле разделитель должен быть один");
    const std::size_t before = fields_.size();
    readLine(fields_, before);
    if (before == 0) {
      firstLine = line;
      firstCount = fields_.size();
    }
    // The line would make a record begin in its middle: the line where the
    // record began is at fault, this one or a short one before it.
    if (fields_.size() > field::Count) wrongCount();
  }
  recordLine_ = firstLine;
  convertFields(record);
}

void DataFile::convertFields(DebrisRecord& record) {
  const bool decimalComma = allowsDecimalComma(separator_);
  auto number = [&](std::size_t index) {
    const Field& f = fields_[index];
    // A spreadsheet in a locale with a decimal comma quotes its numbers when
    // it separates fields by commas: the quotes make the comma the number's.
    // A quoted number with a point is no such export, and stays refused.
    const bool quotedDecimalComma =
        f.quoted && f.text.find('.') == std::string::npos && hasNumberForm(f.text, true);
    if (f.quoted && !quotedDecimalComma)
      failField(index, f.line, "число в кавычках " + quotedForMessage(f.text) + " не является числом");
    if (f.text.empty()) failField(index, f.line, "пустое поле вместо числа");
    if (!quotedDecimalComma && !hasNumberForm(f.text, decimalComma)) failField(index, f.line, quotedForMessage(f.text) + " не является числом");
    std::string_view text = f.text;
    std::string pointed;
    if (text.find(',') != std::string_view::npos) {
      pointed = f.text;
      std::replace(pointed.begin(), pointed.end(), ',', '.');
      text = pointed;
    }
    double value = 0;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
      failField(index, f.line, quotedForMessage(f.text) + " вне диапазона чисел");
    return value;
  };

  record.SpeciesCode = fields_[field::SpeciesCode].text;
  record.D1 = number(field::D1);
  // Rounded from the decimal digits, halves to even: through the double the
  // text would be rounded twice.
  const Field& d2 = fields_[field::D2];
  number(field::D2);
  std::string d2Text = d2.text;
  std::replace(d2Text.begin(), d2Text.end(), ',', '.');
  const std::optional<std::int64_t> whole = roundDecimalToWhole(d2Text);
  if (!whole || *whole < -32768 || *whole > 32767)
    failField(field::D2, d2.line, quotedForMessage(d2.text) + " вне диапазона -32768..32767");
  record.D2 = static_cast<std::int16_t>(*whole);
  record.PieceLen = number(field::PieceLen);
}

// A row whose code and sizes are all empty: a plot named with nothing on it,
// or a row of notes only.
bool DataFile::holdsNoPiece(std::string_view line) const {
  const auto fields = splitLine(line, separator_);
  const TableColumns& c = *columns_;
  for (const std::size_t at : {c.code, c.d1, c.d2, c.length})
    if (at < fields.size() && !fields[at].empty()) return false;
  return true;
}

void DataFile::readTableRecord(DebrisRecord& record) {
  ++recordNumber_;
  const TableColumns& c = *columns_;
  if (!skipBlankLines()) {
    if (recordNumber_ == 1) throw Failure("Файл данных " + shown_ + " не содержит ни одной записи");
    throw Failure("Файл данных " + shown_ + ": записи " + std::to_string(recordNumber_) +
                  " нет, файл кончается на строке " + std::to_string(line_));
  }
  const std::int64_t line = line_;
  std::vector<Field> row;
  readLine(row, field::Count);  // messages name the line: the columns are the header's
  if (row.size() > c.count)
    failLine(line, fieldsCounted(row.size()) + " вместо " + std::to_string(c.count) + ", как в заголовке «" +
                       header_ + "»");
  recordLine_ = line;
  const auto at = [&](std::size_t i) {
    Field f;
    f.line = line;
    if (i < row.size()) f = row[i];
    return f;
  };
  fields_.clear();
  for (const std::size_t i : {c.code, c.d1, c.d2, c.length}) fields_.push_back(at(i));
  plot_ = c.plot ? at(*c.plot).text : std::string();
  decay_ = c.decay ? at(*c.decay).text : std::string();
  if (!decay_.empty() && !(decay_.size() == 1 && decay_[0] >= '1' && decay_[0] <= '5'))
    failLine(line, "стадия разложения " + quotedForMessage(decay_) + " — не целое число от 1 до 5");
  convertFields(record);
  record.Decay = decay_;
}

namespace {

// A column a plot gives once: the first value given, and a later row that
// gives another is refused.
struct OncePerPlot {
  std::string value;
  std::int64_t line = 0;
};

}  // namespace

std::vector<DataFile::Plot> DataFile::plots() const {
  std::vector<Plot> out;
  if (!columns_ || !columns_->plot) return out;
  const TableColumns& c = *columns_;
  std::size_t pos = start_;
  std::int64_t line = startLine_;
  std::size_t index = 0;
  std::vector<OncePerPlot> transects, strata;
  const auto once = [&](const std::vector<std::string_view>& fields, const std::optional<std::size_t>& column,
                        OncePerPlot& first, const std::string& plot, const char* what, const char* rule) {
    if (!column || *column >= fields.size() || fields[*column].empty()) return;
    const std::string value(fields[*column]);
    if (first.value.empty()) {
      first = {value, line};
    } else if (value != first.value) {
      failLine(line, std::string(what) + " участка " + quotedForMessage(plot) + " " + quotedForMessage(value) +
                         ", а в строке " + std::to_string(first.line) + " — " + quotedForMessage(first.value) +
                         ": " + rule);
    }
  };
  for (; pos < text_.size(); ++index) {
    const std::string_view raw = restOfLine(pos);
    const auto fields = splitLine(raw, separator_);
    const bool blank = std::all_of(raw.begin(), raw.end(), [this](char ch) {
      return ch == ' ' || ch == '\t' || ch == separator_;
    });
    if (!blank) {
      const std::string name = *c.plot < fields.size() ? std::string(fields[*c.plot]) : std::string();
      if (name.empty()) {
        if (!holdsNoPiece(raw))
          failLine(line, "не указан участок (столбец «" + c.names[*c.plot] + "»)");
      } else {
        auto it = std::find_if(out.begin(), out.end(), [&](const Plot& p) { return p.name == name; });
        if (it == out.end()) {
          out.push_back(Plot{name, line, "", "", 0, {}});
          transects.emplace_back();
          strata.emplace_back();
          it = out.end() - 1;
        }
        it->lines.push_back(index);
        const auto k = static_cast<std::size_t>(it - out.begin());
        once(fields, c.transect, transects[k], name, "длина трансекты", "у участка одна длина трансекты");
        once(fields, c.stratum, strata[k], name, "страт", "участок лежит в одном страте");
        it->transect = transects[k].value;
        it->stratum = strata[k].value;
        it->stratumLine = strata[k].line;
      }
    }
    pos += raw.size();
    consumeLineEnd(pos, line);
  }
  return out;
}

DataFile::Plot DataFile::wholeFileStratum() const {
  Plot out;
  if (!columns_ || !columns_->stratum) return out;
  std::size_t pos = start_;
  std::int64_t line = startLine_;
  OncePerPlot first;
  while (pos < text_.size()) {
    const std::string_view raw = restOfLine(pos);
    const auto fields = splitLine(raw, separator_);
    const std::size_t at = *columns_->stratum;
    if (at < fields.size() && !fields[at].empty()) {
      const std::string value(fields[at]);
      if (first.value.empty())
        first = {value, line};
      else if (value != first.value)
        failLine(line, "страт " + quotedForMessage(value) + ", а в строке " + std::to_string(first.line) + " — " +
                           quotedForMessage(first.value) + ": в файле одного участка страт один");
    }
    pos += raw.size();
    consumeLineEnd(pos, line);
  }
  out.stratum = first.value;
  out.stratumLine = first.line;
  return out;
}

std::string DataFile::plotText(const Plot& plot) const {
  // Lines before the header (blank ones) keep the numbering too.
  const std::int64_t before = startLine_ > 2 ? startLine_ - 2 : 0;
  std::string out(static_cast<std::size_t>(before), '\n');
  out += header_;
  out += '\n';
  std::size_t pos = start_;
  std::int64_t line = startLine_;
  std::size_t next = 0;
  for (std::size_t index = 0; pos < text_.size(); ++index) {
    const std::string_view raw = restOfLine(pos);
    if (next < plot.lines.size() && plot.lines[next] == index) {
      out += raw;
      ++next;
    }
    out += '\n';
    pos += raw.size();
    consumeLineEnd(pos, line);
  }
  return out;
}

}  // namespace deadwood
