#pragma once
// The summary as the rows of a table (deadwood-cli's --summary-csv, R's
// summary()): each row with what it takes to reproduce its interval.

#include <cstdint>
#include <string>
#include <vector>

#include "deadwood/study/Summary.h"

namespace deadwood::study {

struct SummaryRow {
  enum class Kind { Stand, Stratum, Comparison };
  Kind kind = Kind::Stand;
  std::string figure;                      // "model1_carbon", "model1_carbon@A", "model2_minus_model1_carbon"
  const FigureSummary* values = nullptr;   // into the summary
  const char* design = "";                 // of the row's own estimate: a stratum's is "srs-finite", a comparison's "srs"
  double df = 0;                           // of its t; not a number below two plots
  double area = 0, fraction = 0;           // ha and the share of it the plots cover; not a number where none
  const StratumSummary* stratum = nullptr;  // a stratum's row: its stratum
  // The plan's plots (the stand's rows), each allocation's (a stratum's row:
  // its share) and runs (model 2's stand rows); 0: none, or no plan.
  struct Plan {
    std::uint64_t plots = 0, proportional = 0, neyman = 0, runs = 0;
  } plan;
};

// The stand's figures (model 1, model 2), each stratum's after them in the
// order of the strata table, then model 2 against model 1.
std::vector<SummaryRow> summaryRows(const StudySummary& s);

}  // namespace deadwood::study
