#pragma once
// The summary of a study: the plots as replicates of one stand, each per-plot
// figure described by its mean, spread and the confidence interval of the mean.

#include <cstddef>
#include <vector>

#include "FileResult.h"

namespace deadwood::cli {

// Not a number where the sample is too small: the mean needs one plot, the
// rest two.
struct FigureSummary {
  std::size_t n = 0;  // plots
  double mean = 0;
  double sd = 0;      // sample standard deviation (n - 1)
  double se = 0;      // standard error of the mean, sd / √n
  double ciLow = 0;   // 95 % confidence interval of the mean,
  double ciHigh = 0;  // mean ∓ t(0.975, n - 1) × se
};

FigureSummary describe(const std::vector<double>& values);

struct StudySummary {
  std::size_t files = 0;  // data files given
  std::size_t plots = 0;  // of them, those that succeeded
  Parameters parameters;
  std::vector<FigureSummary> model1, model2;  // in the order of Model1Figures, Model2Figures
};

StudySummary summarise(const std::vector<FileResult>& plots, std::size_t files, const Parameters& parameters);

}  // namespace deadwood::cli
