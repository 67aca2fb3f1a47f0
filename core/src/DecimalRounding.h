#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace deadwood {

// The whole number nearest the exact value of a decimal text, halves to even.
// Rounded from the digits themselves: through a double, "101.49999999999999999"
// would first become 101.5 and then 102.
// The text is a checked number form: an optional sign, digits with at most
// one '.', an optional exponent (e or E, an optional sign, digits).
// nullopt when the value rounds to 10^18 or more in magnitude.
std::optional<std::int64_t> roundDecimalToWhole(std::string_view text);

}  // namespace deadwood
