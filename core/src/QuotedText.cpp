#include "deadwood/QuotedText.h"

namespace deadwood {

std::string shownForMessage(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const bool continuation = (b & 0xC0) == 0x80;
    if (!continuation && characters++ == limit) {
      out += "…";
      break;
    }
    if (b < 0x20 || b == 0x7F) {
      const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 0xF];
    } else {
      out += text[i];
    }
  }
  return out;
}

// Appended, not "\"" + ... + "\"": the cross g++ 12 warns of an overlap in
// that (-Wrestrict, a false positive) and the Windows build makes it an error.
std::string quotedForMessage(std::string_view text) {
  std::string quoted = "\"";
  quoted += shownForMessage(text);
  quoted += '"';
  return quoted;
}

}  // namespace deadwood
