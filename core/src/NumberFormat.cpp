#include "deadwood/NumberFormat.h"

#include <cctype>
#include <charconv>

namespace deadwood {

std::string formatGeneral(double value, std::string_view decimalSeparator) {
  if (value == 0) value = 0;  // -0 prints as 0
  char buffer[64];
  // to_chars with a precision writes what printf "%.15g" writes, but never
  // through the C locale, which a GUI toolkit may have changed.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  (void)ec;  // 64 characters always suffice
  std::string text;
  for (const char* p = buffer; p != end; ++p) {
    if (*p == '.')
      text += decimalSeparator;
    else
      text += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  return text;
}

}  // namespace deadwood
