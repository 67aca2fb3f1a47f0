#pragma once
// Windows only: the one place where the program's UTF-8 texts meet the
// UTF-16 of the Windows API.
#ifdef _WIN32

#include <string>
#include <string_view>

namespace deadwood {

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// The user's decimal separator in the regional settings, as UTF-8; "." when
// it cannot be read.
std::string userDecimalSeparator();

}  // namespace deadwood

#endif
