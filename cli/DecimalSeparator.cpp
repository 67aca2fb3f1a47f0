#include "DecimalSeparator.h"

#include <clocale>
#include <cstring>

#ifdef _WIN32
#include "deadwood/frontend/WideText.h"
#else
#include <langinfo.h>
#endif

namespace deadwood::cli {

std::string localeDecimalSeparator() {
#ifdef _WIN32
  // The C runtime's locale knows only its code page; the regional settings
  // hold the user's own choice.
  return userDecimalSeparator();
#else
  const std::lconv* conv = std::localeconv();
  std::string separator = conv && conv->decimal_point ? conv->decimal_point : "";
  if (separator.empty()) return ".";
  // Result texts are UTF-8; a non-ASCII separator in another encoding would garble them.
  const bool ascii = static_cast<unsigned char>(separator[0]) < 0x80 && separator.size() == 1;
  if (!ascii && std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) return ".";
  return separator;
#endif
}

}  // namespace deadwood::cli
