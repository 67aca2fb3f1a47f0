// Time per piece of a run with the windows — drawing into the plot view's
// picture, one event pass per piece, the screen refreshed at display rate —
// against the same piece with no window at all.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "BenchData.h"
#include "BenchMain.h"
#include "HeadlessRun.h"
#include "deadwood/deadwood.h"
#include "deadwood/ui/Form1.h"
#include "deadwood/ui/Form2.h"

namespace deadwood::bench {
namespace {

using ui::PlotPicture;

QApplication& application() {
  // Never destroyed: widgets of the benchmarks may outlive main's return.
  static QApplication* app = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "deadwood-window-bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

enum Kind { Headless, WindowDroppingRepeats, WindowDrawingEveryOperation };

const char* label(std::int64_t kind) {
  switch (kind) {
    case Headless: return "no window";
    case WindowDroppingRepeats: return "windows";
    default: return "windows, every operation drawn";
  }
}

// The run loop's piece, 100 records on a 100 m plot; the plot is cleared as
// each run ends, as the run loop does.
void BM_Piece(benchmark::State& state) {
  application();
  HeadlessRun run(plotRecords(100, 7), 1);
  NullWindow none("", 1);
  ui::Form1 form;
  form.setPlotDrawing(state.range(0) == WindowDrawingEveryOperation ? PlotPicture::Drawing::EveryOperation
                                                                    : PlotPicture::Drawing::DropRepeats);
  form.show();
  Window& window = state.range(0) == Headless ? static_cast<Window&>(none) : form;
  window.setPlotScale(102, 102);
  for (auto _ : state) {
    run.piece(window);
    if (run.state.Crossings >= run.state.RecordCount) window.clearPlot();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(label(state.range(0)));
}
BENCHMARK(BM_Piece)->Arg(Headless)->Arg(WindowDroppingRepeats)->Arg(WindowDrawingEveryOperation);

class DataDir {
 public:
  DataDir() : path_(std::filesystem::temp_directory_path() / ("deadwood-window-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    std::ofstream(path_ / "plot.txt", std::ios::binary) << dataFileText(plotRecords(100, 7));
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string dir() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// Whole Starts of two runs, files and all: by Старт on Form1, or straight
// on a window that does nothing.
void BM_Start(benchmark::State& state) {
  application();
  static const DataDir data;
  constexpr std::uint32_t Seed = 1;
  NullWindow none("plot.txt", 2);
  EstimateState headlessState;
  const StartReport report = Start(headlessState, none, StartSettings{data.dir(), ",", Seed});
  std::int64_t piecesPerStart = 0;
  for (const RunRecord& r : report.runs) piecesPerStart += r.drawn;

  ui::Form1 form;
  form.setDataDir(data.dir());
  form.setSeed(Seed);
  form.findChild<QLineEdit*>("Text4")->setText("plot.txt");
  form.findChild<QLineEdit*>("Text5")->setText("2");
  form.show();
  auto* command1 = form.findChild<QPushButton*>("Command1");

  for (auto _ : state) {
    if (state.range(0) == Headless) {
      EstimateState st;
      benchmark::DoNotOptimize(Start(st, none, StartSettings{data.dir(), ",", Seed}));
    } else {
      command1->click();
    }
  }
  if (state.range(0) != Headless &&
      form.findChild<QLineEdit*>("Text7")->text().toStdString() != std::to_string(std::int64_t(report.runs[0].pieces + report.runs[1].pieces) / 2))
    reportWrong("Form1's Start differs from the headless Start");
  state.SetItemsProcessed(state.iterations() * piecesPerStart);
  state.counters["pieces/Start"] = static_cast<double>(piecesPerStart);
  state.SetLabel(label(state.range(0)));
}
BENCHMARK(BM_Start)->Arg(Headless)->Arg(WindowDroppingRepeats)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadwood::bench
