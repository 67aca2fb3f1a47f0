#pragma once
// An interval for model 2 of one plot from the plot's own records: B
// replicates, each model 2 on a resample of the records, its spread the
// standard error of the plot's model-2 figures (docs/studies.md, "Model 2's
// interval").

#include <cstdint>
#include <string>
#include <vector>

#include "deadwood/DataFile.h"
#include "deadwood/DebrisRecord.h"
#include "deadwood/deadwood.h"
#include "deadwood/study/Parameters.h"

namespace deadwood::study {

// The replicates' figures, model 2's carbon, volume, surface and pieces per hectare.
struct Replicate {
  double carbon = 0, volume = 0, surface = 0, pieces = 0;
};

// A figure's bootstrap interval: the standard error (the replicates' sample
// standard deviation) and the 95 % interval estimate ÷ c … estimate × c,
// c = exp(1.96 √ln(1 + (se/estimate)²)); not a number where the estimate is
// not positive or there are fewer than 2 replicates.
struct BootstrapFigure {
  double se = 0, low = 0, high = 0;
};
BootstrapFigure bootstrapFigure(double estimate, const std::vector<double>& replicates);

// The seed of replicate b (from 1) of a plot seeded `plotSeed`: its own, and
// printed with the plot's, so that any replicate can be run again.
std::uint32_t replicateSeed(std::uint32_t plotSeed, std::uint64_t b);

// The plot's records resampled for replicate b: a Poisson number of records
// of mean n (the count of crossings is itself random), each drawn with
// replacement, from the replicate's seed.
std::vector<DebrisRecord> resample(const std::vector<DebrisRecord>& records, std::uint32_t seed);

// `replicates` runs of model 2 on resamples of `records`, each one run of
// the transect length, coefficients and edge rule of `parameters`, with the
// codes and densities of `settings` (its data file, parameters and seed are
// the replicates' own). A resample of no record is a plot of zeros. The
// replicates run on `jobs` threads at a time (0: one per core), each the
// same whatever thread runs it.
std::vector<Replicate> bootstrapModel2(const std::vector<DebrisRecord>& records, const Parameters& parameters,
                                       const StartSettings& settings, std::uint32_t plotSeed, int replicates,
                                       unsigned jobs = 1);

// Model 2's four figures with their bootstrap intervals, from the plot's
// estimate and its replicates.
struct Model2Bootstrap {
  std::size_t replicates = 0;
  BootstrapFigure carbon, volume, surface, pieces;
};
Model2Bootstrap bootstrapOf(const FinalResults& estimate, const std::vector<Replicate>& replicates);

// The records of a data file's text, as its Start reads them.
std::vector<DebrisRecord> recordsOf(const std::string& name, const std::string& text);
// The same of a data file read already, from its first record.
std::vector<DebrisRecord> recordsOf(DataFile file);

}  // namespace deadwood::study
