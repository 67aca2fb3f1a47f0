#pragma once
// The error the coefficients (the densities and the carbon fraction) carry
// into the carbon, apart from the sampling error: exact for independent
// coefficients, as the carbon is the carbon fraction × Σ density × volume
// (docs/studies.md, «Погрешность коэффициентов»).

#include <optional>
#include <vector>

#include "deadwood/Strata.h"
#include "deadwood/deadwood.h"
#include "deadwood/study/Parameters.h"

namespace deadwood::study {

struct FigureSummary;
struct PlotResult;

// Whether some coefficient of the call has a standard error above 0: only
// then is the split collected and the error reported.
bool anyCoefficientSe(const Parameters& parameters);

// One coefficient's part: its density ρ, its standard error σ, and the volume
// V its carbon took (m³/ha).
struct CoefficientTerm {
  double density = 0, se = 0, volume = 0;
};

// The standard error of c Σ ρ V for a carbon fraction c of error σc and the
// terms' independent densities: the root of
// (c² + σc²) Σ σ² V² + σc² (Σ ρ V)², the variance of a product of
// independent factors, exact.
double coefficientSe(const std::vector<CoefficientTerm>& terms, double carbonFraction, double carbonFractionSe);

// The volumes of a plot by coefficient, over the call's coefficients: [0]
// conifer, [1] deciduous, [2 + r] row r of the densities table; model 2's
// group of a density value under the table's first row of that value.
std::vector<double> model1Volumes(const CoefficientVolumes& volumes, const Parameters& parameters);
std::vector<double> model2Volumes(const CoefficientVolumes& volumes, const Parameters& parameters);

// The terms of such volumes. Model 2 draws one group for the rows of one
// density value: their errors are taken as one, the largest of them (a bound
// from above where they differ).
std::vector<CoefficientTerm> model1Terms(const std::vector<double>& volumes, const Parameters& parameters);
std::vector<CoefficientTerm> model2Terms(const std::vector<double>& volumes, const Parameters& parameters);

// A plot's carbon errors from the coefficients, t C/ha.
struct PlotCoefficientErrors {
  double carbon1 = 0, carbon2 = 0;
};
std::optional<PlotCoefficientErrors> plotCoefficientErrors(const StartReport& report, const Parameters& parameters);

// The study mean's error from the coefficients beside its sampling error.
// The same coefficient is in every plot, so its error is not divided by √n:
// the mean is Σ w y of the plots, its volume per coefficient Σ w V, and the
// error that of those volumes. total = √(sampling² + coefficients²); its
// interval mean ∓ t × total with Satterthwaite's df = df_sampling × (total /
// sampling)⁴ (the coefficients' part with infinite df: their errors are
// given, not estimated from these plots); normal where that is infinite.
// The 95 % interval, and the same at the summary's `level` with its
// half-width in per cent of the mean.
struct CombinedError {
  double sampling = 0, coefficients = 0, total = 0, df = 0, ciLow = 0, ciHigh = 0;
  double levelLow = 0, levelHigh = 0, relativeHalfWidth = 0;
};
CombinedError combinedError(const FigureSummary& figure, double coefficients, double level = 0.95);

struct StudyCoefficientErrors {
  CombinedError carbon1, carbon2;
};

// The weights w of the plots in the study's mean: a / Σ a of the plots (1 / n
// for plots of one size); with strata W_h a / Σ_h a, W_h the stratum's share
// of the stand.
std::vector<double> meanWeights(const std::vector<PlotResult>& plots, const StrataTable* strata);

// None where no coefficient has an error or a plot has no split.
std::optional<StudyCoefficientErrors> studyCoefficientErrors(const std::vector<PlotResult>& plots,
                                                             const Parameters& parameters, const StrataTable* strata,
                                                             const FigureSummary& carbon1,
                                                             const FigureSummary& carbon2, double level = 0.95);

}  // namespace deadwood::study
