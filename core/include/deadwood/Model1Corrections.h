#pragma once
// What model 1 may be told beside the seed's parameters: the π/2 of its
// expansion and the correction for pieces that do not lie flat (docs/data-file.md,
// «Наклон, диаметр в точке пересечения»). Model 2 is not touched by either.

#include <optional>
#include <string>
#include <string_view>

namespace deadwood {

// The seed takes π/2 as 1.57; Exact takes the program's π / 2.
enum class HalfPi { Rough, Exact };

// "1.57", "exact"; none for any other text.
std::optional<HalfPi> halfPiNamed(std::string_view name);
const char* halfPiName(HalfPi halfPi);
// The double model 1 multiplies L by.
double halfPiValue(HalfPi halfPi);

// A coefficient for pieces that do not lie flat (Brown's SEC) as written, a
// point or a comma before its decimals: a finite number not below 1. Throws
// Failure naming `name` and the text otherwise.
double toSec(std::string_view text, const std::string& name);
// The same rule for a value already read (a record not made by toSec).
void checkSec(double sec, const std::string& name);

// Why model 1 gives no pieces per hectare (FinalResults::pieces1 not a
// number): every output says it beside the empty figure.
inline constexpr const char* PiecesWithoutLength =
    "у фрагментов с диаметром в точке пересечения не везде записана длина, а число фрагментов считается по длине";

// A piece's tilt from the horizontal, degrees (0 <= θ < 90), as the factor
// 1 / cos θ of its model-1 shares: exactly 1 at 0.
double tiltFactor(double degrees);

}  // namespace deadwood
