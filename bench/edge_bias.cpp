// Model 2's mean over the plots of a folder under each edge rule, for the
// bias against the known stock of synthetic stands (edge_bias.sh):
//   deadwood-bench-edge DIR L RUNS
// prints one line per rule: its name, the mean over the plots of model 2's
// carbon, volume, surface and pieces per hectare, and the pieces dropped per
// run. Every plot takes the same seed under every rule (seedOfPlace(1, its
// place)), so the rules differ by their edge only.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BenchData.h"
#include "deadwood/Edge.h"
#include "deadwood/PlotSeeds.h"
#include "deadwood/deadwood.h"

using namespace deadwood;

int main(int argc, char** argv) {
  try {
    if (argc != 4) {
      std::cerr << "Использование: deadwood-bench-edge ПАПКА L ПРОГОНОВ\n";
      return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".txt") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const Edge edge : {Edge::Clip, Edge::Torus, Edge::Buffer}) {
      double carbon = 0, volume = 0, surface = 0, pieces = 0, drawn = 0, runs = 0;
      for (std::size_t i = 0; i < files.size(); ++i) {
        bench::NullWindow window(files[i], std::stoi(argv[3]), false, argv[2]);
        StartSettings settings;
        settings.dataDir = dir.string() + "/";
        settings.seed = seedOfPlace(1, i);
        settings.edge = edge;
        EstimateState state;
        const StartReport r = Start(state, window, settings);
        carbon += r.results.carbon2;
        volume += r.results.volume2;
        surface += r.results.surface2;
        pieces += r.results.pieces2;
        for (const RunRecord& run : r.runs) drawn += static_cast<double>(run.drawn);
        runs += static_cast<double>(r.runs.size());
      }
      const double n = static_cast<double>(files.size());
      std::printf("%s %.17g %.17g %.17g %.17g %.17g\n", edgeName(edge), carbon / n, volume / n, surface / n,
                  pieces / n, drawn / runs);
    }
  } catch (const std::exception& e) {
    std::cerr << "deadwood-bench-edge: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
