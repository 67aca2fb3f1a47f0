// How often model 2's bootstrap interval holds the known stock of synthetic
// stands (bootstrap_coverage.sh):
//   deadwood-bench-bootstrap DIR L RUNS REPLICATES EDGE CARBON
// for each plot of DIR its model 2 (RUNS runs, the seed of its place) and
// REPLICATES replicates on resamples of its records (study::bootstrapModel2),
// then prints the share of plots whose interval holds CARBON (t C/ha, the
// stand's stock): the log-normal interval from the replicates' standard
// error, the replicates' 2.5–97.5 % range, and the runs' range beside them,
// with model 2's mean over the stock.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchData.h"
#include "deadwood/Edge.h"
#include "deadwood/PlotSeeds.h"
#include "deadwood/deadwood.h"
#include "deadwood/study/Bootstrap.h"
#include "deadwood/study/Quantile.h"

int main(int argc, char** argv) {
  using namespace deadwood;
  try {
    if (argc != 7) {
      std::cerr << "Использование: deadwood-bench-bootstrap ПАПКА L ПРОГОНОВ РЕПЛИК clip|torus|buffer УГЛЕРОД\n";
      return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int runs = std::stoi(argv[3]), replicates = std::stoi(argv[4]);
    const auto edge = edgeNamed(argv[5]);
    if (!edge) throw std::runtime_error("нет такого правила края");
    const double truth = std::stod(argv[6]);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".txt") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    study::Parameters p;
    p.length = static_cast<std::int16_t>(std::stoi(argv[2]));
    p.conifer = 0.492f;
    p.deciduous = 0.361f;
    p.carbonFraction = 0.5f;
    double inLog = 0, inPercentile = 0, inRuns = 0, sum = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::ifstream in(dir / files[i], std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bench::NullWindow window(files[i], runs, false, argv[2]);
      StartSettings settings;
      settings.dataDir = dir.string() + "/";
      settings.seed = seedOfPlace(1, i);
      settings.edge = *edge;
      EstimateState state;
      const StartReport r = Start(state, window, settings);
      const double estimate = r.results.carbon2;
      sum += estimate;
      std::vector<double> runCarbon;
      for (const RunRecord& run : r.runs) runCarbon.push_back(run.carbon);
      inRuns += study::quantile7(runCarbon, 0.025) <= truth && truth <= study::quantile7(runCarbon, 0.975);
      StartSettings base;
      p.edge = *edge;
      const auto reps = study::bootstrapModel2(study::recordsOf(files[i], text), p, base, r.seed, replicates);
      std::vector<double> carbon;
      for (const auto& rep : reps) carbon.push_back(rep.carbon);
      const study::BootstrapFigure f = study::bootstrapFigure(estimate, carbon);
      inLog += f.low <= truth && truth <= f.high;
      inPercentile += study::quantile7(carbon, 0.025) <= truth && truth <= study::quantile7(carbon, 0.975);
    }
    const double n = static_cast<double>(files.size());
    std::printf("%s %.1f %.1f %.1f %.4f\n", argv[5], 100 * inLog / n, 100 * inPercentile / n, 100 * inRuns / n,
                sum / n / truth);
  } catch (const std::exception& e) {
    std::cerr << "deadwood-bench-bootstrap: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
