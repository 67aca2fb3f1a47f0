#pragma once
// Column alignment of the text output on a terminal.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace deadwood::cli {

// Width on a terminal: UTF-8 code points (the labels are Cyrillic).
inline std::size_t width(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Appends text and pads it to column, always leaving at least one blank.
inline void appendPadded(std::string& out, std::string_view text, std::size_t column) {
  out += text;
  out.append(column > width(text) ? column - width(text) : 1, ' ');
}

}  // namespace deadwood::cli
