#pragma once
#include <string>
#include <string_view>

namespace deadwood {

bool isValidUtf8(std::string_view bytes);
// Windows-1251 bytes to UTF-8.
std::string cp1251ToUtf8(std::string_view bytes);
// A file's bytes to UTF-8: valid UTF-8 (a byte-order mark dropped) as it is,
// anything else read as Windows-1251.
std::string decodeDataText(std::string_view bytes);

}  // namespace deadwood
