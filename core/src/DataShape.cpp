#include "DataShape.h"

#include <algorithm>

namespace deadwood {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view t, bool tabIsBlank = true) {
  auto blank = [&](char c) { return c == ' ' || (tabIsBlank && c == '\t'); };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

bool wholeDigits(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  return !t.empty() && std::all_of(t.begin(), t.end(), isDigit);
}

// How many numbers of a comma line look cut in two at a decimal comma: a
// code first, numbers after it, and pairs of whole numbers side by side
// ("Л,24,5,18,6.3"). None when the first field is a number itself: then a
// column stands before the code.
std::size_t decimalCommas(const std::vector<std::string>& fields) {
  if (fields.empty() || hasNumberForm(fields[0], false)) return 0;
  if (!std::all_of(fields.begin() + 1, fields.end(), [](const std::string& f) { return hasNumberForm(f, false); }))
    return 0;
  std::size_t pairs = 0;
  for (std::size_t i = 1; i + 1 < fields.size(); ++i)
    if (wholeDigits(fields[i]) && wholeDigits(fields[i + 1])) {
      ++pairs;
      ++i;
    }
  return pairs;
}

bool insideHasTab(std::string_view field) { return trimmed(field).find('\t') != std::string_view::npos; }

}  // namespace

bool tabsBetweenFields(std::string_view line) {
  const std::string_view t = trimmed(line);
  if (t.find('\t') == std::string_view::npos) return false;
  for (std::string_view part : splitLine(t, Tab)) {
    part = trimmed(part);
    if (part.empty() || part.front() == ',' || part.back() == ',') return false;
  }
  return true;
}

const char* separatorName(char separator) {
  switch (separator) {
    case Semicolon:
      return "точка с запятой";
    case Tab:
      return "табуляция";
    default:
      return "запятая";
  }
}

const char* separatorByName(char separator) {
  switch (separator) {
    case Semicolon:
      return "точкой с запятой";
    case Tab:
      return "табуляцией";
    default:
      return "запятой";
  }
}

bool hasNumberForm(std::string_view t, bool decimalComma) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (isDigit(t[i]))
      ++digits;
    else if ((t[i] == '.' || (decimalComma && t[i] == ',')) && !point)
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

std::vector<std::string_view> splitLine(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  bool quoted = false;
  std::size_t start = 0;
  auto push = [&](std::size_t end) {
    std::string_view f = trimmed(line.substr(start, end - start), separator != Tab);
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
    fields.push_back(f);
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else if (line[i] == separator && !quoted) {
      push(i);
      start = i + 1;
    }
  }
  push(line.size());
  return fields;
}

std::string_view firstField(std::string_view line, char separator) {
  bool quoted = false;
  std::size_t end = 0;
  for (; end < line.size(); ++end) {
    if (line[end] == '"')
      quoted = !quoted;
    else if (line[end] == separator && !quoted)
      break;
  }
  std::string_view f = trimmed(line.substr(0, end), separator != Tab);
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
  return f;
}

std::size_t countFields(std::string_view line, char separator) {
  std::size_t count = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == separator && !quoted)
      ++count;
  }
  return count;
}

char decideSeparator(std::string_view line) {
  const auto commaFields = splitLine(line, Comma);
  if (commaFields.size() == 4 &&
      std::none_of(commaFields.begin(), commaFields.end(),
                   [](std::string_view f) { return f.find(Semicolon) != std::string_view::npos || insideHasTab(f); }))
    return Comma;
  if (splitLine(line, Semicolon).size() > 1) return Semicolon;
  if (tabsBetweenFields(line)) return Tab;
  return Comma;
}

bool isHeader(std::string_view line, char separator) {
  const auto fields = splitLine(line, separator);
  if (fields.size() != 4) return false;
  return std::all_of(fields.begin() + 1, fields.end(), [&](std::string_view f) {
    return !f.empty() && !hasNumberForm(f, allowsDecimalComma(separator));
  });
}

std::string fieldsCounted(std::size_t count) {
  const std::size_t last = count % 10, lastTwo = count % 100;
  const char* word = "полей";
  if (last == 1 && lastTwo != 11)
    word = "поле";
  else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
    word = "поля";
  return std::to_string(count) + " " + word;
}

std::string wrongFieldCount(const std::vector<std::string>& fields, char separator) {
  const std::size_t n = fields.size();
  std::string cause;
  if (n < 4) {
    cause = "пропущено поле: в строке должны быть порода, D1, D2 и длина";
  } else if (std::all_of(fields.begin() + 4, fields.end(), [](const std::string& f) { return f.empty(); })) {
    cause = std::string(separatorName(separator)) + " в конце строки: после длины ничего не пишется";
  } else if (separator == Comma && decimalCommas(fields) >= n - 4) {
    cause = "десятичная запятая: в файле данных дробная часть отделяется точкой";
  } else if (n % 4 == 0 && !hasNumberForm(fields[4], allowsDecimalComma(separator))) {
    cause = "несколько записей в одной строке: каждая запись начинается с новой строки";
  } else {
    cause = "лишний столбец: в строке должны быть только порода, D1, D2 и длина";
  }
  return fieldsCounted(n) + " вместо 4 — возможно, " + cause;
}

}  // namespace deadwood
