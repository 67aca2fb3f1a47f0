#pragma once
#include <filesystem>
#include <string>

namespace deadwood {

// Paths are held as UTF-8 text; this makes a path of it on every system.
inline std::filesystem::path utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace deadwood
