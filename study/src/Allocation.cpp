/*
 * Finds the fewest plots, split over strata, that bring a stand mean's interval down to a wanted
 * percentage half-width. The two public functions differ only in the shares they pass to allocate:
 * stratum weight alone, or weight times standard deviation. allocate searches over a total n,
 * turns each candidate into per-stratum counts and tests the half-width those counts would give.
 * Because counts are rounded up and bounded, the total returned is their sum and can differ from
 * the n searched.
 */
#include "deadwood/study/Allocation.h"

#include <algorithm>
#include <cmath>

#include "deadwood/study/SmallestEnough.h"
#include "deadwood/study/SummaryLevel.h"

namespace deadwood::study {
namespace {

// The plots of each stratum for n in all, each stratum's share of n rounded up.
std::vector<std::uint64_t> countsOf(const std::vector<StratumPlan>& strata, const std::vector<double>& shares,
                                    std::uint64_t n) {
  std::vector<std::uint64_t> counts;
  for (std::size_t h = 0; h < strata.size(); ++h) {
    const double wanted = std::ceil(static_cast<double>(n) * shares[h]);
    const double most = std::max(2.0, std::ceil(strata[h].area / strata[h].plotArea));
    // The cap is applied last, so a stratum gets at least 2 plots and no more than fill it. With
    // area 10, plot area 0.25, share 0.5 and n = 100, 50 are wanted but 40 are given.
    counts.push_back(static_cast<std::uint64_t>(std::min(most, std::max(2.0, wanted))));
  }
  return counts;
}

bool reaches(const std::vector<StratumPlan>& strata, const std::vector<std::uint64_t>& counts, double target,
             double level) {
  double variance = 0, spread = 0;
  for (std::size_t h = 0; h < strata.size(); ++h) {
    const StratumPlan& s = strata[h];
    const double n = static_cast<double>(counts[h]);
    // A rounded-up count can cover slightly more than the stratum's area; the clamp keeps that
    // from making the variance negative.
    const double part = s.weight * s.weight * (s.sd * s.sd) / n * std::max(0.0, 1 - n * s.plotArea / s.area);
    variance += part;
    spread += part * part / (n - 1);
  }
  if (variance == 0) return true;  // no spread left: every stratum covered, or none spread
  // Satterthwaite's degrees of freedom, which the n - 1 divisors above and the minimum of 2 plots
  // keep defined.
  const double df = variance * variance / spread;
  return tQuantile(level, df) * std::sqrt(variance) <= target;
}

Allocation allocate(const std::vector<StratumPlan>& strata, const std::vector<double>& shares, double mean,
                    double halfWidth, double level) {
  if (strata.empty() || !(mean > 0) || !std::isfinite(mean) || !(halfWidth > 0)) return {};
  for (const StratumPlan& s : strata)
    if (!std::isfinite(s.sd) || s.sd < 0 || !(s.plotArea > 0) || !(s.area > 0)) return {};
  const double target = halfWidth / 100 * mean;
  // Beyond the n that gives every stratum all its plots nothing narrows.
  double last = 2;
  // A stratum holding 40 plots with share 0.25 is full at n = 160. Zero shares are skipped, as no
  // n would raise them above 2 plots.
  for (std::size_t h = 0; h < strata.size(); ++h)
    if (shares[h] > 0) last = std::max(last, std::ceil(std::ceil(strata[h].area / strata[h].plotArea) / shares[h]));
  // Whole numbers below this bound are exact in a double, so the cast loses nothing.
  if (!(last < 9e15)) return {};
  const std::uint64_t high = static_cast<std::uint64_t>(last);
  const auto enough = [&](std::uint64_t n) { return reaches(strata, countsOf(strata, shares, n), target, level); };
  // The half-width only narrows as n grows.
  const std::uint64_t n = smallestEnough(high, enough);
  if (n == 0) return {};
  Allocation out;
  out.byStratum = countsOf(strata, shares, n);
  for (std::uint64_t n : out.byStratum) out.plots += n;
  return out;
}

}  // namespace

Allocation proportionalAllocation(const std::vector<StratumPlan>& strata, double mean, double halfWidth, double level) {
  std::vector<double> shares;
  for (const StratumPlan& s : strata) shares.push_back(s.weight);
  return allocate(strata, shares, mean, halfWidth, level);
}

Allocation neymanAllocation(const std::vector<StratumPlan>& strata, double mean, double halfWidth, double level) {
  double total = 0;
  for (const StratumPlan& s : strata) total += s.weight * s.sd;
  // No stratum spread: the shares do not matter, the fewest plots do.
  if (!(total > 0)) return proportionalAllocation(strata, mean, halfWidth, level);
  std::vector<double> shares;
  for (const StratumPlan& s : strata) shares.push_back(s.weight * s.sd / total);
  return allocate(strata, shares, mean, halfWidth, level);
}

}  // namespace deadwood::study
