// How often a stock's two intervals hold the known mean of synthetic
// stratified studies whose small stratum dominates (positive_interval.sh):
//   deadwood-bench-positive REPLICATES SEED
// Two strata: a large one (80 % of the area, 20 plots) of low stocks and a
// small one (20 %) of stocks ten times as high, skewed, with few plots; each
// plot's stock is zero with probability 0.3, else log-normal. For each
// design the share of studies whose symmetric interval reaches below zero,
// and the coverage of the symmetric and of the log-normal interval among
// them and of what the summary reports over all studies (the log-normal
// where the symmetric one reaches below zero). Prints a Markdown table.

#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "deadwood/study/PositiveInterval.h"
#include "deadwood/study/Summary.h"

namespace {

struct Stratum {
  double weight;
  std::size_t plots;
  double mu, sigma;  // of the log-normal part
};

constexpr double Zero = 0.3;  // a plot without deadwood

double meanOf(const Stratum& s) { return (1 - Zero) * std::exp(s.mu + s.sigma * s.sigma / 2); }

}  // namespace

int main(int argc, char** argv) {
  using namespace deadwood::study;
  try {
    if (argc != 3) {
      std::cerr << "Использование: deadwood-bench-positive РЕПЛИК ЗЕРНО\n";
      return 2;
    }
    const long replicates = std::stol(argv[1]);
    std::mt19937_64 random(std::stoull(argv[2]));
    std::printf("| small stratum: plots | σ | symmetric below 0 | symmetric, of those | log-normal, of those | "
                "symmetric, all | reported, all | log-normal low end / mean |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const std::size_t small : {3u, 5u, 10u})
      for (const double sigma : {1.0, 1.5}) {
        // ln 10 higher: ten times the stock of the large stratum's plots.
        const std::vector<Stratum> strata{{0.8, 20, 0, 1}, {0.2, small, std::log(10.0), sigma}};
        double truth = 0;
        for (const Stratum& s : strata) truth += s.weight * meanOf(s);
        std::bernoulli_distribution zero(Zero);
        long below = 0, symmetricBelow = 0, lognormalBelow = 0, symmetricAll = 0, reportedAll = 0;
        double lowShare = 0;
        for (long r = 0; r < replicates; ++r) {
          std::vector<StratumValues> parts;
          std::vector<double> all;
          for (const Stratum& s : strata) {
            std::lognormal_distribution<double> stock(s.mu, s.sigma);
            StratumValues part{s.weight, 0, {}};
            for (std::size_t i = 0; i < s.plots; ++i) {
              const double v = zero(random) ? 0.0 : stock(random);
              part.values.push_back(v);
              all.push_back(v);
            }
            parts.push_back(std::move(part));
          }
          FigureSummary f = stratifiedFigure(parts, all);
          addPositiveInterval(f, 0.95);
          const bool symmetric = f.ciLow <= truth && truth <= f.ciHigh;
          symmetricAll += symmetric;
          if (f.positive) {
            const bool lognormal = f.positiveLow <= truth && truth <= f.positiveHigh;
            ++below;
            symmetricBelow += symmetric;
            lognormalBelow += lognormal;
            reportedAll += lognormal;
            lowShare += f.positiveLow / f.mean;
          } else {
            reportedAll += symmetric;
          }
        }
        const auto percent = [](long part, long whole) { return whole == 0 ? NAN : 100.0 * part / whole; };
        std::printf("| %zu | %.1f | %.1f %% | %.1f %% | %.1f %% | %.1f %% | %.1f %% | %.2f |\n", small, sigma,
                    percent(below, replicates), percent(symmetricBelow, below), percent(lognormalBelow, below),
                    percent(symmetricAll, replicates), percent(reportedAll, replicates),
                    below == 0 ? NAN : lowShare / static_cast<double>(below));
      }
    std::printf("\n%ld studies of each design; the large stratum 20 plots; 95 %% intervals, t of Satterthwaite's df.\n",
                replicates);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
