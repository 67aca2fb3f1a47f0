// PickClass by binary search over the running sums of the occupied cells,
// against the scan over every cell of the four-dimensional table that the
// running sum is defined by.

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "BenchData.h"
#include "BenchCheck.h"
#include "deadwood/detail/ClassTable.h"
#include "deadwood/Random.h"

namespace deadwood::bench {
namespace {

constexpr int Records = 3000;
constexpr std::size_t DrawCount = std::size_t{1} << 20;  // a power of 2

// ClassProb[s][d1][d2][k] in full, every cell present, and the literal scan.
class DenseProb {
 public:
  DenseProb(const ClassTable& table, const LargestSizes& top)
      : maxD1_(static_cast<int>(top.MaxD1)),
        maxD2_(static_cast<int>(top.MaxD2)),
        maxLen_(static_cast<int>(top.MaxLen)),
        prob_(static_cast<std::size_t>(3 * (maxD1_ + 1) * (maxD2_ + 1) * (maxLen_ + 1)), 0.0) {
    for (const ClassTable::Entry& e : table.entries())
      if (e.cell.d1 >= 1)
        at(e.cell.s, static_cast<int>(e.cell.d1), static_cast<int>(e.cell.d2), static_cast<int>(e.cell.k)) =
            e.probability;
  }

  std::optional<ClassCell> PickClass(float r) const {
    double cum = 0;
    for (int s = 1; s <= 2; ++s)
      for (int d1 = 1; d1 <= maxD1_; ++d1)
        for (int d2 = 0; d2 <= maxD2_; ++d2)
          for (int k = 1; k <= maxLen_; ++k) {
            cum = cum + at(s, d1, d2, k);
            if (static_cast<double>(r) < cum) return ClassCell{s, d1, d2, k};
          }
    return std::nullopt;
  }

  std::size_t cells() const { return prob_.size(); }
  int maxD1() const { return maxD1_; }
  int maxD2() const { return maxD2_; }
  int maxLen() const { return maxLen_; }

 private:
  double& at(int s, int d1, int d2, int k) { return prob_[index(s, d1, d2, k)]; }
  double at(int s, int d1, int d2, int k) const { return prob_[index(s, d1, d2, k)]; }
  std::size_t index(int s, int d1, int d2, int k) const {
    return static_cast<std::size_t>(((s * (maxD1_ + 1) + d1) * (maxD2_ + 1) + d2) * (maxLen_ + 1) + k);
  }

  int maxD1_, maxD2_, maxLen_;
  std::vector<double> prob_;
};

struct Fixture {
  std::vector<DebrisRecord> records = spreadRecords(Records, 61);
  ClassTable table = classTableOf(records);
  DenseProb dense{table, topClassesOf(records)};
  std::vector<float> draws;

  Fixture() {
    Uniform u;
    u.seed(1);
    // Too many for a branch predictor to learn their order, as fresh draws are.
    draws.resize(DrawCount);
    for (float& r : draws) r = u.next();
    if (dense.maxD1() != 61 || dense.maxD2() != 61 || dense.maxLen() != 31)
      reportWrong("the PickClass table is not 61 × 61 × 31");
    for (std::size_t i = 0; i < 1000; ++i)
      if (const float r = draws[i]; table.PickClass(r) != dense.PickClass(r)) {
        reportWrong("binary search and full scan choose different cells for r = " + std::to_string(r));
        break;
      }
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void setCounters(benchmark::State& state, const Fixture& f) {
  state.SetItemsProcessed(state.iterations());
  state.counters["records"] = static_cast<double>(f.records.size());
  state.counters["classes"] = static_cast<double>(f.table.entries().size());
  state.counters["cells"] = static_cast<double>(f.dense.cells());
}

void BM_PickClass_BinarySearch(benchmark::State& state) {
  const Fixture& f = fixture();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.table.PickClass(f.draws[i]));
    i = (i + 1) & (DrawCount - 1);
  }
  setCounters(state, f);
}
BENCHMARK(BM_PickClass_BinarySearch);

void BM_PickClass_FullScan(benchmark::State& state) {
  const Fixture& f = fixture();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.dense.PickClass(f.draws[i]));
    i = (i + 1) & (DrawCount - 1);
  }
  setCounters(state, f);
}
BENCHMARK(BM_PickClass_FullScan);

}  // namespace
}  // namespace deadwood::bench
