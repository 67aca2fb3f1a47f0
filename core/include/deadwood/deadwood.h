#pragma once
// The estimate: one Start takes the parameters (read from a window's boxes,
// or given read already), reads the field
// data file, computes model 1 and the model-2 simulation, and reports the
// results back through the window operations.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/Edge.h"
#include "deadwood/EstimateParameters.h"
#include "deadwood/EstimateState.h"
#include "deadwood/Failure.h"
#include "deadwood/Mathem.h"
#include "deadwood/MeasureUnits.h"
#include "deadwood/Window.h"

namespace deadwood {

struct StartSettings {
  // Folder of the data file and the results file, with its trailing separator:
  // the data file is dataDir + Text4, nothing put between them, unless Text4
  // holds a full path (see DataPaths.h).
  std::string dataDir;
  // Decimal separator of the result texts and the results file (the user's locale).
  std::string decimalSeparator = ",";
  // Generator seed; without one it comes from the time of day.
  std::optional<std::uint32_t> seed;
  // The species codes counted deciduous; the window keeps «Л».
  DeciduousCodes deciduousCodes = defaultDeciduousCodes();
  // The data file's text, read already (one plot of a table): read in place
  // of the file, which names it in messages.
  std::optional<std::string> dataText = std::nullopt;
  // The line of the whole table each line of dataText is (DataFile::plotText);
  // empty: its own lines.
  std::vector<std::int64_t> dataLines = std::vector<std::int64_t>();
  // Densities per code and decay class (--densities); empty: the group's coefficient.
  DensityTable densities = DensityTable();
  // What model 2 does at the plot's edge (Edge.h); the window keeps Clip.
  Edge edge = Edge::Clip;
  // The parameters read already (EstimateParameters.h): Start then reads no
  // box and no check. None: the window's boxes, each read when Start needs it.
  std::optional<EstimateParameters> parameters = std::nullopt;
  // Whether the report splits the volume by the coefficient each part's
  // carbon took (StartReport::coefficientVolumes): asked for only where the
  // coefficients' errors are wanted, as it costs the run loop an addition.
  bool coefficientSplit = false;
  // Model 1 alone, no run of model 2 (a transect's own estimate within its
  // plot): as where model 2 does not apply, without a reason.
  bool model1Only = false;
  // The units the data file's sizes were measured in (--units); the window keeps Metric.
  Units units = Units::Metric;
};

// One simulation run's values, as the results file line holds them.
struct RunRecord {
  double carbon = 0;   // t C/ha
  double volume = 0;   // m³/ha
  double surface = 0;  // m²/ha
  double pieces = 0;   // pieces/ha
  std::int64_t drawn = 0;  // pieces drawn in the run (with a buffer, over the larger square)
};

// The values the seven result boxes show, before they become text, and
// model 1's volume and surface, which only the batch front end shows.
struct FinalResults {
  double carbon1 = 0;   // Text10, model 1, t C/ha
  double pieces1 = 0;   // Text11, model 1, pieces/ha, whole
  double volume1 = 0;   // model 1, m³/ha (no box of its own)
  double surface1 = 0;  // model 1, m²/ha (no box of its own)
  double carbon2 = 0;   // Text6, model 2, t C/ha
  double volume2 = 0;   // Text12, m³/ha
  double surface2 = 0;  // Text13, m²/ha
  double pieces2 = 0;   // Text7, model 2, pieces/ha, whole
  std::int64_t records = 0;  // Text9, intersections in the field data
};

// The records of the data file that carry one species code.
struct SpeciesTally {
  std::string code;
  std::int64_t records = 0;
  std::int64_t firstLine = 0;  // of the first such record
  friend bool operator==(const SpeciesTally&, const SpeciesTally&) = default;
};

// The volume per hectare behind each coefficient, with
// StartSettings::coefficientSplit: model 1's [0] conifer, [1] deciduous,
// [2 + r] row r of the densities table; model 2's [0] conifer, [1]
// deciduous, [2 + g] the pieces of density model2Densities[g] (model 2 draws
// one group per density value of the table). The carbon of each part is the
// carbon fraction × the density × this volume.
struct CoefficientVolumes {
  std::vector<double> model1, model2;  // m³/ha
  std::vector<float> model2Densities;  // t/m³
};

// What a Start leaves beside the window's boxes, for batch use.
struct StartReport {
  std::uint32_t seed = 0;
  FinalResults results;
  std::vector<RunRecord> runs;
  std::vector<SpeciesTally> species;  // each code of the data file, in the order first met
  Model1Errors model1Error;           // standard errors of model 1's figures
  // The file held no record (empty, blank lines or a header only): a transect
  // that crossed no piece, every result 0 and no run.
  bool nothingCrossed = false;
  // Records that look like slips (see Slips.h), each naming its line.
  std::vector<std::string> warnings;
  // Coefficients of the boxes in a likely wrong unit (densityWarning), each
  // naming its box: a front end that read the boxes' texts itself tells its own.
  std::vector<std::string> parameterWarnings;
  // For each row of StartSettings::densities, whether a record took it.
  std::vector<bool> densityRowsUsed;
  // Empty without StartSettings::coefficientSplit.
  std::optional<CoefficientVolumes> coefficientVolumes;
  // Why model 2 was not run (Model2Reason.h): then its figures are not a
  // number, there are no runs and model 1 stands alone. Empty: it ran.
  std::string model2Reason;
  // m, the L model 1 divided by and the side of model 2's plot: the given
  // length, or a field table's as read (modelLength).
  double length = 0;
};

// Data file location when none is configured: ORVE/debris/ in the user's home
// folder (C:\ORVE\debris\ on Windows).
std::string defaultDataDir();

// Throws Failure on bad parameters or data; the files are closed on every path.
StartReport Start(EstimateState& state, Window& window, const StartSettings& settings);

}  // namespace deadwood
