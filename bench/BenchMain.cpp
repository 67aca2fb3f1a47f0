// The main of the benchmark binaries: as Google Benchmark's own, but the
// exit status is 1 when a benchmark found its code giving a wrong answer.

#include <benchmark/benchmark.h>

#include "BenchCheck.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return deadwood::bench::anythingWrong() ? 1 : 0;
}
