#pragma once
#include <string>

namespace deadwood::cli {

// The decimal separator of the user's locale, for the readable output and the
// results file. Call after setlocale(LC_ALL, "").
std::string localeDecimalSeparator();

}  // namespace deadwood::cli
