// A headless run, per piece, against the floor set by the random draws and
// the trigonometry every piece needs whatever the implementation.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "BenchData.h"
#include "BenchCheck.h"
#include "HeadlessRun.h"
#include "deadwood/detail/Constants.h"
#include "deadwood/DataFile.h"
#include "deadwood/detail/SinCos.h"
#include "deadwood/deadwood.h"

namespace deadwood::bench {
namespace {

// The draws as std::mt19937 gives them, word by word: the generator of the
// first round, kept as the old floor's.
class WordByWord {
 public:
  explicit WordByWord(std::uint32_t seed) : engine_(seed) {}
  float next() { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }

 private:
  std::mt19937 engine_;
};

// The cosine and sine of a direction: glibc's sincos (the floor's), or the
// program's own correctly rounded sinCos, which Pict uses.
struct GlibcSinCos {
  static void of(double theta, double& s, double& c) { ::sincos(theta, &s, &c); }
};
struct OwnSinCos {
  static void of(double theta, double& s, double& c) {
    const SinCos sc = sinCos(theta);
    c = sc.cos;
    s = sc.sin;
  }
};

// One piece's five draws (the run loop's, then x, y, direction, exchange)
// and one sincos of its direction.
template <class Draws, class Trig = GlibcSinCos>
void floorPieces(benchmark::State& state) {
  Draws u(1);
  for (auto _ : state) {
    const float r = u.next(), x = u.next(), y = u.next();
    const double theta = static_cast<double>(u.next()) * TwoPi;
    const float exchange = u.next();
    double s, c;
    Trig::of(theta, s, c);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(exchange);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}

struct BlockDraws : Uniform {
  explicit BlockDraws(std::uint32_t seed) { this->seed(seed); }
};

// The floor of the first round: the draws word by word.
void BM_Floor(benchmark::State& state) { floorPieces<WordByWord>(state); }
BENCHMARK(BM_Floor);

// The floor now: the draws from the block generator, as the run has them.
void BM_FloorBlock(benchmark::State& state) { floorPieces<BlockDraws>(state); }
BENCHMARK(BM_FloorBlock);

// The same with the program's own sinCos in place of glibc's: what the
// piece's trigonometry costs now (not a floor: it is the program's choice).
void BM_FloorBlock_OwnSinCos(benchmark::State& state) { floorPieces<BlockDraws, OwnSinCos>(state); }
BENCHMARK(BM_FloorBlock_OwnSinCos);

// One draw alone, each way.
template <class Draws>
void draws(benchmark::State& state) {
  Draws u(1);
  for (auto _ : state) benchmark::DoNotOptimize(u.next());
  state.SetItemsProcessed(state.iterations());
}
void BM_Draw_WordByWord(benchmark::State& state) { draws<WordByWord>(state); }
BENCHMARK(BM_Draw_WordByWord);
void BM_Draw_Block(benchmark::State& state) { draws<BlockDraws>(state); }
BENCHMARK(BM_Draw_Block);

// The field data the program ships with, read as Start reads it.
std::vector<DebrisRecord> exampleRecords() {
  DataFile file(DEADWOOD_EXAMPLE_DATA);
  std::vector<DebrisRecord> records;
  while (!file.atEnd()) file.readRecord(records.emplace_back());
  return records;
}

// Arg 0: the 61 × 61 × 31 table of 3000 spread records (the widest search);
// arg 1: a plot of 100 records; arg 2: examples/test.txt, 40 records.
std::vector<DebrisRecord> recordsFor(std::int64_t which) {
  return which == 0 ? spreadRecords(3000, 61) : which == 1 ? plotRecords(100, 7) : exampleRecords();
}

std::string label(std::int64_t which) {
  return which == 0 ? "spread 3000" : which == 1 ? "plot 100" : "examples/test.txt";
}

// Arg 2: 0, a window that draws nothing and says so (drawsPlot false), as a
// batch run has; 1, one that is handed every drawing call and ignores it.
void BM_HeadlessPiece(benchmark::State& state) {
  HeadlessRun run(recordsFor(state.range(0)), 1);
  NullWindow window("", 1, state.range(1) != 0);
  const WindowUse use(window);
  for (auto _ : state) run.piece(window, use);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(label(state.range(0)) + (state.range(1) ? ", drawing calls" : ""));
}
BENCHMARK(BM_HeadlessPiece)->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({0, 1})->Args({1, 1})->Args({2, 1});

// The same piece under each edge rule (arg 1: 0 clip, 1 torus, 2 buffer), on
// a plot of 100 records without drawing: the time per piece dropped. A
// buffer drops (L + 2·l_max)² / L² as many pieces for a run; that is the
// rule's cost beside this.
void BM_EdgePiece(benchmark::State& state) {
  HeadlessRun run(recordsFor(1), 1);
  const Edge edge = state.range(1) == 0 ? Edge::Clip : state.range(1) == 1 ? Edge::Torus : Edge::Buffer;
  run.state.EdgeRule = edge;
  run.state.BufferWidth = edge == Edge::Buffer ? run.state.MaxLen : 0;
  NullWindow window("", 1, false);
  const WindowUse use(window);
  for (auto _ : state) run.piece(window, use);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string("plot 100, ") + edgeName(edge));
}
BENCHMARK(BM_EdgePiece)->Args({1, 0})->Args({1, 1})->Args({1, 2});

// The data files of whole Starts, in a folder of their own for the process.
class DataDir {
 public:
  DataDir()
      : path_(std::filesystem::temp_directory_path() / ("deadwood-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string dir() const { return path_.string() + "/"; }
  void write(const std::string& name, const std::vector<DebrisRecord>& records) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << dataFileText(records);
  }

 private:
  std::filesystem::path path_;
};

const DataDir& dataDir() {
  static const DataDir d;
  return d;
}

// Whole Starts through the window operations, files read and all.
void BM_HeadlessStart(benchmark::State& state) {
  const std::vector<DebrisRecord> records = recordsFor(state.range(0));
  const std::string name = "headless" + std::to_string(state.range(0)) + ".txt";
  dataDir().write(name, records);
  const int runs = static_cast<int>(state.range(1));
  NullWindow window(name, runs);
  const StartSettings settings{dataDir().dir(), ",", 1};

  // The step benchmarked above must be the run loop's: same seed, same first run.
  {
    EstimateState st;
    const StartReport report = Start(st, window, settings);
    HeadlessRun step(records, 1);
    std::int64_t drawn = 0;
    do {
      step.piece(window);
      ++drawn;
    } while (step.state.Crossings < step.state.RecordCount);
    if (drawn != report.runs.at(0).drawn || (step.state.RunCarbon * 10000) / (100.0 * 100) != report.runs[0].carbon)
      reportWrong("the headless step differs from the run loop of Start");
  }

  std::int64_t pieces = 0;
  for (auto _ : state) {
    EstimateState st;
    const StartReport report = Start(st, window, settings);
    for (const RunRecord& run : report.runs) pieces += run.drawn;
  }
  state.SetItemsProcessed(pieces);
  state.counters["pieces/Start"] = static_cast<double>(pieces) / static_cast<double>(state.iterations());
  state.SetLabel(label(state.range(0)));
}
BENCHMARK(BM_HeadlessStart)->Args({0, 1})->Args({1, 10})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadwood::bench
