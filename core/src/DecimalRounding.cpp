#include "DecimalRounding.h"

#include <string>

namespace deadwood {
namespace {

constexpr int MaxWholeDigits = 18;  // below 10^18, inside std::int64_t
// Exponents beyond this move any digit far out of or far below that range.
constexpr long ExponentClamp = 100000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int64_t> roundDecimalToWhole(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The value is 0.digits × 10^point, leading zeros dropped.
  std::string digits;
  long point = 0;
  bool afterPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      afterPoint = true;
    } else if (isDigit(c)) {
      if (digits.empty() && c == '0') {
        if (afterPoint) --point;
      } else {
        digits += c;
        if (!afterPoint) ++point;
      }
    } else {
      break;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    long exponent = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
      if (exponent < ExponentClamp) exponent = exponent * 10 + (text[i] - '0');
    point += negativeExponent ? -exponent : exponent;
  }
  if (digits.empty()) return 0;
  if (point > MaxWholeDigits) return std::nullopt;

  // The whole part: the first `point` digits, zeros where the digits run out.
  std::int64_t whole = 0;
  for (long k = 0; k < point; ++k)
    whole = whole * 10 + (k < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0);

  // The rest decides: below a half, a half exactly, or above.
  if (point >= 0 && point < static_cast<long>(digits.size())) {
    const std::size_t first = static_cast<std::size_t>(point);
    const char lead = digits[first];
    bool up = lead > '5';
    if (lead == '5') {
      const bool beyondHalf = digits.find_first_not_of('0', first + 1) != std::string::npos;
      up = beyondHalf || whole % 2 == 1;
    }
    if (up) ++whole;
  }
  // point < 0: the value is below 0.1, whole stays 0.
  if (whole >= 1'000'000'000'000'000'000) return std::nullopt;
  return negative ? -whole : whole;
}

}  // namespace deadwood
