/*
 * Turns typed text into checked numbers and words the refusals and warnings. The readers first
 * pass the text through normalise, which settles its form, then convert it and test the range; the
 * narrower readers build on the general ones, as toCarbonFraction does on toCoefficient and that
 * on toSingle. A value that cannot be used throws a Failure naming its field. The two warning
 * functions only return text, empty when there is nothing to say, and leave the value as it is.
 */
#include "deadwood/ParamText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "deadwood/Boxes.h"
#include "DecimalRounding.h"
#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"

namespace deadwood {
namespace {

[[noreturn]] void refuse(std::string_view label, std::string_view text, const char* what) {
  throw Failure(std::string(label) + ": " + quotedForMessage(text) + " " + what);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the written form and returns it with '.' as the separator and no
// leading '+' (from_chars takes neither a comma nor a plus).
std::string normalise(std::string_view text, std::string_view box) {
  std::size_t first = 0, last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  // Only the outer blanks are dropped; one inside the number, as in "1 000", stops the scan and is
  // refused.
  std::string_view t = text.substr(first, last - first);
  // Nothing there is not a wrong number: say what it is.
  if (t.empty()) throw Failure(std::string(box) + ": пусто, а нужно число");

  std::string out;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') out += '-';
    ++i;
  }
  // Digits on both sides of the separator count together, so ",5" and "5," pass while "-" and ","
  // alone do not.
  int digits = 0;
  bool separator = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (isDigit(c)) {
      ++digits;
      out += c;
    } else if ((c == ',' || c == '.') && !separator) {
      separator = true;
      out += '.';
    } else {
      // A second separator also ends the scan: "1,234.5" stops at the point, and the rest is
      // refused below.
      break;
    }
  }
  if (digits == 0) refuse(box, text, "не является числом");
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) out += t[i++];
    int expDigits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i, ++expDigits) out += t[i];
    // An exponent sign with no digits after it, as in "5e", is refused rather than read as 5.
    if (expDigits == 0) refuse(box, text, "не является числом");
  }
  // Anything left over makes the whole text wrong, so "20 m" is never taken for 20.
  if (i != t.size()) refuse(box, text, "не является числом");
  return out;
}

}  // namespace

std::string boxLabel(InputBox box) {
  const InputBoxEntry& e = entry(box);
  return std::string("Поле ") + e.name + " («" + e.caption + "»)";
}

std::int16_t toWhole16(std::string_view text, InputBox box) { return toWhole16(text, boxLabel(box)); }

float toSingle(std::string_view text, InputBox box) { return toSingle(text, boxLabel(box)); }

std::int16_t toWhole16(std::string_view text, std::string_view box) {
  // From the decimal digits, not through a double, which would round twice.
  const std::optional<std::int64_t> whole = roundDecimalToWhole(normalise(text, box));
  // The range is tested after rounding and on the 64-bit value, so the narrowing below cannot
  // wrap. No value at all is reported the same way.
  if (!whole || *whole < -32768 || *whole > 32767) refuse(box, text, "вне диапазона целых чисел -32768..32767");
  return static_cast<std::int16_t>(*whole);
}

// Read straight into a float, so the decimal text is rounded once and not first to a double.
float toSingle(std::string_view text, std::string_view box) {
  std::string n = normalise(text, box);
  float value = 0;
  auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
  if (ec == std::errc::result_out_of_range) refuse(box, text, "вне диапазона чисел одинарной точности");
  if (ec != std::errc() || end != n.data() + n.size()) refuse(box, text, "не является числом");
  return value;
}

std::int16_t toTransectLength(std::string_view text, std::string_view label) {
  const std::int16_t length = toWhole16(text, label);
  // 0 would divide by zero; a negative plot has no meaning and may never fill.
  if (length < 1)
    throw Failure(std::string(label) + ": длина должна быть не меньше 1 м, задано " + std::to_string(length));
  return length;
}

double toDecimal(std::string_view text, std::string_view label) {
  const std::string n = normalise(text, label);
  double value = 0;
  const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
  // The form is already checked by normalise, so what fails here is reported as a matter of range.
  if (ec != std::errc() || end != n.data() + n.size() || !std::isfinite(value))
    refuse(label, text, "вне диапазона чисел");
  return value;
}

// Keeps the fraction, unlike toTransectLength: "20,5" stays 20.5. Both ends, 1 and 32767, are
// allowed.
double toDecimalLength(std::string_view text, std::string_view label) {
  const double value = toDecimal(text, label);
  if (!(value <= 32767)) refuse(label, text, "вне диапазона 1..32767");
  if (!(value >= 1))
    throw Failure(std::string(label) + ": длина должна быть не меньше 1 м, задано " + std::string(text));
  return value;
}

std::int16_t toRunCount(std::string_view text, std::string_view label) {
  const std::int16_t runs = toWhole16(text, label);
  // 0 would divide by zero; a negative count would show zero deadwood as a result.
  if (runs < 1)
    throw Failure(std::string(label) + ": число прогонов должно быть не меньше 1, задано " + std::to_string(runs));
  return runs;
}

float toCoefficient(std::string_view text, std::string_view label) {
  const float value = toSingle(text, label);
  // Negative carbon is no estimate; zero (and -0) is only none of it.
  if (value < 0) refuse(label, text, "меньше нуля, коэффициент не бывает отрицательным");
  return value;
}

namespace {

// A float's shortest text with a decimal comma, as the boxes write numbers.
std::string shownWithComma(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // A failed conversion leaves an empty text rather than unset bytes of the buffer.
  std::string text(buffer, ec == std::errc() ? end : buffer);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

}  // namespace

float toCarbonFraction(std::string_view text, std::string_view label) {
  const float value = toCoefficient(text, label);
  // Exactly 1 is still allowed. The refusal guesses at percent only up to 100: 50 is shown as 0,5,
  // while 150 gets no such hint.
  if (value > 1) {
    std::string why = "больше 1, а доля углерода в массе древесины не бывает больше 1";
    // 50 for 50 %.
    if (value <= 100)
      why += "; похоже, это проценты: " + shownWithComma(value) + " % — это " +
             shownWithComma(static_cast<float>(static_cast<double>(value) / 100));
    refuse(label, text, why.c_str());
  }
  return value;
}

std::string densityWarning(std::string_view text, float value, std::string_view label) {
  // A value exactly at the limit gives no warning, and neither does NaN.
  if (!(value > DensityLimit)) return "";
  std::string out = std::string(label) + ": " + quotedForMessage(text) + " больше " + shownWithComma(DensityLimit) +
                    " т/м³, а плотнее древесина не бывает";
  // 492 for 0,492: kg/m³.
  if (value >= 100 && value <= 1000 * DensityLimit)
    out += "; похоже, это кг/м³: " + shownWithComma(value) + " кг/м³ — это " +
           shownWithComma(static_cast<float>(static_cast<double>(value) / 1000)) + " т/м³, а расчёт идёт с " +
           shownWithComma(value) + " т/м³";
  else
    out += "; коэффициент задаётся в т/м³, расчёт идёт с " + shownWithComma(value) + " т/м³";
  return out;
}

// Compares the number as written with the whole number in use: "20,0" equals 20 and gives no
// warning, while "20,4" used as 20 gives one.
std::string roundedWarning(std::string_view text, std::string_view label, std::int64_t used) {
  std::string pointed(text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  // Skips the blanks and the plus that normalise accepts but from_chars does not.
  const auto first = pointed.find_first_not_of(" \t+");
  const auto last = pointed.find_last_not_of(" \t");
  if (first == std::string::npos) return "";
  double value = 0;
  const char* begin = pointed.data() + first;
  const char* end = pointed.data() + last + 1;
  const auto [stop, ec] = std::from_chars(begin, end, value);
  // Text that is not a number gets no warning here; refusing it is left to the readers above.
  if (ec != std::errc{} || stop != end || value == static_cast<double>(used)) return "";
  return std::string(label) + ": \"" + std::string(text) + "\" округлено до целого, расчёт идёт с " + std::to_string(used);
}

}  // namespace deadwood
