#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace deadwood::bench {
namespace {
bool wrong = false;
}

void reportWrong(const std::string& what) {
  std::cerr << "WRONG: " << what << '\n';
  wrong = true;
}

bool anythingWrong() { return wrong; }

}  // namespace deadwood::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return deadwood::bench::anythingWrong() ? 1 : 0;
}
