#include "deadwood/study/Bootstrap.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <atomic>
#include <exception>
#include <algorithm>

#include "deadwood/DataFile.h"
#include "deadwood/PlotSeeds.h"
#include "deadwood/SilentWindow.h"

namespace deadwood::study {
namespace {

// A uniform double in [0, 1) of 53 bits from two words of the twister, whose
// sequence the standard fixes: the same on every platform, unlike the
// standard library's distributions.
double uniform(std::mt19937& g) {
  const std::uint32_t a = g() >> 5, b = g() >> 6;
  return (a * 67108864.0 + b) / 9007199254740992.0;
}

// Poisson by inversion, in parts of mean at most 500 so that e^-mean stays a
// normal double.
std::uint64_t poisson(std::mt19937& g, double mean) {
  std::uint64_t total = 0;
  while (mean > 0) {
    const double part = std::min(mean, 500.0);
    mean -= part;
    double p = std::exp(-part), cumulative = p;
    const double u = uniform(g);
    std::uint64_t k = 0;
    while (u > cumulative && p > 0) {
      ++k;
      p = p * part / static_cast<double>(k);
      cumulative += p;
    }
    total += k;
  }
  return total;
}

std::string shortest(double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// A field table of the records, each number the shortest text that reads back to it.
std::string tableText(const std::vector<DebrisRecord>& records) {
  std::string out = "code;D1;D2;length;decay\n";
  for (const DebrisRecord& r : records) {
    out += '"';
    for (const char c : r.SpeciesCode) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += "\";" + shortest(r.D1) + ";" + (r.D2Exact ? shortest(*r.D2Exact) : std::to_string(r.D2)) + ";" +
           shortest(r.PieceLen) + ";" + r.Decay + "\n";
  }
  return out;
}


}  // namespace

BootstrapFigure bootstrapFigure(double estimate, const std::vector<double>& replicates) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  const std::size_t n = replicates.size();
  if (n < 2) return {NaN, NaN, NaN};
  double sum = 0;
  for (const double v : replicates) sum += v;
  const double mean = sum / static_cast<double>(n);
  double squares = 0;
  for (const double v : replicates) {
    const double d = v - mean;
    squares += d * d;
  }
  const double se = std::sqrt(squares / static_cast<double>(n - 1));
  if (!(estimate > 0) || !std::isfinite(se)) return {se, NaN, NaN};
  const double ratio = se / estimate;
  const double c = std::exp(1.96 * std::sqrt(std::log1p(ratio * ratio)));
  return {se, estimate / c, estimate * c};
}

std::uint32_t replicateSeed(std::uint32_t plotSeed, std::uint64_t b) { return seedOfPlace(plotSeed, b); }

std::vector<DebrisRecord> resample(const std::vector<DebrisRecord>& records, std::uint32_t seed) {
  std::mt19937 g(seed);
  const std::uint64_t n = records.empty() ? 0 : poisson(g, static_cast<double>(records.size()));
  std::vector<DebrisRecord> out;
  out.reserve(n);
  for (std::uint64_t i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(uniform(g) * static_cast<double>(records.size()));
    out.push_back(records[std::min(at, records.size() - 1)]);
  }
  return out;
}

namespace {

// One replicate: one run of model 2 on the resample its seed draws.
Replicate replicate(const std::vector<DebrisRecord>& records, const Parameters& parameters,
                    const StartSettings& settings, std::uint32_t seed) {
  StartSettings s = settings;
  s.seed = seed;
  s.dataText = tableText(resample(records, seed));
  s.dataLines = {};
  // One run of its own, and no results file beside anything.
  Parameters one = parameters;
  one.runs = 1;
  s.parameters = forStart(one, "replicate.txt", false);
  s.edge = parameters.edge;
  s.units = Units::Metric;  // the records were read in their units already
  SilentWindow window;  // a replicate shows nothing
  EstimateState state;
  const StartReport r = Start(state, window, s);
  return {r.results.carbon2, r.results.volume2, r.results.surface2, r.results.pieces2};
}

}  // namespace

std::vector<Replicate> bootstrapModel2(const std::vector<DebrisRecord>& records, const Parameters& parameters,
                                       const StartSettings& settings, std::uint32_t plotSeed, int replicates,
                                       unsigned jobs) {
  const auto n = static_cast<std::size_t>(std::max(replicates, 0));
  std::vector<Replicate> out(n);
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(n, 1)));
  // Each thread takes the next replicate as it frees up; a failure (memory)
  // is told by the first replicate that meets it.
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(jobs);
  const auto work = [&](unsigned t) {
    try {
      for (std::size_t b = next++; b < n; b = next++)
        out[b] = replicate(records, parameters, settings, replicateSeed(plotSeed, b + 1));
    } catch (...) {
      failures[t] = std::current_exception();
      next = n;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(work, t);
  work(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
  return out;
}

Model2Bootstrap bootstrapOf(const FinalResults& estimate, const std::vector<Replicate>& replicates) {
  const auto figure = [&](double FinalResults::*value, double Replicate::*of) {
    std::vector<double> v;
    v.reserve(replicates.size());
    for (const Replicate& r : replicates) v.push_back(r.*of);
    return bootstrapFigure(estimate.*value, v);
  };
  return {replicates.size(), figure(&FinalResults::carbon2, &Replicate::carbon),
          figure(&FinalResults::volume2, &Replicate::volume), figure(&FinalResults::surface2, &Replicate::surface),
          figure(&FinalResults::pieces2, &Replicate::pieces)};
}

std::vector<DebrisRecord> recordsOf(const std::string& name, const std::string& text) {
  return recordsOf(DataFile(name, text));
}

std::vector<DebrisRecord> recordsOf(DataFile file) {
  file.rewind();
  std::vector<DebrisRecord> out;
  while (!file.atEnd()) file.readRecord(out.emplace_back());
  return out;
}

}  // namespace deadwood::study
