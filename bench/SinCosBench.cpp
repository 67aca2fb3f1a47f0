// The correctly rounded sinCos against the platform's sincos (glibc's) over
// the directions Pict draws, in the random order a run draws them.

#include <benchmark/benchmark.h>

#include <math.h>

#include <vector>

#include "deadwood/detail/Constants.h"
#include "deadwood/Random.h"
#include "deadwood/detail/SinCos.h"

namespace deadwood::bench {
namespace {

constexpr std::size_t Count = std::size_t{1} << 16;

// Arg 0: directions θ = r × 2π; arg 1: their ticks θ − π/2.
std::vector<double> arguments(std::int64_t which) {
  Uniform u;
  u.seed(7);
  std::vector<double> xs(Count);
  for (double& x : xs) {
    const double theta = static_cast<double>(u.next()) * TwoPi;
    x = which == 0 ? theta : theta - Pi / 2;
  }
  return xs;
}

void BM_SinCos_Correct(benchmark::State& state) {
  const std::vector<double> xs = arguments(state.range(0));
  for (auto _ : state) {
    double sum = 0;
    for (double x : xs) {
      const SinCos sc = sinCos(x);
      sum = sum + (sc.sin + sc.cos);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Count));
}
BENCHMARK(BM_SinCos_Correct)->Arg(0)->Arg(1);

#ifdef __GLIBC__
void BM_SinCos_Glibc(benchmark::State& state) {
  const std::vector<double> xs = arguments(state.range(0));
  for (auto _ : state) {
    double sum = 0;
    for (double x : xs) {
      double s, c;
      ::sincos(x, &s, &c);
      sum = sum + (s + c);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Count));
}
BENCHMARK(BM_SinCos_Glibc)->Arg(0)->Arg(1);
#endif

}  // namespace
}  // namespace deadwood::bench
