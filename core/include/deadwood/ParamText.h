#pragma once
// Conversions of the parameter boxes' texts. Either ',' or '.' is the decimal
// separator whatever the locale, so the comma defaults read everywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "deadwood/Window.h"

namespace deadwood {

// How messages name a box: «Поле Text1 («Длина трансекты»)».
std::string boxLabel(InputBox box);

// A 16-bit whole number, halves rounded to even. Throws Failure naming the box.
std::int16_t toWhole16(std::string_view text, InputBox box);
// Rounded once from the decimal text to float. Throws Failure naming the box.
float toSingle(std::string_view text, InputBox box);

// The same, for a text that came from elsewhere: the refusal starts with
// `label` (a command-line option, say) instead of the box.
std::int16_t toWhole16(std::string_view text, std::string_view label);
float toSingle(std::string_view text, std::string_view label);

// The parameters held to their limits, by the window and deadwood-cli alike
// (label: the box's, boxLabel, or the option's): a transect length and a run
// count of at least 1, a coefficient not below 0.
std::int16_t toTransectLength(std::string_view text, std::string_view label);
// A field table's transect length, used as read, decimals and all: at least 1 m.
double toDecimalLength(std::string_view text, std::string_view label);
// A number as read, with a point or a decimal comma, as a double.
double toDecimal(std::string_view text, std::string_view label);
std::int16_t toRunCount(std::string_view text, std::string_view label);
float toCoefficient(std::string_view text, std::string_view label);
// A share of the wood's mass: a coefficient, and not above 1 (50 for 50 % is
// refused, naming the share it likely means).
float toCarbonFraction(std::string_view text, std::string_view label);

// No wood is denser than this: a volume-to-mass coefficient above it was most
// likely typed in kg/m³ for t/m³.
inline constexpr float DensityLimit = 1.5f;
// The warning for a density (t/m³) above DensityLimit, naming `label`, the
// value as written and the unit it likely is in; empty for one not above it.
std::string densityWarning(std::string_view text, float value, std::string_view label);

// The warning for a whole-number parameter whose text has a fraction ("12,5"
// runs as 12), naming `label` and the value `used`; empty when the text was whole.
std::string roundedWarning(std::string_view text, std::string_view label, std::int64_t used);

}  // namespace deadwood
