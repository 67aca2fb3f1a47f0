/*
 * Converts figures, lengths and areas from metric to US units and supplies the column names,
 * symbols and labels that go with them. Lookups by quantity name go through one table, while a
 * whole plot result is converted in place with the same per-acre factors.
 */
#include "deadwood/study/Units.h"

#include <array>
#include <utility>

namespace deadwood::study {
namespace {

struct QuantityUnit {
  std::string_view quantity;
  double factor;
  const char* suffix;
  const char* metricSymbol;
  const char* usSymbol;
};

// Each factor multiplies a per-hectare figure. Rows are found by exact name, so their order does
// not matter.
constexpr std::array<QuantityUnit, 4> QuantityUnits{{
    {"carbon", CarbonPerAcre, "_short_tons_per_acre", "t C/ha", "short tons C/acre"},
    {"volume", VolumePerAcre, "_ft3_per_acre", "m3/ha", "ft3/acre"},
    {"surface", SurfacePerAcre, "_ft2_per_acre", "m2/ha", "ft2/acre"},
    {"pieces", PiecesPerAcre, "_per_acre", "pieces/ha", "pieces/acre"},
}};

// Returns a pointer into the constant table, or null for an unknown name, which callers must test.
const QuantityUnit* quantityUnit(std::string_view quantity) {
  for (const QuantityUnit& q : QuantityUnits)
    if (q.quantity == quantity) return &q;
  return nullptr;
}

// The four quantities of one kind of figure, each times its factor.
template <typename Figures>
void convertFour(Figures& f) {
  f.carbon *= CarbonPerAcre;
  f.volume *= VolumePerAcre;
  f.surface *= SurfacePerAcre;
  f.pieces *= PiecesPerAcre;
}

// Both models' figures sit in one struct under numbered names, so convertFour cannot serve here.
void convertFinal(FinalResults& f) {
  f.carbon1 *= CarbonPerAcre;
  f.pieces1 *= PiecesPerAcre;
  f.volume1 *= VolumePerAcre;
  f.surface1 *= SurfacePerAcre;
  f.carbon2 *= CarbonPerAcre;
  f.volume2 *= VolumePerAcre;
  f.surface2 *= SurfacePerAcre;
  f.pieces2 *= PiecesPerAcre;
}

}  // namespace

// An unknown quantity gets factor 1 in either system, so its values stay as they are.
double unitFactor(std::string_view quantity, Units units) {
  const QuantityUnit* q = quantityUnit(quantity);
  return units == Units::Us && q ? q->factor : 1;
}

// Metric keys are the bare quantity: "volume" stays "volume", and becomes "volume_ft3_per_acre" in
// US units.
std::string unitKey(std::string_view quantity, Units units) {
  const QuantityUnit* q = quantityUnit(quantity);
  return std::string(quantity) + (units == Units::Us && q ? q->suffix : "");
}

std::string unitSymbol(std::string_view quantity, Units units) {
  const QuantityUnit* q = quantityUnit(quantity);
  if (!q) return {};
  return units == Units::Us ? q->usSymbol : q->metricSymbol;
}

std::string figureColumn(std::string_view model, std::string_view quantity, Units units, std::string_view what) {
  std::string column(model);
  column += '_';
  column += unitKey(quantity, units);
  column += what;
  return column;
}

double areaInUnits(double hectares, Units units) {
  // Areas are divided where per-hectare figures are multiplied, so that a mean per acre times this
  // area gives a total: 40 ha is about 98.8 acres.
  return units == Units::Us ? hectares / HectaresPerAcre : hectares;
}

std::string unitLabel(std::string_view metricLabel, Units units) {
  std::string label(metricLabel);
  if (units == Units::Metric) return label;
  constexpr std::pair<std::string_view, std::string_view> Replaced[] = {
      {"тС/га", "кор. тС/акр"}, {"м3/га", "фут3/акр"}, {"м2/га", "фут2/акр"}, {"/га", "/акр"}};
  // The first pattern found is replaced and ends the search. The bare "/га" must stay last because
  // the other three contain it: tried first, it would turn "м3/га" into "м3/акр" and leave the
  // cubic metres in place.
  for (const auto& [metric, us] : Replaced)
    if (const auto at = label.find(metric); at != std::string::npos) return label.replace(at, metric.size(), us);
  return label;
}

// Must run once per result: the units field is read but not changed, so a second call would scale
// everything again.
void convertFigures(PlotResult& r) {
  const Units units = r.parameters.units;
  if (units == Units::Metric) return;
  convertFinal(r.results);
  // The plot's L in feet, as the parameters' length is.
  r.length = lengthAsMeasured(r.length, units);
  for (TransectResult& t : r.transects) {
    convertFinal(t.model1);
    convertFour(t.se);
    t.length = lengthAsMeasured(t.length, units);
    t.horizontal = lengthAsMeasured(t.horizontal, units);
  }
  if (r.transectError) convertFour(*r.transectError);
  for (RunRecord& run : r.runs) convertFour(run);
  convertFour(r.model1Error);
  convertFour(r.ciLow);
  convertFour(r.ciHigh);
  convertFour(r.low);
  convertFour(r.high);
  if (r.spread) convertFour(*r.spread);
  if (r.bootstrap) {
    // Only the error and the interval bounds of a bootstrap figure are scaled here.
    const auto scale = [](BootstrapFigure& b, double factor) {
      b.se *= factor;
      b.low *= factor;
      b.high *= factor;
    };
    scale(r.bootstrap->carbon, CarbonPerAcre);
    scale(r.bootstrap->volume, VolumePerAcre);
    scale(r.bootstrap->surface, SurfacePerAcre);
    scale(r.bootstrap->pieces, PiecesPerAcre);
  }
  // The coefficients' share of the carbon: its error, and the volumes it is
  // made of, scaled as the carbon is, so that fraction × density × volume
  // gives the study's carbon per acre.
  if (r.coefficientErrors) {
    r.coefficientErrors->carbon1 *= CarbonPerAcre;
    r.coefficientErrors->carbon2 *= CarbonPerAcre;
  }
  if (r.coefficientVolumes)
    for (auto* part : {&r.coefficientVolumes->model1, &r.coefficientVolumes->model2})
      for (double& v : *part) v *= CarbonPerAcre;
}

}  // namespace deadwood::study
