// A run in the windows, per piece — drawing into the plot view's picture, the
// event pass before a run's first piece and then at most once a millisecond,
// the screen refreshed at display rate — against the parts it cannot do
// without, each alone: the headless piece, one bare event pass, and one
// piece's tick and line drawn into the picture. The main prints the window's
// piece over the headless piece and over the sum of the parts.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <unistd.h>

#include "BenchCheck.h"
#include "BenchData.h"
#include "HeadlessRun.h"
#include "deadwood/deadwood.h"
#include "deadwood/ui/Form1.h"
#include "deadwood/ui/Form2.h"

namespace deadwood::bench {
namespace {

using ui::PlotPicture;

constexpr std::uint32_t Seed = 1;
const std::vector<DebrisRecord>& plot() {
  static const std::vector<DebrisRecord> records = plotRecords(100, 7);
  return records;
}

// Runs the event loop for a while, timers included: what a freshly shown
// window has to do (expose, first paint, the plot view's frame) is done
// before the clock starts.
void settle() {
  QEventLoop loop;
  QTimer::singleShot(60, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  std::int64_t paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Form1 shown with its plot view at a 100 m plot's scale, as the first piece
// of a run leaves them.
struct ShownWindows {
  explicit ShownWindows(PlotPicture::Drawing drawing = PlotPicture::Drawing::DropRepeats) {
    form.setPlotDrawing(drawing);
    form.show();
    form.setPlotScale(102, 102);
    form.showPlot();
    paints = std::make_unique<PaintCounter>(form.form2());
    settle();
    paints->paints = 0;
  }
  ui::Form1 form;
  std::unique_ptr<PaintCounter> paints;
};

// Pieces of consecutive runs as the run loop makes them: the plot cleared and
// the run box set as each run begins, `runEnd` called just before.
template <typename W, typename RunEnd>
void pieces(benchmark::State& state, HeadlessRun& run, W& window, RunEnd runEnd) {
  int runNumber = 1;
  window.clearPlot();
  window.setRunText("1");
  for (auto _ : state) {
    if (run.state.Crossings >= run.state.RecordCount) {
      runEnd();
      window.clearPlot();
      window.setRunText(std::to_string(++runNumber));
    }
    run.piece(window);
  }
  state.SetItemsProcessed(state.iterations());
}

// The window's run must be the headless one: the drawing and the events
// change no draw and no result.
void checkSameAsHeadless(const HeadlessRun& windowed, std::int64_t pieceCount) {
  HeadlessRun headless(plot(), Seed);
  NullWindow none("", 1);
  for (std::int64_t i = 0; i < pieceCount; ++i) headless.piece(none);
  if (headless.state.RunCarbon != windowed.state.RunCarbon || headless.state.Crossings != windowed.state.Crossings ||
      headless.state.RunPieces != windowed.state.RunPieces)
    reportWrong("the run in the windows differs from the headless run");
}

// Arg 0: as the program runs: the plot view drops the repeated outline and
// transect, and renders what was drawn when it is painted, so the pieces of
// a run cleared between two paints never reach the image. 1: the same, but
// every run's picture is rendered before it is cleared, so every piece is
// drawn into the image. 2: as 0, but every operation drawn.
void BM_WindowPiece(benchmark::State& state) {
  const bool every = state.range(0) == 2;
  const bool renderEveryRun = state.range(0) == 1;
  ShownWindows windows(every ? PlotPicture::Drawing::EveryOperation : PlotPicture::Drawing::DropRepeats);
  HeadlessRun run(plot(), Seed);
  ui::Form2& view = *windows.form.form2();
  pieces(state, run, windows.form, [&] {
    if (renderEveryRun) benchmark::DoNotOptimize(view.picture().constBits());
  });
  checkSameAsHeadless(run, static_cast<std::int64_t>(state.iterations()));
  if (windows.paints->paints == 0) reportWrong("the plot view was never painted during the run");
  state.counters["pieces/paint"] =
      static_cast<double>(state.iterations()) / static_cast<double>(std::max<std::int64_t>(windows.paints->paints, 1));
  state.SetLabel(every ? "every operation drawn" : renderEveryRun ? "every run rendered" : "as the program runs");
}
BENCHMARK(BM_WindowPiece)->Arg(0)->Arg(1)->Arg(2);

// The headless run's piece: PickClass, Pict, border, Carbon, the crossing
// test, no drawing and no event pass. Arg 1: the drawing calls are made and
// ignored (for comparison; not a part of the sum).
void BM_Part_HeadlessPiece(benchmark::State& state) {
  HeadlessRun run(plot(), Seed);
  NullWindow window("", 1, state.range(0) != 0);
  pieces(state, run, window, [] {});
  state.SetLabel(state.range(0) ? "drawing calls" : "no drawing");
}
BENCHMARK(BM_Part_HeadlessPiece)->Arg(0)->Arg(1);

// One event pass with nothing pending, the windows shown as in a run. The
// run box's cursor would blink (a paint every half second): it loses focus.
void BM_Part_EventPass(benchmark::State& state) {
  ShownWindows windows;
  windows.form.form2()->findChild<QLineEdit*>("Text1")->clearFocus();
  settle();
  windows.paints->paints = 0;
  for (auto _ : state) QCoreApplication::processEvents();
  state.SetItemsProcessed(state.iterations());
  if (windows.paints->paints != 0) reportWrong("the bare event pass found a paint to do");
}
BENCHMARK(BM_Part_EventPass);

// One piece's tick and line, drawn into the plot view's picture through
// Form2, without the outline and transect. The lines are those of a run;
// the picture is rendered and cleared as each run's lines are used up.
void BM_Part_TickAndLine(benchmark::State& state) {
  struct Lines : NullWindow {
    Lines() : NullWindow("", 1, true) {}
    void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) override {
      if (!colour) lines.push_back({x1, y1, x2, y2});
    }
    std::vector<std::array<float, 4>> lines;
  } recorded;
  {
    HeadlessRun run(plot(), Seed);
    do run.piece(recorded);
    while (run.state.Crossings < run.state.RecordCount);
  }

  ShownWindows windows;
  ui::Form2& view = *windows.form.form2();
  view.clearPlot();
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& tick = recorded.lines[next];
    const auto& line = recorded.lines[next + 1];
    view.drawLine(tick[0], tick[1], tick[2], tick[3], std::nullopt);
    view.drawLine(line[0], line[1], line[2], line[3], std::nullopt);
    next += 2;
    if (next == recorded.lines.size()) {
      benchmark::DoNotOptimize(view.picture().constBits());
      view.clearPlot();
      next = 0;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["pieces/run"] = static_cast<double>(recorded.lines.size() / 2);
}
BENCHMARK(BM_Part_TickAndLine);

class DataDir {
 public:
  DataDir()
      : path_(std::filesystem::temp_directory_path() / ("deadwood-bench-window-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    std::ofstream(path_ / "plot.txt", std::ios::binary) << dataFileText(plot());
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string dir() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// The result boxes of a Start.
struct ResultsWindow : NullWindow {
  ResultsWindow() : NullWindow("plot.txt", 2) {}
  void setResult(ResultBox box, const std::string& text) override { results[box] = text; }
  std::map<ResultBox, std::string> results;
};

// Whole Starts of two runs, files and all: by Старт on Form1 (arg 1), or
// straight on a window that shows nothing (arg 0).
void BM_Start(benchmark::State& state) {
  static const DataDir data;
  const StartSettings settings{data.dir(), QLocale::system().decimalPoint().toStdString(), Seed};
  ResultsWindow headless;
  EstimateState headlessState;
  const StartReport report = Start(headlessState, headless, settings);
  std::int64_t piecesPerStart = 0;
  for (const RunRecord& r : report.runs) piecesPerStart += r.drawn;

  ShownWindows windows;
  ui::Form1& form = windows.form;
  form.setDataDir(data.dir());
  form.setSeed(Seed);
  form.findChild<QLineEdit*>("Text4")->setText("plot.txt");
  form.findChild<QLineEdit*>("Text5")->setText("2");
  auto* command1 = form.findChild<QPushButton*>("Command1");

  for (auto _ : state) {
    if (state.range(0) == 0) {
      EstimateState st;
      benchmark::DoNotOptimize(Start(st, headless, settings));
    } else {
      command1->click();
    }
  }
  if (state.range(0) != 0)
    for (const auto& [box, text] : headless.results)
      if (form.findChild<QLineEdit*>(name(box))->text().toStdString() != text)
        reportWrong(std::string("Form1's ") + name(box) + " differs from the headless Start's");
  state.SetItemsProcessed(state.iterations() * piecesPerStart);
  state.counters["pieces/Start"] = static_cast<double>(piecesPerStart);
  state.SetLabel(state.range(0) ? "Form1" : "no window");
}
BENCHMARK(BM_Start)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The display reporter of the command line, keeping each benchmark's real
// time per iteration (the median when repeated) for the ratio.
class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  RatioReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

  bool ReportContext(const Context& context) override {
    display_->SetOutputStream(&GetOutputStream());
    display_->SetErrorStream(&GetErrorStream());
    return display_->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median)
        nanoseconds_[run.run_name.str()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    }
    display_->ReportRuns(runs);
  }
  void Finalize() override {
    display_->Finalize();
    // Beside a console table only: JSON or CSV output stays parseable.
    if (dynamic_cast<benchmark::ConsoleReporter*>(display_)) printRatio(GetOutputStream());
  }

 private:
  void printRatio(std::ostream& out) const {
    const char* parts[] = {"BM_Part_HeadlessPiece/0", "BM_Part_EventPass", "BM_Part_TickAndLine"};
    double sum = 0;
    for (const char* part : parts) {
      const auto found = nanoseconds_.find(part);
      if (found == nanoseconds_.end()) return;
      sum += found->second;
    }
    out << std::fixed << std::setprecision(1) << "\nparts of a piece in the windows (real time):";
    for (const char* part : parts) out << ' ' << part << ' ' << nanoseconds_.at(part) << " ns";
    out << "; sum " << sum << " ns\n";
    for (const char* window : {"BM_WindowPiece/0", "BM_WindowPiece/1", "BM_WindowPiece/2"}) {
      const auto found = nanoseconds_.find(window);
      if (found == nanoseconds_.end()) continue;
      out << window << ": " << found->second << " ns per piece = " << std::setprecision(2)
          << found->second / nanoseconds_.at(parts[0]) << " x the headless piece (target at most 8), "
          << found->second / sum << std::setprecision(1) << " x the sum of its parts\n";
    }
  }

  benchmark::BenchmarkReporter* display_;  // the library's, never freed
  std::map<std::string, double> nanoseconds_;
};

}  // namespace
}  // namespace deadwood::bench

// As the other benchmark binaries' main (status 1 when a benchmark found a
// wrong answer), with the application the windows need and the ratio.
int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  deadwood::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return deadwood::bench::anythingWrong() ? 1 : 0;
}
