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

// The same without the quotes, for a message that lists texts as they were typed.
std::string shownForMessage(std::string_view text);

}  // namespace deadwood
