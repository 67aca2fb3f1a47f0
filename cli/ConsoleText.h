#pragma once
// Text for standard output and standard error. A Windows console takes
// UTF-16 (WriteConsoleW): the C runtime would hand it the UTF-8 bytes one by
// one, and every Cyrillic letter would show as a replacement mark. Anything
// else (a file, a pipe; every stream on Linux) gets the UTF-8 bytes as they are.
// On a console, the progress line's "\x1b[K" (erase to the end of the line)
// is done by the writer itself.

#include <cstdio>
#include <string>
#include <string_view>

namespace deadwood::cli {

// UTF-8 to UTF-16 piece by piece: a sequence cut between two pieces is
// completed by the next. A byte that starts no valid sequence becomes U+FFFD.
class Utf16Pieces {
 public:
  std::u16string take(std::string_view utf8);

 private:
  std::string pending_;  // the start of a sequence the last piece cut off
};

// Writes all of text and flushes it; false, with errno set, when that failed.
bool writeText(std::FILE* stream, std::string_view text);

// A Windows console (GetConsoleMode succeeds on its handle); never on Linux.
bool isConsole(std::FILE* stream);

}  // namespace deadwood::cli
