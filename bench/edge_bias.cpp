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

#include "deadwood/Boxes.h"
#include "deadwood/Edge.h"
#include "deadwood/PlotSeeds.h"
#include "deadwood/deadwood.h"

namespace {

using namespace deadwood;

// The boxes as the window starts, the transect length and runs as asked;
// nothing shown.
class QuietWindow : public Window {
 public:
  QuietWindow(std::string name, std::string length, std::string runs)
      : name_(std::move(name)), length_(std::move(length)), runs_(std::move(runs)) {}
  std::string readInput(InputBox box) override {
    if (box == InputBox::Text4) return name_;
    if (box == InputBox::Text1) return length_;
    if (box == InputBox::Text5) return runs_;
    return entry(box).defaultText;
  }
  bool readCheck() override { return false; }
  void setResult(ResultBox, const std::string&) override {}
  void letEventsRun() override {}
  void setPlotScale(float, float) override {}
  void clearPlot() override {}
  void setRunText(const std::string&) override {}
  void showPlot() override {}
  void drawBox(float, float, float, float) override {}
  void drawLine(float, float, float, float, std::optional<Rgb>) override {}
  bool drawsPlot() const override { return false; }
  bool showsPlot() const override { return false; }

 private:
  std::string name_, length_, runs_;
};

}  // namespace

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
        QuietWindow window(files[i], argv[2], argv[3]);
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
