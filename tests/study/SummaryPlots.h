#pragma once
// Plots for the summary's tests: each with its stratum, transect length and
// model-1 and model-2 carbon, and a check of a value against a hand-worked one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "deadwood/study/Summary.h"

namespace deadwood::study {

inline void expectNear(double actual, double expected, double relative, const std::string& what) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
  else
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << what;
}

struct Plot {
  const char* stratum;
  std::int16_t length;
  double carbon1, carbon2;
};

inline std::vector<PlotResult> plotsOf(const std::vector<Plot>& given) {
  std::vector<PlotResult> plots;
  for (const Plot& p : given) {
    PlotResult r;
    r.stratum = p.stratum;
    r.parameters.length = p.length;
    r.results.carbon1 = p.carbon1;
    r.results.carbon2 = p.carbon2;
    plots.push_back(r);
  }
  return plots;
}

inline const Parameters Hundred{100, 0.5f, 0.25f, 0.5f, 3};

}  // namespace deadwood::study
