#pragma once
// The transects of a plot (a field table's «Трансекта»): each one's own
// model-1 estimate, and the plot's standard error from the spread between
// them, length-weighted (de Vries 1986; see docs/studies.md).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/deadwood.h"
#include "deadwood/study/FilePlots.h"

namespace deadwood::study {

struct TransectResult {
  std::string id;              // as written
  double length = 0;           // m, along the ground: as written (in its units), or the call's
  double slope = 0;            // %, as written; 0: none given (level)
  double horizontal = 0;       // m, its horizontal length: its model 1's L
  std::int64_t records = 0;
  FinalResults model1;         // its model-1 figures per hectare (model 2's: none)
  Model1Errors se;             // their compound-Poisson standard errors
};

// Each transect of plot j by a Start on its rows alone, model 1 only, with
// `settings` (the parameters given in them); none for a plot without the
// column. Nothing of the caller's window is touched.
std::vector<TransectResult> transectResults(const FilePlots& plots, std::size_t j, StartSettings settings);

// The standard error of the plot's figures from the spread between its n
// transects of horizontal lengths l_i and figures y_i about the plot's Y:
// √(n/(n − 1) · Σ l_i² (y_i − Y)² / (Σ l_i)²). None for fewer than 2.
std::optional<Model1Errors> betweenTransects(const std::vector<TransectResult>& transects, const FinalResults& plot);

}  // namespace deadwood::study
