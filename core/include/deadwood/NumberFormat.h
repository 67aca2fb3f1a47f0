#pragma once
#include <string>
#include <string_view>

namespace deadwood {

// The general number format of the result boxes and the results file:
// as printf "%.15G" writes it, with the given decimal separator; -0 as "0".
std::string formatGeneral(double value, std::string_view decimalSeparator);

}  // namespace deadwood
