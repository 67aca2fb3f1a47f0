// Memory of the class table for a data file with gross typing errors (D1 up
// to 2000 cm, lengths up to 300 m): it must grow with the distinct classes,
// not with the product of the largest sizes. The binary counts every heap
// allocation, so it has a main of its own and no timing benchmarks beside it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>

#include "BenchData.h"
#include "BenchCheck.h"
#include "deadwood/deadwood.h"

namespace {

// Live and peak heap bytes of operator new. Each block carries its size in
// a header, so delete knows what it frees.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
constexpr std::size_t Header = alignof(std::max_align_t);

void* allocate(std::size_t size) {
  void* block = std::malloc(size + Header);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t live = liveBytes += size;
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(block) + Header;
}

void release(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - Header;
  liveBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace deadwood::bench {
namespace {

constexpr int WideRecords = 1000;

// What the full tables of this file would take: ClassWeight and ClassProb,
// 3 × (MaxD1 + 1) × (MaxD2 + 1) × (MaxLen + 1) doubles each.
double fullTableBytes(const LargestSizes& top) {
  return 2 * 3 * (top.MaxD1 + 1) * (top.MaxD2 + 1) * (top.MaxLen + 1) * sizeof(double);
}

void BM_WideTable(benchmark::State& state) {
  const std::vector<DebrisRecord> records = wideRecords(WideRecords, 3);
  const LargestSizes top = topClassesOf(records);
  std::size_t peak = 0, held = 0, classes = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes.load();
    peakBytes = before;
    {
      const ClassTable table = classTableOf(records);
      held = liveBytes.load() - before;
      classes = table.entries().size();
      benchmark::DoNotOptimize(table.PickClass(0.5f));
    }
    peak = peakBytes.load() - before;
  }
  if (top.MaxD1 != 2001 || top.MaxLen != 301) reportWrong("the wide file's top classes are not 2001 cm and 301 m");
  state.counters["records"] = static_cast<double>(records.size());
  state.counters["classes"] = static_cast<double>(classes);
  state.counters["heap_peak_B"] = static_cast<double>(peak);
  state.counters["heap_held_B"] = static_cast<double>(held);
  state.counters["full_tables_B"] = fullTableBytes(top);
}
BENCHMARK(BM_WideTable)->Unit(benchmark::kMicrosecond);

// A whole Start on the file, read from disk, one run: the heap it needs at
// its peak, and the process's peak resident memory so far.
void BM_WideStart(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("deadwood-bench-memory-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "wide.txt", std::ios::binary) << dataFileText(wideRecords(WideRecords, 3));
  NullWindow window("wide.txt", 1);
  const StartSettings settings{dir.string() + "/", ",", 1};
  std::size_t peak = 0;
  std::int64_t pieces = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes.load();
    peakBytes = before;
    EstimateState st;
    const StartReport report = Start(st, window, settings);
    pieces += report.runs.at(0).drawn;
    peak = peakBytes.load() - before;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.SetItemsProcessed(pieces);
  state.counters["heap_peak_B"] = static_cast<double>(peak);
  state.counters["maxrss_kB"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_WideStart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadwood::bench
