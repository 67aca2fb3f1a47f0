#include "deadwood/DataFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "DataShape.h"
#include "DecimalRounding.h"
#include "deadwood/detail/DataBytes.h"
#include "deadwood/Failure.h"
#include "deadwood/detail/FileText.h"
#include "deadwood/QuotedText.h"
#include "deadwood/ResultsFile.h"
#include "deadwood/TextDecoding.h"

namespace deadwood {
namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The fields of a record in their order, by the names messages give them.
// A record of the plain file has the first Count; a field table's may have
// the rest too.
namespace field {
enum : std::size_t { SpeciesCode, D1, D2, PieceLen, Count, Diameter = Count, Tilt, All };
}
// As the columns are called in the README and a field table's header, not the record's own names.
const char* const FieldNames[field::All] = {"«код породы»", "D1", "D2", "«длина»", "«диаметр»", "«наклон»"};

}  // namespace

DataFile::DataFile(std::string path)
    : path_(std::move(path)), shown_(shownPath(path_)), text_(decodeFileText(shown_, readDataBytes(path_))) {
  decideShape();
}

DataFile::DataFile(std::string path, std::string bytes)
    : path_(std::move(path)), shown_(shownPath(path_)), text_(decodeFileText(shown_, bytes)) {
  decideShape();
}

DataFile::DataFile(std::string path, std::string bytes, std::vector<std::int64_t> lines)
    : path_(std::move(path)), shown_(shownPath(path_)), text_(decodeFileText(shown_, bytes)), lines_(std::move(lines)) {
  decideShape();
}

std::int64_t DataFile::shownLine(std::int64_t l) const {
  if (lines_.empty() || l < 1) return l;
  const auto at = static_cast<std::size_t>(l - 1);
  if (at < lines_.size()) return lines_[at];
  return lines_.back() + static_cast<std::int64_t>(at - lines_.size() + 1);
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
      const std::string header = "Файл данных " + shown_ + ", строка " + std::to_string(shownLine(line_)) + ": в заголовке «" +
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
      headerLine_ = line_;
      pos_ += first.size();
      consumeLineEnd();
      if (!named.columns->plain()) columns_ = named.columns;
    } else if (isHeader(first, separator_) &&
               !beginsALaterLine(firstField(first, separator_), pos_ + first.size())) {
      header_ = std::string(first);
      headerLine_ = line_;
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
  return "Файл данных " + shown_ + ", строка " + std::to_string(shownLine(recordLine_)) + ", запись " +
         std::to_string(recordNumber_);
}

void DataFile::failLine(std::int64_t line, const std::string& what) const {
  throw Failure("Файл данных " + shown_ + ", строка " + std::to_string(shownLine(line)) + ": " + what);
}

void DataFile::failField(std::size_t index, std::int64_t line, const std::string& what) const {
  if (index >= field::All) failLine(line, what);
  throw Failure("Файл данных " + shown_ + ", строка " + std::to_string(shownLine(line)) + ", запись " +
                std::to_string(recordNumber_) + ", поле " + FieldNames[index] + ": " + what);
}

std::string_view DataFile::restOfLine(std::size_t from) const {
  std::size_t end = text_.find_first_of("\r\n", from);
  if (end == std::string::npos) end = text_.size();
  return std::string_view(text_).substr(from, end - from);
}

// Fields read as readLine reads them: a quote opening a field holds
// separators and line ends up to its closing quote, a doubled quote being text.
std::size_t DataFile::rowEnd(std::size_t from) const {
  const std::size_t n = text_.size();
  const auto blank = [this](char c) { return c == ' ' || (c == '\t' && separator_ != Tab); };
  std::size_t i = from;
  for (;;) {
    while (i < n && blank(text_[i])) ++i;
    if (i < n && text_[i] == '"') {
      for (++i; i < n; ++i) {
        if (text_[i] != '"') continue;
        if (i + 1 < n && text_[i + 1] == '"') {
          ++i;
          continue;
        }
        break;
      }
      if (i >= n) return n;  // unclosed: the reader says so
      ++i;
    }
    while (i < n && text_[i] != separator_ && !isLineEnd(text_[i])) ++i;
    if (i < n && text_[i] == separator_) {
      ++i;
      continue;
    }
    return i;
  }
}

// Past a row and its line end, counting the line ends inside its quotes.
void DataFile::consumeRow(std::size_t& pos, std::int64_t& line) const {
  const std::size_t end = rowEnd(pos);
  for (; pos < end; ++pos)
    if (text_[pos] == '\n' || (text_[pos] == '\r' && (pos + 1 >= text_.size() || text_[pos + 1] != '\n'))) ++line;
  consumeLineEnd(pos, line);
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
    // A table's row of notes only may hold line ends in its quotes.
    const std::string_view line =
        columns_ ? std::string_view(text_).substr(pos, rowEnd(pos) - pos) : restOfLine(pos);
    const bool blank = std::all_of(line.begin(), line.end(), [this](char c) {
      if (c == ' ' || c == '\t') return true;
      return separator_ == 0 || separatorAssumed_ ? (c == Comma || c == Semicolon) : c == separator_;
    });
    if (!blank && !(columns_ && holdsNoPiece(line))) return true;
    if (columns_) {
      consumeRow(pos, lineNumber);
      continue;
    }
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
      // A doubled quote is one quote of the text, as spreadsheets write it.
      std::size_t close = pos_ + 1;
      for (;;) {
        const std::size_t quote = text_.find('"', close);
        if (quote == std::string::npos) failField(index, f.line, "нет закрывающей кавычки");
        f.text.append(text_, close, quote - close);
        if (quote + 1 < n && text_[quote + 1] == '"') {
          f.text += '"';
          close = quote + 2;
          continue;
        }
        close = quote;
        break;
      }
      // A line end inside quotes is text, and still a line.
      for (std::size_t i = pos_ + 1; i < close; ++i)
        if (text_[i] == '\n' || (text_[i] == '\r' && text_[i + 1] != '\n')) ++line_;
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
                    " нет, файл кончается на строке " + std::to_string(shownLine(line_)));
    }
    const std::int64_t line = line_;
    const std::string_view raw = restOfLine();
    // A line of another shape than the file's first.
    if (countFields(raw, separator_) != field::Count)
      for (char other : {Comma, Semicolon, Tab})
        if (other != separator_ && (other != Tab || tabsBetweenFields(raw)) && countFields(raw, other) == field::Count)
          failLine(line, std::string("поля разделены ") + separatorByName(other) + ", а в строке " +
                             std::to_string(shownLine(shapeLine_)) + " — " + separatorByName(separator_) +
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
  inMetricUnits(record);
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
  record.Diameter.reset();
  record.HasLength = true;
  record.Tilt = 0;
  const auto given = [this](std::size_t index) { return fields_.size() > index && !fields_[index].text.empty(); };
  if (given(field::Tilt)) {
    record.Tilt = number(field::Tilt);
    if (!(record.Tilt >= 0 && record.Tilt < 90))
      failField(field::Tilt, fields_[field::Tilt].line,
                quotedForMessage(fields_[field::Tilt].text) + " — нужен угол от горизонтали в градусах, не меньше 0 и меньше 90");
  }
  // A table of crossing diameters only, or a row that gives one.
  if (fields_.size() > field::Diameter && (columns_->d1 == TableColumns::Absent || given(field::Diameter))) {
    const Field& d = fields_[field::Diameter];
    if (given(field::D1) || given(field::D2))
      failField(field::Diameter, d.line, quotedForMessage(d.text) + " и D1 или D2 в одной записи: запишите либо "
                                         "диаметр в точке пересечения, либо диаметры концов");
    record.Diameter = number(field::Diameter);
    if (*record.Diameter < 0) failField(field::Diameter, d.line, quotedForMessage(d.text) + " отрицателен");
    record.D1 = 0;
    record.D2 = 0;
    record.HasLength = given(field::PieceLen);
    record.PieceLen = record.HasLength ? number(field::PieceLen) : 0;
    return;
  }
  record.D1 = number(field::D1);
  // Rounded from the decimal digits, halves to even: through the double the
  // text would be rounded twice.
  const Field& d2 = fields_[field::D2];
  const double d2Value = number(field::D2);
  std::string d2Text = d2.text;
  std::replace(d2Text.begin(), d2Text.end(), ',', '.');
  const std::optional<std::int64_t> whole = roundDecimalToWhole(d2Text);
  if (!whole || *whole < -32768 || *whole > 32767)
    failField(field::D2, d2.line, quotedForMessage(d2.text) + " вне диапазона -32768..32767");
  record.D2 = static_cast<std::int16_t>(*whole);
  // A field table's D2 is used as read: a whole one is D2 itself.
  if (columns_ && d2Value != static_cast<double>(record.D2))
    record.D2Exact = d2Value;
  else
    record.D2Exact.reset();
  record.PieceLen = number(field::PieceLen);
}

// The one place sizes measured in US units become the metric ones the
// estimate is made of, after the record is read by the rules of its file
// (a crossing diameter, where a table has one, is a diameter as D1 is).
void DataFile::inMetricUnits(DebrisRecord& record) const {
  if (units_ == Units::Metric) return;
  if (record.Diameter) record.Diameter = diameterInCentimetres(*record.Diameter, units_);
  record.D1 = diameterInCentimetres(record.D1, units_);
  // D2 as read (a field table's fraction, or the whole one of the seed's
  // file) in centimetres, and its nearest whole one (halves to even) for
  // model 2's classes.
  const double cm = diameterInCentimetres(record.D2Exact ? *record.D2Exact : record.D2, units_);
  const double rounded = std::nearbyint(cm);
  if (!(rounded >= -32768 && rounded <= 32767))
    failField(field::D2, fields_[field::D2].line,
              quotedForMessage(fields_[field::D2].text) + " дюйм. — в сантиметрах вне диапазона -32768..32767");
  record.D2 = static_cast<std::int16_t>(rounded);
  if (cm != rounded)
    record.D2Exact = cm;
  else
    record.D2Exact.reset();
  record.PieceLen = lengthInMetres(record.PieceLen, units_);
}

// A row whose code and sizes are all empty: a plot named with nothing on it,
// or a row of notes only.
bool DataFile::holdsNoPiece(std::string_view line) const {
  const auto fields = splitLine(line, separator_);
  const TableColumns& c = *columns_;
  for (const std::size_t at : {c.code, c.d1, c.d2, c.length, c.diameter.value_or(TableColumns::Absent)})
    if (at < fields.size() && !fields[at].empty()) return false;
  return true;
}

// «20,5» in a comma table is two fields: the sizes move one column on and
// the last lands in a column passed over after them (notes), where a plain
// file would count a field too many. Refused as the plain file refuses it:
// numbers from the first size to that column, pairs of whole numbers that
// were decimals.
void DataFile::refuseShiftedByDecimalComma(const std::vector<Field>& row, std::int64_t line) const {
  if (separator_ != Comma) return;
  const TableColumns& c = *columns_;
  std::vector<std::size_t> sizes;
  for (const std::size_t at : {c.d1, c.d2, c.length, c.diameter.value_or(TableColumns::Absent),
                               c.tilt.value_or(TableColumns::Absent)})
    if (at != TableColumns::Absent) sizes.push_back(at);
  const std::size_t first = *std::min_element(sizes.begin(), sizes.end());
  const std::size_t last = *std::max_element(sizes.begin(), sizes.end());
  std::size_t tail = 0, end = 0;
  for (const std::size_t i : c.ignored)
    if (i > last && i < row.size() && !row[i].text.empty()) {
      ++tail;
      end = std::max(end, i + 1);
    }
  if (tail == 0) return;
  const auto whole = [](const Field& f) {
    return !f.quoted && !f.text.empty() && std::all_of(f.text.begin(), f.text.end(), [](char ch) {
      return ch >= '0' && ch <= '9';
    });
  };
  std::size_t pairs = 0;
  for (std::size_t i = first; i < end; ++i) {
    if (row[i].quoted || !hasNumberForm(row[i].text, false)) return;
    if (i + 1 < end && whole(row[i]) && whole(row[i + 1]) && !row[i + 1].quoted) {
      ++pairs;
      ++i;
      if (i < end && !hasNumberForm(row[i].text, false)) return;
    }
  }
  if (pairs < tail) return;
  for (const std::size_t i : c.ignored)
    if (i > last && i < row.size() && !row[i].text.empty())
      failLine(line, "число " + quotedForMessage(row[i].text) + " в столбце «" + c.names[i] +
                         "» после размеров — возможно, десятичная запятая: в файле данных дробная часть отделяется "
                         "точкой");
}

void DataFile::readTableRecord(DebrisRecord& record) {
  ++recordNumber_;
  const TableColumns& c = *columns_;
  if (!skipBlankLines()) {
    if (recordNumber_ == 1) throw Failure("Файл данных " + shown_ + " не содержит ни одной записи");
    throw Failure("Файл данных " + shown_ + ": записи " + std::to_string(recordNumber_) +
                  " нет, файл кончается на строке " + std::to_string(shownLine(line_)));
  }
  const std::int64_t line = line_;
  std::vector<Field> row;
  readLine(row, field::Count);  // messages name the line: the columns are the header's
  if (row.size() > c.count)
    failLine(line, fieldsCounted(row.size()) + " вместо " + std::to_string(c.count) + ", как в заголовке «" +
                       header_ + "»");
  refuseShiftedByDecimalComma(row, line);
  recordLine_ = line;
  const auto at = [&](std::size_t i) {
    Field f;
    f.line = line;
    if (i < row.size()) f = row[i];
    return f;
  };
  fields_.clear();
  for (const std::size_t i : {c.code, c.d1, c.d2, c.length}) fields_.push_back(at(i));
  if (c.diameter || c.tilt)
    for (const auto& i : {c.diameter, c.tilt}) fields_.push_back(at(i.value_or(TableColumns::Absent)));
  plot_ = c.plot ? at(*c.plot).text : std::string();
  decay_ = c.decay ? at(*c.decay).text : std::string();
  if (!decay_.empty() && !(decay_.size() == 1 && decay_[0] >= '1' && decay_[0] <= '5'))
    failLine(line, "стадия разложения " + quotedForMessage(decay_) + " — не целое число от 1 до 5");
  convertFields(record);
  inMetricUnits(record);
  record.Decay = decay_;
}

namespace {

// A column a plot gives once: the first value given, and a later row that
// gives another is refused.
struct OncePerPlot {
  std::string value;
  std::int64_t line = 0;
};

// A number written with a point or a decimal comma; none for other text.
std::optional<double> numberIn(std::string_view text) {
  if (!hasNumberForm(text, true)) return std::nullopt;
  std::string pointed(text.starts_with('+') ? text.substr(1) : text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  double value = 0;
  const auto [end, ec] = std::from_chars(pointed.data(), pointed.data() + pointed.size(), value);
  if (ec != std::errc() || end != pointed.data() + pointed.size()) return std::nullopt;
  return value;
}

// «100» and «100,0» are one length; text that is no number only as itself.
bool sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const auto x = numberIn(a), y = numberIn(b);
  return x && y && *x == *y;
}

// A value a plot or transect gives once: the first given is kept, and
// another is refused by the rule. Why it is refused; empty: it is not.
std::string givenOnce(std::string_view given, std::string& value, std::int64_t& first, std::int64_t line,
                      const std::string& what, const char* rule) {
  if (given.empty()) return {};
  if (value.empty()) {
    value = std::string(given);
    first = line;
    return {};
  }
  if (sameValue(std::string(given), value)) return {};
  return what + " " + quotedForMessage(std::string(given)) + ", а в строке " + std::to_string(first) + " — " +
         quotedForMessage(value) + ": " + rule;
}

}  // namespace

std::string DataFile::transectRow(Plot& plot, const std::vector<std::string_view>& fields, const Row& row,
                                  std::int64_t shown, bool piece, const std::string& whose) const {
  const TableColumns& c = *columns_;
  const std::string id = *c.transectId < fields.size() ? std::string(fields[*c.transectId]) : std::string();
  if (id.empty())
    return piece ? "не указана трансекта (столбец «" + c.names[*c.transectId] + "»)" : std::string();
  auto t = std::find_if(plot.transects.begin(), plot.transects.end(), [&](const Plot::Transect& x) { return x.id == id; });
  if (t == plot.transects.end()) {
    plot.transects.push_back(Plot::Transect{id, shown, {}, 0, {}, 0, {}});
    t = plot.transects.end() - 1;
  }
  t->rows.push_back(row);
  const auto at = [&](const std::optional<std::size_t>& column) {
    return column && *column < fields.size() ? fields[*column] : std::string_view();
  };
  const std::string whoseTransect = "трансекты " + quotedForMessage(id) + whose;
  if (std::string e = givenOnce(at(c.transect), t->length, t->lengthLine, shown, "длина " + whoseTransect,
                                "у трансекты одна длина");
      !e.empty())
    return e;
  return givenOnce(at(c.slope), t->slope, t->slopeLine, shown, "уклон " + whoseTransect,
                   "уклон постоянен вдоль трансекты");
}

std::vector<DataFile::Plot> DataFile::plots() const {
  std::vector<Plot> out;
  if (!columns_ || !columns_->plot) return out;
  const TableColumns& c = *columns_;
  const auto atLine = [this](std::int64_t line, const std::string& what) {
    return "Файл данных " + shown_ + ", строка " + std::to_string(shownLine(line)) + ": " + what;
  };
  std::unordered_map<std::string, std::size_t> byName;  // a plot's place in out
  std::unordered_map<double, std::size_t> byNumber;     // of the first plot named by that number
  std::optional<std::size_t> unnamed;
  std::size_t pos = start_;
  std::int64_t line = startLine_;
  while (pos < text_.size()) {
    const std::size_t end = rowEnd(pos);
    const std::string_view raw = std::string_view(text_).substr(pos, end - pos);
    const auto fields = splitLine(raw, separator_);
    const bool blank = std::all_of(raw.begin(), raw.end(), [this](char ch) {
      return ch == ' ' || ch == '\t' || ch == separator_;
    });
    const Row row{pos, end, line};
    if (!blank) {
      const std::string name = *c.plot < fields.size() ? std::string(fields[*c.plot]) : std::string();
      if (name.empty()) {
        if (!holdsNoPiece(raw)) {
          if (!unnamed) {
            unnamed = out.size();
            out.push_back(Plot{});
            out.back().firstLine = shownLine(line);
            out.back().error = atLine(line, "не указан участок (столбец «" + c.names[*c.plot] + "»)");
          }
          out[*unnamed].rows.push_back(row);
        }
      } else {
        const auto [at, added] = byName.try_emplace(name, out.size());
        if (added) {
          out.push_back(Plot{});
          out.back().name = name;
          out.back().firstLine = shownLine(line);
          // «1» of a text cell and «01» of a number cell: two plots, most
          // likely meant as one.
          if (const auto number = numberIn(name)) {
            const auto [same, first] = byNumber.try_emplace(*number, at->second);
            if (!first) {
              const Plot& other = out[same->second];
              out.back().warnings.push_back("участки " + quotedForMessage(other.name) + " (строка " +
                                            std::to_string(other.firstLine) + ") и " + quotedForMessage(name) +
                                            " (строка " + std::to_string(out.back().firstLine) +
                                            ") — одно число, записанное по-разному, а считаются два участка; "
                                            "если это один участок, запишите его номер одинаково");
            }
          }
        }
        Plot& plot = out[at->second];
        plot.rows.push_back(row);
        const auto once = [&](const std::optional<std::size_t>& column, std::string& value, std::int64_t& first,
                              const char* what, const char* rule) {
          if (!column || *column >= fields.size() || fields[*column].empty()) return;
          const std::string given(fields[*column]);
          if (value.empty()) {
            value = given;
            first = shownLine(line);
          } else if (!sameValue(given, value) && plot.error.empty()) {
            plot.error = atLine(line, std::string(what) + " участка " + quotedForMessage(name) + " " +
                                          quotedForMessage(given) + ", а в строке " + std::to_string(first) +
                                          " — " + quotedForMessage(value) + ": " + rule);
          }
        };
        if (c.transectId) {
          const std::string e = transectRow(plot, fields, row, shownLine(line), !holdsNoPiece(raw),
                                            " участка " + quotedForMessage(name));
          if (!e.empty() && plot.error.empty()) plot.error = atLine(line, e);
        } else {
          once(c.transect, plot.transect, plot.transectLine, "длина трансекты", "у участка одна длина трансекты");
          once(c.slope, plot.slope, plot.slopeLine, "уклон", "уклон постоянен вдоль трансекты");
        }
        once(c.stratum, plot.stratum, plot.stratumLine, "страт", "участок лежит в одном страте");
      }
    }
    consumeRow(pos, line);
  }
  return out;
}

DataFile::Plot DataFile::wholeFile() const {
  Plot out;
  if (!columns_ || (!columns_->stratum && !columns_->transect && !columns_->transectId && !columns_->slope)) return out;
  std::size_t pos = start_;
  std::int64_t line = startLine_;
  OncePerPlot stratum, transect, slope;
  const auto once = [&](const std::vector<std::string_view>& fields, const std::optional<std::size_t>& column,
                        OncePerPlot& first, const char* what, const char* rule) {
    if (!column || *column >= fields.size() || fields[*column].empty()) return;
    const std::string value(fields[*column]);
    if (first.value.empty())
      first = {value, shownLine(line)};
    else if (!sameValue(value, first.value))
      failLine(line, std::string(what) + " " + quotedForMessage(value) + ", а в строке " + std::to_string(first.line) +
                         " — " + quotedForMessage(first.value) + ": " + rule);
  };
  while (pos < text_.size()) {
    const std::size_t end = rowEnd(pos);
    const auto fields = splitLine(std::string_view(text_).substr(pos, end - pos), separator_);
    once(fields, columns_->stratum, stratum, "страт", "в файле одного участка страт один");
    if (columns_->transectId) {
      const std::string_view raw = std::string_view(text_).substr(pos, end - pos);
      const std::string e = transectRow(out, fields, Row{pos, end, line}, shownLine(line), !holdsNoPiece(raw), "");
      if (!e.empty()) failLine(line, e);
    } else {
      once(fields, columns_->transect, transect, "длина трансекты", "в файле одного участка длина трансекты одна");
      once(fields, columns_->slope, slope, "уклон", "уклон постоянен вдоль трансекты");
    }
    consumeRow(pos, line);
  }
  out.slope = slope.value;
  out.slopeLine = slope.line;
  out.stratum = stratum.value;
  out.stratumLine = stratum.line;
  out.transect = transect.value;
  out.transectLine = transect.line;
  return out;
}

DataFile::PlotText DataFile::plotText(const Plot& plot) const {
  PlotText out;
  out.text.reserve(header_.size() + 1);
  out.text += header_;
  out.text += '\n';
  out.lines.push_back(shownLine(headerLine_));
  for (const Row& row : plot.rows) {
    out.text.append(text_, row.begin, row.end - row.begin);
    out.text += '\n';
    std::int64_t line = shownLine(row.line);
    out.lines.push_back(line);
    for (std::size_t i = row.begin; i < row.end; ++i)
      if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= row.end || text_[i + 1] != '\n')))
        out.lines.push_back(++line);
  }
  return out;
}

}  // namespace deadwood
