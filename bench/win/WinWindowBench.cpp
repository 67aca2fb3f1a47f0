// Windows only: a piece of a run in the Win32 windows (drawing into Form2's
// bitmap, one event pass per piece, the screen refreshed at display rate)
// against the same run on a window that does nothing. Under wine, on a
// virtual display:
//   deadwood-bench-win.exe EXAMPLE.txt [RUNS]
// prints the median of five repetitions of each, per piece.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "deadwood/Boxes.h"
#include "deadwood/frontend/WideText.h"
#include "deadwood/deadwood.h"
#include "deadwood/win/Form1.h"
#include "deadwood/win/Form2.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t Seed = 1;

// The window operations doing nothing, drawing included.
class Idle final : public deadwood::Window {
 public:
  std::string runs;
  std::string readInput(deadwood::InputBox box) override {
    if (box == deadwood::InputBox::Text5) return runs;
    return deadwood::entry(box).defaultText;
  }
  bool readCheck() override { return false; }
  void setResult(deadwood::ResultBox, const std::string&) override {}
  void letEventsRun() override {}
  void setPlotScale(float, float) override {}
  void clearPlot() override {}
  void setRunText(const std::string&) override {}
  void showPlot() override {}
  void drawBox(float, float, float, float) override {}
  void drawLine(float, float, float, float, std::optional<deadwood::Rgb>) override {}
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void settle(DWORD milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  while (GetTickCount64() < until) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    Sleep(5);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: deadwood-bench-win.exe EXAMPLE.txt [RUNS]\n", stderr);
    return 2;
  }
  const std::string runs = argc > 2 ? deadwood::toUtf8(argv[2]) : "20";
  const auto dir = std::filesystem::temp_directory_path() / "deadwood-bench-win";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(argv[1], dir / "test.txt", std::filesystem::copy_options::overwrite_existing);
  const std::string dataDir = deadwood::toUtf8(dir.wstring()) + "\\";

  Idle idle;
  idle.runs = runs;
  std::int64_t pieces = 0;
  std::vector<double> headless, windowed;
  for (int rep = 0; rep < 5; ++rep) {
    deadwood::EstimateState state;
    const auto t0 = Clock::now();
    const deadwood::StartReport report = deadwood::Start(state, idle, {dataDir, ",", Seed});
    headless.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    pieces = 0;
    for (const auto& r : report.runs) pieces += r.drawn;
  }

  deadwood::win::Form1 form;
  form.setDataDir(dataDir);
  form.setSeed(Seed);
  form.show();
  SendMessageW(form.control("Text5"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(deadwood::toWide(runs).c_str()));
  SendMessageW(form.control("Text5"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(deadwood::toWide(runs).c_str()));
  for (int rep = 0; rep < 6; ++rep) {
    settle(100);
    const auto t0 = Clock::now();
    SendMessageW(form.control("Command1"), BM_CLICK, 0, 0);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    if (rep > 0) windowed.push_back(ns);  // the first creates and shows Form2
  }
  std::filesystem::remove_all(dir);

  // The parts alone: one bare event pass, and one piece's tick and line with
  // the outline and transect drawn before them, into Form2's bitmap.
  constexpr int N = 20000;
  auto t0 = Clock::now();
  for (int i = 0; i < N; ++i) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  const double eventPass = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / N;
  deadwood::win::Form2& plot = *form.form2();
  t0 = Clock::now();
  for (int i = 0; i < N; ++i) {
    const float x = static_cast<float>(i % 97), y = static_cast<float>(i % 89);
    plot.drawBox(0, 0, 100, 100);
    plot.drawLine(50, 0, 50, 100, deadwood::TransectColour);
    plot.drawLine(x, y, x + 0.3f, y + 0.2f, std::nullopt);
    plot.drawLine(x, y, x + 7, y + 3, std::nullopt);
  }
  const double drawing = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / N;

  const double h = median(headless) / static_cast<double>(pieces);
  const double w = median(windowed) / static_cast<double>(pieces);
  std::printf("pieces per Start: %lld (%s runs)\n", static_cast<long long>(pieces), runs.c_str());
  std::printf("headless:       %8.1f ns per piece\n", h);
  std::printf("Win32 windows:  %8.1f ns per piece (%.1f x headless)\n", w, w / h);
  std::printf("  parts alone:  %8.1f ns one bare event pass, %.1f ns one piece's four drawings\n", eventPass, drawing);
  return 0;
}
