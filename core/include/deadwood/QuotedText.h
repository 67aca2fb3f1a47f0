#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace deadwood {

// Characters of a text that a message quotes; a longer text is cut there and
// ends in "…", so a field of megabytes cannot make a message of megabytes.
inline constexpr std::size_t QuotedTextLimit = 40;

// A text of the data file or the command line (UTF-8) for a message, in
// double quotes; control characters (a NUL would end the message, an escape
// would drive the terminal) are shown as \xNN.
std::string quotedForMessage(std::string_view text);

// The same without the quotes, for a message that lists texts as they were
// typed; cut after `limit` characters.
std::string shownForMessage(std::string_view text, std::size_t limit = QuotedTextLimit);

// A file name is cut much later: a message without the end of the name would
// not name the file.
inline constexpr std::size_t ShownPathLimit = 1024;
inline std::string shownPath(std::string_view path) { return shownForMessage(path, ShownPathLimit); }

}  // namespace deadwood
