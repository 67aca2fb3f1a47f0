/*
 * Carries the standard errors of the density coefficients and of the carbon fraction into the
 * error of a carbon stock, for one plot and for a whole study. Volumes are first laid out in a
 * fixed order, conifer, deciduous, then the rows of the density table, and each is paired with its
 * density and error as a term. coefficientSe reduces the terms to one error. For a study the
 * volumes are averaged over the plots first, and combinedError then joins the result with the
 * sampling error.
 */
#include "deadwood/study/CoefficientUncertainty.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "deadwood/study/PlotResult.h"
#include "deadwood/study/Summary.h"
#include "deadwood/study/SummaryLevel.h"

namespace deadwood::study {
namespace {

// Compares bit patterns, so a NaN equals an identical NaN while 0 and -0 differ.
bool sameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The group coefficients first: conifer, deciduous.
std::vector<CoefficientTerm> groupTerms(const std::vector<double>& volumes, const Parameters& p) {
  return {{p.conifer, p.coniferSe, volumes.at(0)}, {p.deciduous, p.deciduousSe, volumes.at(1)}};
}

}  // namespace

bool anyCoefficientSe(const Parameters& p) {
  return p.coniferSe > 0 || p.deciduousSe > 0 || p.carbonFractionSe > 0 || p.densities.anySe();
}

// The variance of a product of independent factors, c and the sum of density times volume. One
// term of density 400, error 40 and volume 2, with c = 0.5 and sc = 0.1, gives mass 800 and spread
// 6400, so the variance is 0.26 × 6400 + 0.01 × 640000 = 8064 and the result about 89.8.
double coefficientSe(const std::vector<CoefficientTerm>& terms, double c, double sc) {
  double mass = 0, spread = 0;  // Σ ρ V, Σ σ² V²
  for (const CoefficientTerm& t : terms) {
    mass += t.density * t.volume;
    const double part = t.se * t.volume;
    spread += part * part;
  }
  const double variance = (c * c + sc * sc) * spread + (sc * sc) * (mass * mass);
  return std::sqrt(variance);
}

// The result has one slot per term whatever the length of the input, which model1Terms relies on
// when it indexes by row.
std::vector<double> model1Volumes(const CoefficientVolumes& v, const Parameters& p) {
  std::vector<double> out(2 + p.densities.rows().size(), 0);
  for (std::size_t i = 0; i < v.model1.size() && i < out.size(); ++i) out[i] = v.model1[i];
  return out;
}

std::vector<double> model2Volumes(const CoefficientVolumes& v, const Parameters& p) {
  const std::vector<DensityRow>& rows = p.densities.rows();
  std::vector<double> out(2 + rows.size(), 0);
  out.at(0) = v.model2.at(0);
  out.at(1) = v.model2.at(1);
  for (std::size_t g = 0; g < v.model2Densities.size(); ++g) {
    // Model 2's volumes are keyed by density value, not by row, so a volume goes to the first row
    // with that density and later rows sharing it stay at zero.
    const auto first = std::find_if(rows.begin(), rows.end(),
                                    [&](const DensityRow& r) { return sameFloat(r.density, v.model2Densities[g]); });
    if (first != rows.end()) out[2 + static_cast<std::size_t>(first - rows.begin())] += v.model2.at(2 + g);
  }
  return out;
}

std::vector<CoefficientTerm> model1Terms(const std::vector<double>& volumes, const Parameters& p) {
  std::vector<CoefficientTerm> out = groupTerms(volumes, p);
  const std::vector<DensityRow>& rows = p.densities.rows();
  for (std::size_t r = 0; r < rows.size(); ++r) out.push_back({rows[r].density, rows[r].se, volumes.at(2 + r)});
  return out;
}

std::vector<CoefficientTerm> model2Terms(const std::vector<double>& volumes, const Parameters& p) {
  std::vector<CoefficientTerm> out = groupTerms(volumes, p);
  const std::vector<DensityRow>& rows = p.densities.rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Rows with one density share a single volume, held by the first of them, so the largest error
    // among them is used. Rows with errors 0.02 and 0.05 both get 0.05.
    double se = 0;
    for (const DensityRow& other : rows)
      if (sameFloat(other.density, rows[r].density)) se = std::max(se, other.se);
    out.push_back({rows[r].density, se, volumes.at(2 + r)});
  }
  return out;
}

std::optional<PlotCoefficientErrors> plotCoefficientErrors(const StartReport& report, const Parameters& p) {
  if (!report.coefficientVolumes || !anyCoefficientSe(p)) return std::nullopt;
  const CoefficientVolumes& v = *report.coefficientVolumes;
  return PlotCoefficientErrors{
      coefficientSe(model1Terms(model1Volumes(v, p), p), p.carbonFraction, p.carbonFractionSe),
      coefficientSe(model2Terms(model2Volumes(v, p), p), p.carbonFraction, p.carbonFractionSe)};
}

CombinedError combinedError(const FigureSummary& f, double coefficients, double level) {
  CombinedError e;
  e.sampling = f.se;
  e.coefficients = coefficients;
  // A sampling error that is not finite counts as zero here, leaving the total to the coefficients
  // alone, while e.sampling keeps the value as it came.
  const double sampling = std::isfinite(f.se) ? f.se : 0;
  e.total = std::sqrt(sampling * sampling + coefficients * coefficients);
  const double own = f.df > 0 ? f.df : static_cast<double>(f.n) - 1;
  const double ratio = sampling > 0 ? e.total / sampling : 0;
  // Welch–Satterthwaite with the coefficient part given infinite degrees of freedom: sampling 3
  // and coefficients 4 give total 5, and 9 degrees become 9 × (5/3)^4, about 69.4. Without a
  // sampling part the degrees are infinite.
  e.df = sampling > 0 && own > 0 && std::isfinite(own) ? own * (ratio * ratio) * (ratio * ratio)
                                                        : std::numeric_limits<double>::infinity();
  const LevelInterval at95 = intervalAt(f.mean, e.total, e.df, 0.95), atLevel = intervalAt(f.mean, e.total, e.df, level);
  e.ciLow = at95.low;
  e.ciHigh = at95.high;
  e.levelLow = atLevel.low;
  e.levelHigh = atLevel.high;
  e.relativeHalfWidth = 100 * (e.levelHigh - f.mean) / std::fabs(f.mean);
  // A zero mean makes the percentage infinite or undefined; both become not a number.
  if (!std::isfinite(e.relativeHalfWidth)) e.relativeHalfWidth = std::numeric_limits<double>::quiet_NaN();
  return e;
}

// Each plot's share in the study mean. Without strata it is the plot's part of the total plot
// area; with them, a stratum's share of the stand is split among its plots by area. A 1 ha plot
// among 4 ha of plots, in a stratum of 30 ha out of 40, weighs 0.75 × 0.25 = 0.1875.
std::vector<double> meanWeights(const std::vector<PlotResult>& plots, const StrataTable* strata) {
  std::vector<double> w(plots.size(), 0);
  if (!strata) {
    double area = 0;
    for (const PlotResult& r : plots) area += plotHectares(r);
    for (std::size_t i = 0; i < plots.size(); ++i) w[i] = plotHectares(plots[i]) / area;
    return w;
  }
  double stand = 0;
  for (const Stratum& h : strata->strata()) stand += h.area;
  for (const Stratum& h : strata->strata()) {
    double covered = 0;
    for (const PlotResult& r : plots)
      if (r.stratum == h.name) covered += plotHectares(r);
    for (std::size_t i = 0; i < plots.size(); ++i)
      if (plots[i].stratum == h.name) w[i] = (h.area / stand) * plotHectares(plots[i]) / covered;
  }
  return w;
}

std::optional<StudyCoefficientErrors> studyCoefficientErrors(const std::vector<PlotResult>& plots,
                                                             const Parameters& p, const StrataTable* strata,
                                                             const FigureSummary& carbon1,
                                                             const FigureSummary& carbon2, double level) {
  if (!anyCoefficientSe(p) || plots.empty()) return std::nullopt;
  // One plot without volumes withholds the study's errors, since the averages would otherwise
  // leave out part of the weight.
  for (const PlotResult& r : plots)
    if (!r.coefficientVolumes) return std::nullopt;
  const std::vector<double> w = meanWeights(plots, strata);
  std::vector<double> v1(2 + p.densities.rows().size(), 0), v2 = v1;
  for (std::size_t i = 0; i < plots.size(); ++i) {
    const std::vector<double> own1 = model1Volumes(*plots[i].coefficientVolumes, p);
    const std::vector<double> own2 = model2Volumes(*plots[i].coefficientVolumes, p);
    for (std::size_t k = 0; k < v1.size(); ++k) {
      // Averaged as volumes, not as plot errors: a coefficient's error is common to all the plots,
      // so it does not shrink as plots are added.
      v1[k] += w[i] * own1[k];
      v2[k] += w[i] * own2[k];
    }
  }
  return StudyCoefficientErrors{
      combinedError(carbon1, coefficientSe(model1Terms(v1, p), p.carbonFraction, p.carbonFractionSe), level),
      combinedError(carbon2, coefficientSe(model2Terms(v2, p), p.carbonFraction, p.carbonFractionSe), level)};
}

}  // namespace deadwood::study
