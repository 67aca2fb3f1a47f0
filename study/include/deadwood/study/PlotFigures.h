#pragma once
// The per-plot figures a study compares across plots, in the order of the
// table's columns and the summary's rows.

#include "deadwood/study/PlotResult.h"

namespace deadwood::study {

struct PlotFigure {
  const char* model;     // "model1", "model2": the JSON object
  const char* quantity;  // "carbon", ...: the key in it
  const char* column;    // CSV column and summary row
  const char* label;     // readable output
  double FinalResults::*value;  // in PlotResult::results
};

inline constexpr PlotFigure Model1Figures[] = {
    {"model1", "carbon", "model1_carbon", "Углерод (тС/га)", &FinalResults::carbon1},
    {"model1", "pieces", "model1_pieces", "Число фрагментов/га", &FinalResults::pieces1},
    {"model1", "volume", "model1_volume", "Объем валежа (м3/га)", &FinalResults::volume1},
    {"model1", "surface", "model1_surface", "Поверхность валежа (м2/га)", &FinalResults::surface1},
};

inline constexpr PlotFigure Model2Figures[] = {
    {"model2", "carbon", "model2_carbon", "Углерод (тС/га)", &FinalResults::carbon2},
    {"model2", "volume", "model2_volume", "Объем валежа (м3/га)", &FinalResults::volume2},
    {"model2", "surface", "model2_surface", "Поверхность валежа (м2/га)", &FinalResults::surface2},
    {"model2", "pieces", "model2_pieces", "Число фрагментов/га", &FinalResults::pieces2},
};

}  // namespace deadwood::study
