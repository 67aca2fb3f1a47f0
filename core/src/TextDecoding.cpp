#include "deadwood/TextDecoding.h"

#include <algorithm>
#include <cstdint>

namespace deadwood {
namespace {

// Code points of the Windows-1251 bytes 0x80..0xFF (0x98 is unassigned).
constexpr char16_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t validUtf8Prefix(std::string_view bytes, bool* russian) {
  std::size_t i = 0, n = bytes.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t len;
    char32_t c;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      c = b & 0x07;
    } else {
      return i;
    }
    if (n - i < len) return i;
    for (std::size_t j = 1; j < len; ++j) {
      auto cb = static_cast<unsigned char>(bytes[i + j]);
      if ((cb & 0xC0) != 0x80) return i;
      c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000) || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF))
      return i;
    if (russian && ((c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451)) *russian = true;
    i += len;
  }
  return n;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) { return validUtf8Prefix(bytes, nullptr) == bytes.size(); }

std::string cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    appendUtf8(out, b < 0x80 ? char32_t{b} : char32_t{Cp1251High[b - 0x80]});
  }
  return out;
}

std::string decodeDataText(std::string_view bytes) {
  if (isValidUtf8(bytes)) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return std::string(bytes);
  }
  return cp1251ToUtf8(bytes);
}

std::optional<MixedEncoding> findMixedEncoding(std::string_view bytes) {
  MixedEncoding found;
  found.byteOrderMark = bytes.starts_with("\xEF\xBB\xBF");
  if (found.byteOrderMark) found.utf8Line = 1;
  std::int64_t line = 1;
  for (std::size_t start = 0; start <= bytes.size();) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view text = bytes.substr(start, end - start);
    const bool high = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (high) {
      bool russian = false;
      const std::size_t valid = validUtf8Prefix(text, &russian);
      if (valid < text.size()) {
        if (found.brokenLine == 0) {
          found.brokenLine = line;
          found.brokenByte = static_cast<unsigned char>(text[valid]);
        }
      } else if (russian && found.utf8Line == 0) {
        found.utf8Line = line;
      }
      if (found.utf8Line != 0 && found.brokenLine != 0) return found;
    }
    if (end == bytes.size()) break;
    start = end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    ++line;
  }
  return std::nullopt;
}


NulBytes nulBytesIn(std::string_view bytes) {
  if (bytes.find('\0') == std::string_view::npos) return NulBytes::Few;  // every text file, at memchr's speed
  std::size_t nuls[2] = {0, 0};
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') ++nuls[i % 2];
  const std::size_t all = nuls[0] + nuls[1];
  // A stray NUL is shown in its field; a quarter of the bytes is no text of ours.
  if (all == 0 || all * 4 < bytes.size()) return NulBytes::Few;
  // The high bytes of Latin text in UTF-16 fall all on one side.
  if (bytes.size() % 2 == 0 && (nuls[0] == 0 || nuls[1] == 0)) return NulBytes::Utf16;
  return NulBytes::Binary;
}

}  // namespace deadwood
