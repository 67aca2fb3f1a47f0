// A table of N plots against the same plots as N files, through deadwood-cli's
// whole path (one job, one run each, JSON to nowhere): the table should cost
// about what its files cost, each plot its own rows only.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Batch.h"
#include "Options.h"
#include "BenchCheck.h"
#include "BenchData.h"

namespace deadwood::bench {
namespace {

namespace fs = std::filesystem;

constexpr int RecordsPerPlot = 3;

// A folder of its own, removed with everything in it.
struct Folder {
  Folder() : path(fs::temp_directory_path() / ("deadwood-table-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// As the command line gives them: one job, one run, a seed, JSON.
cli::Options optionsFor(const std::vector<std::string>& files) {
  std::vector<const char*> argv{"deadwood-cli", "--json", "--jobs", "1", "-n", "1", "--seed", "1"};
  for (const std::string& f : files) argv.push_back(f.c_str());
  std::ostringstream out, err;
  cli::ParseOutcome parsed = cli::parseOptions(static_cast<int>(argv.size()), argv.data(), out, err);
  if (!parsed.options) reportWrong("options refused: " + err.str());
  return parsed.options ? std::move(*parsed.options) : cli::Options();
}

void estimate(benchmark::State& state, const cli::Options& o) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> nowhere(std::fopen("/dev/null", "w"), &std::fclose);
  for (auto _ : state) {
    const int status = cli::runBatch(o, ".", nowhere.get(), nowhere.get(), false);
    if (status != 0) reportWrong("deadwood-cli ended with " + std::to_string(status));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TableOfPlots(benchmark::State& state) {
  const Folder folder;
  const fs::path table = folder.path / "table.txt";
  write(table, plotTableText(static_cast<int>(state.range(0)), RecordsPerPlot));
  estimate(state, optionsFor({table.string()}));
}

void BM_PlotFiles(benchmark::State& state) {
  const Folder folder;
  std::vector<std::string> files;
  for (int i = 1; i <= state.range(0); ++i) {
    const fs::path file = folder.path / ("plot" + std::to_string(i) + ".txt");
    write(file, dataFileText(plotRecords(RecordsPerPlot, static_cast<std::uint32_t>(1000 + i))));
    files.push_back(file.string());
  }
  estimate(state, optionsFor(files));
}

BENCHMARK(BM_TableOfPlots)->ArgName("plots")->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotFiles)->ArgName("plots")->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadwood::bench
