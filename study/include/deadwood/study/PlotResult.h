#pragma once
// One data file's outcome in numbers: the values behind the result boxes, the
// runs, and their spread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deadwood/study/Bootstrap.h"
#include "deadwood/study/CoefficientUncertainty.h"
#include "deadwood/study/Parameters.h"
#include "deadwood/study/Transects.h"
#include "deadwood/deadwood.h"

namespace deadwood::study {

struct RunSpread {  // sample standard deviation (n - 1) over the runs
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

// The 2.5 % or 97.5 % quantile of the runs (R's default definition).
struct RunQuantile {
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

// Model 1's figures, one bound of their 95 % intervals.
struct Model1Bound {
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

struct Interval {
  double low = 0, high = 0;
};

// The 95 % interval of a model-1 figure from its standard error and the
// number of records n it was summed from: log-normal, estimate ÷ c …
// estimate × c with c = exp(t(0.975, n - 1) √ln(1 + (se/estimate)²)). It
// stays positive, follows the skew of a sum of a few large shares, and with
// t the error of the variance estimated from n shares; this form held the
// stock of synthetic stands in 93–97 % of the plots from 40 records on (see
// docs/studies.md). Not a number where the estimate is not positive, the
// error not finite, or there are fewer than 2 records.
Interval model1Interval(double estimate, double se, std::int64_t records);

// The Start's report (seed, the values behind the result boxes, the runs,
// the species codes) with what the batch adds to it.
// warnings: the parameters' (a text rounded to a whole number), then the
// records' slips.
struct PlotResult : StartReport {
  Parameters parameters;            // what produced it
  std::string plot;                 // of a table with a plot column; empty for a file of one plot
  std::string stratum;              // of a table with a stratum column; empty: none
  std::optional<RunSpread> spread;  // none for a single run
  RunQuantile low, high;            // 2.5 % and 97.5 %
  Model1Bound ciLow, ciHigh;        // model 1's 95 % intervals
  std::optional<Model2Bootstrap> bootstrap;  // model 2's interval, when replicates were asked for
  // The carbon's error from the coefficients' own, when some is given.
  std::optional<PlotCoefficientErrors> coefficientErrors;
  std::vector<TransectResult> transects;     // each transect's own model 1; none without the column
  std::optional<Model1Errors> transectError;  // model 1's error between its transects, from 2 of them
};

// The side of the plot for the summary: the length its estimate took (a
// decimal as read, a slope's horizontal length, several transects' total),
// else its parameters' L, in the units it was measured in (US: feet); and its
// area, ha.
double plotSide(const PlotResult& r);
double plotHectares(const PlotResult& r);

// From the report of a successful Start: the very doubles the boxes show.
PlotResult plotResult(StartReport report, const Parameters& parameters);

}  // namespace deadwood::study
