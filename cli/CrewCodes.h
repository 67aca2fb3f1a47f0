#pragma once
// The crew's species notation on the command line: --deciduous-codes.

#include <string>

#include "deadwood/DeciduousCodes.h"

namespace deadwood::cli {

// "Б, Ос,Л" as the codes Б, Ос and Л: separated by commas, blanks around a
// code dropped. Throws Failure naming the option when a code is empty.
DeciduousCodes parseDeciduousCodes(const std::string& text, const std::string& option);

// The codes as the option takes them back: "Л,Б".
std::string joinedCodes(const DeciduousCodes& codes);

}  // namespace deadwood::cli
