#pragma once
// What Form1 decides, whatever the toolkit: whether Старт may run now, how
// Финиш ends the program (at once, or at the estimate's next event pass),
// where the keyboard focus goes during a Start and after it, and what a
// failure shows. Each toolkit's Form1 is a FormView: it creates its widgets
// from the layout, hands its clicks here and does what it is told.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "deadwood/EstimateState.h"
#include "deadwood/Window.h"
#include "deadwood/deadwood.h"

namespace deadwood::frontend {

// The window's title of a failed Start's message box.
inline constexpr const char* FailureTitle = "Ошибка";
// The title of the message after a Start whose data hold species codes that
// count as conifer but probably were not meant so.
inline constexpr const char* WarningTitle = "Предупреждение";

// The control that takes the focus while Старт is disabled, when it was on a
// button: away from Финиш, where one key press would end the program.
inline constexpr const char* FocusWhileRunning = "Text10";

class FormView {
 public:
  // The window operations the estimate is run on.
  virtual Window& window() = 0;
  // The Form1 control (its name in the layout) that has the keyboard focus;
  // empty when none of them has it.
  virtual std::string focusedControl() = 0;
  virtual void focusControl(std::string_view name) = 0;
  virtual void enableStart(bool enabled) = 0;
  // Whether Tab (and any other way of the keyboard) may take the focus to
  // Финиш; a click still does.
  virtual void letFinishTakeFocus(bool yes) = 0;
  // Form1 the active window again (the plot view or a message box may have
  // taken the keyboard).
  virtual void activate() = 0;
  virtual void showFailure(const std::string& title, const std::string& message) = 0;
  virtual void showWarning(const std::string& title, const std::string& message) = 0;
  // Closes the windows and leaves the event loop.
  virtual void endProgram() = 0;
  // The user's decimal separator, read at each Start.
  virtual std::string decimalSeparator() = 0;

 protected:
  ~FormView() = default;
};

class StartController {
 public:
  // The estimate a Start runs: Start, unless a test puts another.
  using Estimate = std::function<StartReport(EstimateState&, Window&, const StartSettings&)>;

  explicit StartController(FormView& view, Estimate estimate = Start);

  // Folder of the data and results files, with its trailing separator;
  // defaultDataDir() unless set.
  void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
  const std::string& dataDir() const { return dataDir_; }
  // A fixed generator seed in place of the time of day.
  void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

  bool isRunning() const { return running_; }
  const EstimateState& state() const { return state_; }

  // A click on Старт. Ignored while a Start runs (a click that got through
  // would start a second estimate inside the first).
  void start();
  // Финиш, or the window's close control: the program ends now, or mid-run at
  // the estimate's next event pass.
  void finish();
  // Whether a key press on Финиш (Space, Enter) may press it now: not while
  // a Start runs, where a key meant for Старт a moment ago would end the
  // program and lose the estimate. A toolkit drops the keys it refuses.
  bool acceptsKeyOnFinish() const { return !running_; }
  // The user closed the plot view. During a Start it stays closed until the
  // next Start, though every run asks to show it.
  void plotClosed() {
    if (running_) plotClosed_ = true;
  }
  // Whether the estimate's show plot is to show the plot view now.
  bool mayShowPlot() const { return !plotClosed_; }
  // The window calls this at the end of its letEventsRun: when the program is
  // to end it throws, and the estimate closes its files on unwinding.
  void eventsRan();

 private:
  // The message a failure of a Start shows, for the failure being handled
  // (called inside a catch block).
  std::string failureMessage() const;
  // The data file's doubtful species codes, one line each; empty when none.
  std::string codeWarnings(const StartReport& report, const std::string& dataFileName) const;
  // A message box, and back to this window and its control `focus`.
  void showMessage(bool failure, const std::string& message, const std::string& focus);

  FormView& view_;
  Estimate estimate_;
  EstimateState state_;
  std::string dataDir_;
  std::optional<std::uint32_t> seed_;
  bool running_ = false;
  bool finishRequested_ = false;
  bool plotClosed_ = false;
  bool ended_ = false;
};

}  // namespace deadwood::frontend
