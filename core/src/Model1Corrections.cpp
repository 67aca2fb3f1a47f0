/*
 * Reads and checks the settings that correct model 1: the value used for half of pi, the slope
 * coefficient and the tilt of a piece. The coefficient obeys one rule, finite and at least 1,
 * whether it comes as text or as a number.
 */
#include "deadwood/Model1Corrections.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "deadwood/Failure.h"
#include "deadwood/NumberFormat.h"
#include "deadwood/QuotedText.h"
#include "deadwood/detail/Constants.h"

namespace deadwood {

std::optional<HalfPi> halfPiNamed(std::string_view name) {
  if (name == "1.57") return HalfPi::Rough;
  if (name == "exact") return HalfPi::Exact;
  return std::nullopt;
}

const char* halfPiName(HalfPi halfPi) { return halfPi == HalfPi::Exact ? "exact" : "1.57"; }

double halfPiValue(HalfPi halfPi) { return halfPi == HalfPi::Exact ? Pi / 2 : HalfPiRough; }

namespace {

const char* const SecRule = "нужен конечный коэффициент не меньше 1 (1 — фрагменты лежат горизонтально)";

}  // namespace

double toSec(std::string_view text, const std::string& name) {
  // from_chars takes neither a plus nor a comma, so "+1,15" is handed over as "1.15".
  std::string pointed(text.starts_with('+') ? text.substr(1) : text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  double value = 0;
  const auto [end, ec] = std::from_chars(pointed.data(), pointed.data() + pointed.size(), value);
  if (pointed.empty() || ec != std::errc() || end != pointed.data() + pointed.size())
    throw Failure(name + ": " + quotedForMessage(text) + " не является числом");
  // from_chars also reads "inf" and "nan" as numbers, so both are refused here.
  if (!(value >= 1) || !std::isfinite(value)) throw Failure(name + ": " + quotedForMessage(text) + ", а " + SecRule);
  return value;
}

void checkSec(double sec, const std::string& name) {
  if (!(sec >= 1) || !std::isfinite(sec)) throw Failure(name + " " + formatGeneral(sec, ".") + ", а " + SecRule);
}

// A flat piece gives exactly 1 and changes nothing; 60 degrees gives about 1 / 0.5 = 2.
double tiltFactor(double degrees) { return 1 / std::cos((degrees * Pi) / 180); }

}  // namespace deadwood
