#include "deadwood/Slips.h"

#include <algorithm>

#include "deadwood/NumberFormat.h"
#include "deadwood/QuotedText.h"

namespace deadwood {
namespace {

constexpr double LargestD1 = 300;  // cm: no log of a field survey is thicker
constexpr double MedianTimes = 10;
constexpr std::size_t MedianRecords = 3;  // fewer say nothing of the plot's sizes

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string number(double v) { return formatGeneral(v, ","); }

}  // namespace

bool looksLikeNote(std::string_view code) {
  std::size_t letters = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const auto b = static_cast<unsigned char>(code[i]);
    if (b == ' ' || b == '\t' || b == '(' || b == ')' || b == '[' || b == ']' || b == '{' || b == '}') return true;
    if (b == 0xC2 && i + 1 < code.size() && static_cast<unsigned char>(code[i + 1]) == 0xA0) return true;
    if ((b & 0xC0) != 0x80) ++letters;
  }
  return letters > 3;
}

std::string shownCode(std::string_view code) {
  std::string out;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code.substr(i, 2) == "\xC2\xA0") {
      out += "\\u00A0";
      ++i;
    } else {
      out += code[i];
    }
  }
  return quotedForMessage(out);
}

void SlipCheck::add(const DebrisRecord& r, std::int64_t line) {
  sizes_.push_back({r.D1, r.PieceLen, line});
}

std::vector<std::string> SlipCheck::warnings(double transectLen) const {
  std::vector<std::string> out;
  double d1Median = 0, lengthMedian = 0;
  const bool medians = sizes_.size() >= MedianRecords;
  if (medians) {
    std::vector<double> d1, length;
    for (const Size& s : sizes_) {
      d1.push_back(s.d1);
      length.push_back(s.length);
    }
    d1Median = median(d1);
    lengthMedian = median(length);
  }
  for (const Size& s : sizes_) {
    const std::string at = "строка " + std::to_string(s.line) + ": ";
    if (s.d1 > LargestD1)
      out.push_back(at + "D1 " + number(s.d1) + " см больше 300 см — проверьте запись (опечатка?)");
    else if (medians && d1Median > 0 && s.d1 > MedianTimes * d1Median)
      out.push_back(at + "D1 " + number(s.d1) + " см больше десяти медиан D1 участка (" + number(d1Median) +
                    " см) — проверьте запись (опечатка?)");
    if (s.length > transectLen)
      out.push_back(at + "длина " + number(s.length) + " м больше длины трансекты " + number(transectLen) +
                    " м — проверьте запись");
    else if (medians && lengthMedian > 0 && s.length > MedianTimes * lengthMedian)
      out.push_back(at + "длина " + number(s.length) + " м больше десяти медиан длины участка (" +
                    number(lengthMedian) + " м) — проверьте запись (опечатка?)");
  }
  return out;
}

}  // namespace deadwood
