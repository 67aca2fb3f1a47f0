#include "deadwood/frontend/StartController.h"

#include <exception>
#include <new>

#include "deadwood/Boxes.h"
#include "deadwood/DataPaths.h"
#include "deadwood/CodeDoubts.h"
#include "deadwood/frontend/Layout.h"

namespace deadwood::frontend {
namespace {

// Thrown out of eventsRan when the program is to end mid-run.
struct FinishRequest {};

bool isButton(const std::string& name) {
  const int at = layout::controlIndex(name);
  return at >= 0 && layout::Form1Controls[at].kind == layout::Kind::Button;
}

}  // namespace

StartController::StartController(FormView& view, Estimate estimate)
    : view_(view), estimate_(std::move(estimate)), dataDir_(defaultDataDir()) {}

std::string StartController::failureMessage() const {
  try {
    throw;
  } catch (const Failure& e) {
    return e.what();
  } catch (const std::bad_alloc&) {
    // The estimate names the file itself; this is for memory that ran out on
    // the way out of it. The file as the estimate reads it, also when Text4
    // holds a full path.
    return "Недостаточно памяти для расчёта по файлу данных " +
           dataPaths(dataDir_, view_.window().readInput(InputBox::Text4)).data;
  } catch (const std::exception& e) {
    return std::string("Сбой расчёта: ") + e.what();
  }
}

std::string StartController::codeWarnings(const StartReport& report, const std::string& dataFileName) const {
  std::string lines;
  for (const SpeciesTally& tally : report.species) {
    const std::string warning = codeWarning(tally);
    if (warning.empty()) continue;
    // «код породы ...» starts a sentence here.
    lines += "\nКод" + warning.substr(std::string_view("код").size());
  }
  if (lines.empty()) return {};
  return "Файл данных " + dataPaths(dataDir_, dataFileName).data + ":" + lines;
}

void StartController::showMessage(bool failure, const std::string& message, const std::string& focus) {
  if (failure)
    view_.showFailure(FailureTitle, message);
  else
    view_.showWarning(WarningTitle, message);
  // Back from the message box to this window and its control, not to
  // whichever is next.
  view_.activate();
  if (!focus.empty() && view_.focusedControl() != focus) view_.focusControl(focus);
}

void StartController::start() {
  if (running_ || ended_) return;
  running_ = true;
  finishRequested_ = false;
  plotClosed_ = false;
  // Disabling Старт would move the focus on, to Финиш, where one key press
  // more would end the program: it goes to the results first, and Tab passes
  // Финиш by while Старт is disabled. Afterwards the focus goes back, unless
  // the user has put it elsewhere meanwhile.
  const std::string focusBefore = view_.focusedControl();
  const std::string focusDuring = isButton(focusBefore) ? FocusWhileRunning : focusBefore;
  if (focusDuring != focusBefore) view_.focusControl(focusDuring);
  view_.letFinishTakeFocus(false);
  view_.enableStart(false);
  // Results of the last Start go: a Start refused after model 1 would show
  // its carbon beside the other figures of another estimate.
  for (const ResultBoxEntry& e : ResultBoxes) view_.window().setResult(e.box, "");
  bool abandoned = false;
  std::string failure, warnings;
  // As the estimate reads it, before the user may change it mid-run.
  const std::string dataFileName = view_.window().readInput(InputBox::Text4);
  try {
    const StartSettings settings{dataDir_, view_.decimalSeparator(), seed_};
    const StartReport report = estimate_(state_, view_.window(), settings);
    // A coefficient in a wrong unit first: it holds for every record.
    for (const std::string& w : report.parameterWarnings) warnings += (warnings.empty() ? "" : "\n") + w;
    if (const std::string codes = codeWarnings(report, dataFileName); !codes.empty())
      warnings += (warnings.empty() ? "" : "\n\n") + codes;
  } catch (const FinishRequest&) {
    abandoned = true;
  } catch (...) {
    failure = failureMessage();
  }
  running_ = false;
  view_.enableStart(true);
  view_.letFinishTakeFocus(true);

  if (abandoned) {
    ended_ = true;
    view_.endProgram();
    return;
  }
  view_.activate();
  // Nowhere in Form1 (the plot view had it) counts as not moved by the user.
  const std::string now = view_.focusedControl();
  const std::string after = now.empty() || now == focusDuring ? focusBefore : now;
  if (after != now && !after.empty()) view_.focusControl(after);
  // After the results are shown: a Start that worked, but perhaps not on the
  // species the user meant.
  if (!failure.empty()) showMessage(true, failure, after);
  if (!warnings.empty()) showMessage(false, warnings, after);
}

void StartController::finish() {
  if (running_) {
    finishRequested_ = true;
    return;
  }
  if (ended_) return;
  ended_ = true;
  view_.endProgram();
}

void StartController::eventsRan() {
  // Outside a run there is no estimate to leave: an event pass of the
  // window's own loop after the program has ended throws nothing.
  if (running_ && finishRequested_) throw FinishRequest{};
}

}  // namespace deadwood::frontend
