#pragma once
// The figures of a plot in the units asked for: the metric ones as the
// estimate makes them (per hectare), or US units per acre. Every figure of a
// plot is converted once, right after its estimate, so that everything made
// of the plots afterwards (the study's mean, se, intervals, plan) is in the
// same units without a factor of its own: those are linear in the plots'
// figures, and ratios (cv, model 2 / model 1) come out unchanged. Every
// front end takes its keys, headers and labels from here.

#include <string>
#include <string_view>

#include "deadwood/MeasureUnits.h"
#include "deadwood/study/PlotResult.h"

namespace deadwood::study {

// Exact by definition: 1 acre = 4046.8564224 m², 1 short ton = 907.18474 kg.
inline constexpr double HectaresPerAcre = 4046.8564224 / 10000;
inline constexpr double ShortTonsPerTonne = 1000 / 907.18474;
inline constexpr double CubicMetresPerCubicFoot = MetresPerFoot * MetresPerFoot * MetresPerFoot;
inline constexpr double SquareMetresPerSquareFoot = MetresPerFoot * MetresPerFoot;

// A figure per hectare in metric units times its factor is the figure per
// acre in US units: t C/ha to short tons C/acre, m³/ha to ft³/acre, m²/ha to
// ft²/acre, pieces/ha to pieces/acre.
inline constexpr double CarbonPerAcre = ShortTonsPerTonne * HectaresPerAcre;
inline constexpr double VolumePerAcre = HectaresPerAcre / CubicMetresPerCubicFoot;
inline constexpr double SurfacePerAcre = HectaresPerAcre / SquareMetresPerSquareFoot;
inline constexpr double PiecesPerAcre = HectaresPerAcre;

// The factor of a quantity ("carbon", "volume", "surface", "pieces"): 1 in
// metric units.
double unitFactor(std::string_view quantity, Units units);

// The JSON key or table column of a quantity, saying its unit in US units:
// "carbon" → "carbon_short_tons_per_acre", "volume" → "volume_ft3_per_acre",
// "surface" → "surface_ft2_per_acre", "pieces" → "pieces_per_acre"; metric
// names stay as they are.
std::string unitKey(std::string_view quantity, Units units);

// A quantity's unit as a symbol: "t C/ha", "m3/ha", "m2/ha", "pieces/ha";
// in US units "short tons C/acre", "ft3/acre", "ft2/acre", "pieces/acre".
std::string unitSymbol(std::string_view quantity, Units units);

// A table's column of a figure: "model1_carbon", "model2_pieces_sd"; in US
// units with the unit after the quantity ("model2_pieces_per_acre_sd").
std::string figureColumn(std::string_view model, std::string_view quantity, Units units, std::string_view what = "");

// A readable label in the units: "тС/га" becomes "кор. тС/акр" (short tons),
// "м3/га" "фут3/акр", "м2/га" "фут2/акр", any other "/га" "/акр"; metric
// labels stay as they are.
std::string unitLabel(std::string_view metricLabel, Units units);

// An area of `hectares` in the units the figures are per: hectares, or in
// US units acres (a total is a figure per unit of area times the area).
double areaInUnits(double hectares, Units units);

// Every figure of the plot per hectare (the estimates, their errors and
// intervals, the runs, their spread and quantiles, the replicates'
// intervals, each transect's) in the units of its parameters, and its L and
// its transects' lengths in feet; nothing changes in metric units.
void convertFigures(PlotResult& result);

}  // namespace deadwood::study
