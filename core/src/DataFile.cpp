#include "deadwood/DataFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "deadwood/DecimalRounding.h"
#include "deadwood/Failure.h"
#include "deadwood/TextDecoding.h"
#include "deadwood/Utf8Path.h"

namespace deadwood {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string readBytes(const std::string& path) {
  std::ifstream in(utf8Path(path), std::ios::binary);
  if (!in) throw Failure("Не удалось открыть файл данных " + path);
  // Read by read(), which marks a failed read as bad; copying the rdbuf() into
  // a string stream would lose the error, and a folder would read as empty.
  std::string bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw Failure("Ошибка чтения файла данных " + path);
  return bytes;
}

// A decimal number with '.' as separator: sign, digits, optional exponent.
// Nothing else (no "inf", "nan", hex) is a number of the data file.
bool hasNumberForm(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (isDigit(t[i]))
      ++digits;
    else if (t[i] == '.' && !point)
      point = true;
    else
      break;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int expDigits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i) ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

// A field's text for a message, in quotes; control characters (a NUL would
// end the message) are shown as \xNN.
std::string inQuotes(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Text saved as "Unicode" by a spreadsheet: every other byte is NUL, and read
// as Windows-1251 no field would make sense.
std::string decodeOrRefuse(const std::string& path, std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    throw Failure("Файл данных " + path +
                  " записан в кодировке UTF-16; сохраните его как текст в Windows-1251 или UTF-8");
  return decodeDataText(bytes);
}

}  // namespace

DataFile::DataFile(std::string path) : path_(std::move(path)), text_(decodeOrRefuse(path_, readBytes(path_))) {}

DataFile::DataFile(std::string path, std::string bytes)
    : path_(std::move(path)), text_(decodeOrRefuse(path_, bytes)) {}

std::string DataFile::where() const { return "Файл данных " + path_ + ", запись " + std::to_string(recordNumber_); }

void DataFile::fail(const char* fieldName, const std::string& what) const {
  throw Failure(where() + ", поле " + fieldName + ": " + what);
}

bool DataFile::atEnd() {
  std::size_t p = pos_;
  while (p < text_.size() && (isBlank(text_[p]) || isLineEnd(text_[p]))) ++p;
  return p == text_.size();
}

std::string DataFile::readField(const char* fieldName) {
  const std::size_t n = text_.size();
  if (atLineStart_) {
    // Lines of blanks only are skipped wherever they stand.
    for (std::size_t p = pos_;;) {
      while (p < n && isBlank(text_[p])) ++p;
      if (p < n && isLineEnd(text_[p])) {
        p += (text_[p] == '\r' && p + 1 < n && text_[p + 1] == '\n') ? 2 : 1;
        pos_ = p;
        continue;
      }
      if (p == n) pos_ = n;
      break;
    }
    if (pos_ == n) {
      if (recordNumber_ == 1 && std::string_view(fieldName) == "SpeciesCode")
        throw Failure("Файл данных " + path_ + " не содержит ни одной записи");
      fail(fieldName, "файл кончается внутри записи");
    }
  }
  while (pos_ < n && isBlank(text_[pos_])) ++pos_;

  std::string field;
  bool quoted = false;
  if (pos_ < n && text_[pos_] == '"') {
    quoted = true;
    std::size_t close = text_.find('"', pos_ + 1);
    if (close == std::string::npos) fail(fieldName, "нет закрывающей кавычки");
    field = text_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    while (pos_ < n && isBlank(text_[pos_])) ++pos_;
    if (pos_ < n && text_[pos_] != ',' && !isLineEnd(text_[pos_]))
      fail(fieldName, "после закрывающей кавычки ожидается запятая или конец строки");
  } else {
    std::size_t end = pos_;
    while (end < n && text_[end] != ',' && !isLineEnd(text_[end])) ++end;
    std::size_t last = end;
    while (last > pos_ && isBlank(text_[last - 1])) --last;
    field = text_.substr(pos_, last - pos_);
    pos_ = end;
  }

  // The comma or line end that closes the field is consumed with it.
  if (pos_ < n && text_[pos_] == ',') {
    ++pos_;
    atLineStart_ = false;
  } else {
    if (pos_ < n) pos_ += (text_[pos_] == '\r' && pos_ + 1 < n && text_[pos_ + 1] == '\n') ? 2 : 1;
    atLineStart_ = true;
  }
  if (quoted && std::string_view(fieldName) != "SpeciesCode")
    fail(fieldName, "число в кавычках " + inQuotes(field) + " не является числом");
  return field;
}

void DataFile::readRecord(DebrisRecord& record) {
  ++recordNumber_;
  auto number = [this](const char* fieldName) {
    std::string text = readField(fieldName);
    if (text.empty()) fail(fieldName, "пустое поле вместо числа");
    if (!hasNumberForm(text)) fail(fieldName, inQuotes(text) + " не является числом");
    double value = 0;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
      fail(fieldName, inQuotes(text) + " вне диапазона чисел");
    return std::pair{value, text};
  };

  record.SpeciesCode = readField("SpeciesCode");
  record.D1 = number("D1").first;
  // Rounded from the decimal digits, halves to even: through the double the
  // text would be rounded twice.
  const std::string d2Text = number("D2").second;
  const std::optional<std::int64_t> whole = roundDecimalToWhole(d2Text);
  if (!whole || *whole < -32768 || *whole > 32767) fail("D2", inQuotes(d2Text) + " вне диапазона -32768..32767");
  record.D2 = static_cast<std::int16_t>(*whole);
  record.PieceLen = number("PieceLen").first;
}

}  // namespace deadwood
