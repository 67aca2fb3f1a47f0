/*
 * Checks the parameters of a calculation and throws a Failure at the first one out of range, so
 * later faults stay unreported until that one is corrected. The text names the parameter and its
 * value.
 */
#include "deadwood/EstimateParameters.h"

#include <cmath>

#include "deadwood/Failure.h"
#include "deadwood/NumberFormat.h"

namespace deadwood {
namespace {

[[noreturn]] void refuse(const std::string& what) { throw Failure("Параметры расчёта: " + what); }

void checkCoefficient(float value, const char* name) {
  // NaN passes no comparison: refused with the negatives.
  if (!(value >= 0) || !std::isfinite(value))
    refuse(std::string(name) + " " + formatGeneral(value, ".") + ", а нужно конечное число не меньше нуля");
}

}  // namespace

void checkLimits(const EstimateParameters& p) {
  if (p.transectLength < 1)
    refuse("длина трансекты " + std::to_string(p.transectLength) + " м, а нужна не меньше 1 м");
  checkCoefficient(p.conifer, "коэффициент хвойных");
  checkCoefficient(p.deciduous, "коэффициент лиственных");
  checkCoefficient(p.carbonFraction, "доля углерода");
  // NaN and negatives are refused by now, so only the upper bound is left; exactly 1 passes.
  if (p.carbonFraction > 1)
    refuse("доля углерода " + formatGeneral(p.carbonFraction, ".") + ", а она не бывает больше 1");
  // Throws by itself, with the text given here as the start of its message.
  checkSec(p.sec, "Параметры расчёта: коэффициент наклона");
  if (p.runs < 1) refuse("число прогонов " + std::to_string(p.runs) + ", а нужно не меньше 1");
}

}  // namespace deadwood
