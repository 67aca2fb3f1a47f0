#pragma once
// The command line of deadwood-cli.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Parameters.h"
#include "deadwood/Boxes.h"
#include "deadwood/Edge.h"
#include "deadwood/Model1Corrections.h"
#include "deadwood/MeasureUnits.h"
#include "deadwood/Strata.h"

namespace deadwood::cli {

struct Options {
  // Texts of the window's parameter boxes, converted by the same rules.
  std::string length = entry(InputBox::Text1).defaultText;
  std::string conifer = entry(InputBox::Text2).defaultText;
  std::string deciduous = entry(InputBox::Text3).defaultText;
  std::string carbonFraction = entry(InputBox::Text8).defaultText;
  std::string runs = entry(InputBox::Text5).defaultText;
  std::string densitiesPath;           // --densities FILE; empty: none
  // --conifer-se, --deciduous-se, --carbon-fraction-se: the coefficients' own
  // standard errors, as written; none: 0.
  std::string coniferSe = "0", deciduousSe = "0", carbonFractionSe = "0";
  std::string deciduousCodes = "Л";   // the codes of the deciduous group, separated by commas
  std::optional<std::uint32_t> seed;   // none: from the time of day
  bool results = false;                // write Carbon_<name> beside each data file
  bool json = false;                   // JSON Lines instead of readable blocks
  std::string plotPath;                // empty: no picture
  std::optional<std::string> csvPath;         // a row per data file; "-": standard output
  std::optional<std::string> summaryCsvPath;  // the summary's rows; "-": standard output
  bool summary = false;                // the summary across the plots after the files
  bool decimalComma = false;           // the tables with ';' and ',' for a Russian spreadsheet
  std::optional<double> standArea;     // ha: the summary with the finite-population correction
  std::optional<double> plan;          // %: the plots and runs for an interval of ± that much
  double level = 0.95;                 // --level 90|95: the summary's intervals
  std::string strataPath;              // --strata FILE; empty: none
  std::optional<StrataTable> strata;   // its strata and their areas: a stratified summary
  Parameters parameters;               // the parameter texts above, read
  unsigned jobs = 0;                   // files estimated at a time; 0: one per core
  Edge edge = Edge::Clip;              // --edge: what model 2 does at the plot's edge
  unsigned bootstrap = 0;              // --bootstrap: model 2's replicates per plot; 0: none
  std::string sec = "1";               // --sec as written: model 1's stock times it
  HalfPi halfPi = HalfPi::Rough;       // --half-pi: π/2 of model 1
  Units units = Units::Metric;         // --units: of the data and the figures
  std::vector<std::string> files;
};

// Exit status for bad usage.
inline constexpr int UsageError = 2;

struct ParseOutcome {
  std::optional<Options> options;  // none: stop with exitCode
  int exitCode = 0;
};

// Parses the arguments. --help and --version are written to out and give exit
// code 0; bad usage is explained on err and gives UsageError.
ParseOutcome parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// --bootstrap as written: decimal digits only, 2..MaxReplicates (one
// replicate has no spread).
inline constexpr unsigned MaxReplicates = 100000;
std::optional<unsigned> parseReplicates(const std::string& text);

// --jobs as written: decimal digits only, 1..MaxJobs.
inline constexpr unsigned MaxJobs = 1024;
std::optional<unsigned> parseJobs(const std::string& text);

// A positive number as written for --stand-area and --plan: digits with '.'
// or ',' as the decimal separator, an exponent allowed (1e-9); none beyond
// the range of a double.
std::optional<double> parsePositive(const std::string& text);

// A seed as written on the command line: decimal digits only, 0..4294967295.
std::optional<std::uint32_t> parseSeed(const std::string& text);

}  // namespace deadwood::cli
