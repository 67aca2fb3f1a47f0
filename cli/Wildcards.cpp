#include "Wildcards.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "deadwood/Failure.h"
#include "deadwood/QuotedText.h"
#include "deadwood/Utf8Path.h"

namespace deadwood::cli {
namespace {

#ifdef _WIN32
constexpr std::string_view Separators = "/\\";
#else
constexpr std::string_view Separators = "/";
#endif

// The length of the UTF-8 character at text[at] (1 for a stray byte), so
// that '?' stands for a whole Cyrillic letter.
std::size_t characterLength(std::string_view text, std::size_t at) {
  std::size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

bool matchesFrom(std::string_view pattern, std::string_view name) {
  // Greedy, going back only to the last '*': enough for '*' and '?' alone.
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += characterLength(name, n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP;
      starN += characterLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct Part {
  std::string text;
  std::string separators;  // those after it, as written
};

std::vector<Part> partsOf(std::string_view path) {
  std::vector<Part> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find_first_of(Separators, at), path.size());
    const std::size_t next = std::min(path.find_first_not_of(Separators, end), path.size());
    parts.push_back({std::string(path.substr(at, end - at)), std::string(path.substr(end, next - end))});
    at = next;
  }
  return parts;
}

void expand(const std::vector<Part>& parts, std::size_t i, const std::string& base, std::vector<std::string>& found) {
  if (i == parts.size()) {
    found.push_back(base);
    return;
  }
  const Part& part = parts[i];
  const bool last = i + 1 == parts.size() && part.separators.empty();
  if (!hasWildcard(part.text)) {
    expand(parts, i + 1, base + part.text + part.separators, found);
    return;
  }
  std::error_code ec;
  std::filesystem::directory_iterator entries(utf8Path(base.empty() ? "." : base), ec);
  for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    const std::u8string name8 = entries->path().filename().u8string();
    const std::string name(name8.begin(), name8.end());
    if (!matchesPattern(part.text, name)) continue;
    std::error_code kind;
    // A folder part leads on only into folders (and links to them).
    if (!last && !entries->is_directory(kind)) continue;
    expand(parts, i + 1, base + name + part.separators, found);
  }
}

// A long path's "\\?\" and a device's "\\.\" open a path: no pattern.
std::size_t literalStart([[maybe_unused]] std::string_view arg) {
#ifdef _WIN32
  if (arg.starts_with("\\\\?\\") || arg.starts_with("\\\\.\\")) return 4;
#endif
  return 0;
}

}  // namespace

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool matchesPattern(std::string_view pattern, std::string_view name) {
  if (name.starts_with('.') && !pattern.starts_with('.')) return false;
  return matchesFrom(pattern, name);
}

std::vector<std::string> expandPatterns(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    const std::size_t start = literalStart(arg);
    if (!hasWildcard(std::string_view(arg).substr(start))) {
      files.push_back(arg);
      continue;
    }
    std::vector<std::string> found;
    expand(partsOf(std::string_view(arg).substr(start)), 0, arg.substr(0, start), found);
    if (found.empty())
      throw Failure("ни один файл не подходит под шаблон \"" + shownPath(arg) + "\"" +
                    " (* — любые знаки, ? — один знак)");
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

}  // namespace deadwood::cli
