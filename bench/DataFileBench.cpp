// Both passes of the data file reader over one file in memory, in the plain
// form and in the shapes a spreadsheet saves: what reading a file costs.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchCheck.h"
#include "deadwood/DataFile.h"

namespace deadwood::bench {
namespace {

constexpr int Records = 100000;

// 0 plain (comma, point), 1 semicolon with decimal comma and a header, 2 tab.
std::string dataOf(int shape) {
  std::string bytes = shape == 1 ? "\xCF\xEE\xF0\xEE\xE4\xE0;D1;D2;\xC4\xEB\xE8\xED\xE0\r\n" : "";
  const char* lines[3][2] = {{"\xCB,24.5,18,6.3\r\n", "\xD5,12,7,0.4\r\n"},
                             {"\xCB;24,5;18;6,3\r\n", "\xD5;12;7;0,4\r\n"},
                             {"\xCB\t24.5\t18\t6.3\r\n", "\xD5\t12\t7\t0.4\r\n"}};
  for (int i = 0; i < Records; ++i) bytes += lines[shape][i % 2];
  return bytes;
}

void BM_ReadBothPasses(benchmark::State& state) {
  const std::string bytes = dataOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DataFile file("bench.txt", bytes);
    DebrisRecord rec;
    file.readRecord(rec);
    std::int64_t n = 1;
    while (!file.atEnd()) {
      file.readRecord(rec);
      ++n;
    }
    file.rewind();
    for (std::int64_t i = 0; i < n; ++i) file.readRecord(rec);
    if (n != Records) reportWrong("read " + std::to_string(n) + " records of " + std::to_string(Records));
    benchmark::DoNotOptimize(rec);
  }
  state.SetItemsProcessed(state.iterations() * Records);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadBothPasses)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadwood::bench
