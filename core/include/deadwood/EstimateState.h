#pragma once
// The state shared by every routine of the estimate. One per main window; it
// lives as long as the window and only the simulated piece survives a Start.

#include <cstdint>
#include <string>

#include "deadwood/detail/ClassTable.h"
#include "deadwood/DebrisRecord.h"
#include "deadwood/Densities.h"
#include "deadwood/DeciduousCodes.h"
#include "deadwood/Edge.h"

namespace deadwood {

// The simulated piece. Carried over between Starts: an empty draw places the
// previous piece again.
struct SimPiece {
  int Species = 0;     // 1 deciduous, 2 conifer, 3 and above a density group
  double D1m = 0;      // m, diameter at end 1 (scaled when end 1 is cut)
  double D2m = 0;      // m, diameter at end 2
  double SimLen = 0;   // m, length inside the plot after clipping
  double X1 = 0, Y1 = 0;  // m, end 1 in plot coordinates
  double X2 = 0, Y2 = 0;  // m, end 2
};

struct EstimateState {
  // Parameters, taken once per Start.
  std::int16_t TransectLen = 0;  // m; also the side of the square plot
  // m, a field table's transect length as read (FieldLength.h), in place of
  // TransectLen for model 1's L and model 2's side; 0: none, TransectLen.
  double FieldLen = 0;
  float DensConifer = 0;         // t/m³, volume to mass, conifer
  float DensDecid = 0;           // t/m³, volume to mass, deciduous
  float CarbonFrac = 0;          // mass to carbon
  std::string DataFileName;
  bool ToFile = false;           // write the results file
  std::int16_t RunCount = 0;
  DeciduousCodes Deciduous = defaultDeciduousCodes();  // species codes of the deciduous group
  DensityTable Densities;  // per code and decay class, before the group's coefficient; empty: none
  // t/m³ of the density groups of the size-class table: group s >= 3 is
  // DensityGroups[s - 3], one per density the table gave a record.
  std::vector<float> DensityGroups;
  Edge EdgeRule = Edge::Clip;  // what model 2 does at the plot's edge
  double BufferWidth = 0;      // m, with Edge::Buffer: the longest piece, the top length class

  // First pass.
  std::int64_t RecordCount = 0;  // transect intersections observed in the field
  double MaxD1 = 0;              // largest D1, then the top D1 class
  double MaxD2 = 0;              // largest D2, then the top D2 class
  double MaxLen = 0;             // largest PieceLen, then the top length class
  DebrisRecord Record;           // the record last read

  // Model 1.
  double RepFactor = 0;  // plot pieces one intersected piece stands for
  double Carbon1 = 0;    // t C on the plot, then t C/ha
  double Pieces1 = 0;    // pieces on the plot
  double Volume1 = 0;    // m³ on the plot, then m³/ha
  double Surface1 = 0;   // m² of lateral surface on the plot, then m²/ha
  // Each record's share of the four sums above, squared and summed over the
  // records (plot totals): the variance of model 1 if the pieces lie at random,
  // independently (see docs/studies.md, "The statistics and their sources").
  double Carbon1Sq = 0, Volume1Sq = 0, Surface1Sq = 0, Pieces1Sq = 0;

  // Size classes.
  ClassTable Classes;

  SimPiece Piece;

  // Run sums.
  std::int64_t Crossings = 0;  // pieces of this run that cross the transect
  double RunCarbon = 0;        // t C, plot total until scaled per hectare
  double RunVolume = 0;        // m³, plot total until scaled per hectare
  double RunSurface = 0;       // m², plot total until scaled per hectare
  double RunPieces = 0;        // pieces drawn, until scaled per hectare
  double SumCarbon = 0, SumVolume = 0, SumSurface = 0, SumPieces = 0;  // over runs
};

// m, model 1's L and the side of model 2's square plot.
inline double modelLength(const EstimateState& st) { return st.FieldLen > 0 ? st.FieldLen : st.TransectLen; }

}  // namespace deadwood
