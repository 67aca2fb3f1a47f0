// The Start controller on a view that behaves as a toolkit's Form1 would:
// disabling the focused Старт hands the focus on to Финиш, a message box
// takes the focus away from Form1's controls.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/frontend/DropAction.h"
#include "deadwood/frontend/Layout.h"
#include "deadwood/frontend/StartController.h"

using namespace deadwood;
using namespace deadwood::testing;
using deadwood::frontend::FormView;
using deadwood::frontend::StartController;

namespace {

class View : public FormView {
 public:
  RecordingWindow recording;
  std::string focus;
  bool startEnabled = true;
  bool finishTakesFocus = true;
  std::vector<std::string> failures;  // title ": " message
  std::vector<std::string> warnings;  // title ": " message
  int ended = 0;
  std::string separator = ",";

  Window& window() override { return recording; }
  std::string focusedControl() override { return focus; }
  void focusControl(std::string_view name) override { focus = name; }
  void enableStart(bool enabled) override {
    startEnabled = enabled;
    if (!enabled && focus == "Command1") focus = "Command2";
  }
  void letFinishTakeFocus(bool yes) override { finishTakesFocus = yes; }
  void activate() override {}
  // Tab or Shift+Tab as a toolkit goes: to the next control of the tab order
  // that may take the focus now.
  void tab(bool forward = true) {
    const auto& order = deadwood::layout::TabOrder;
    const std::size_t n = order.size();
    std::size_t at = 0;
    while (at < n && focus != order[at]) ++at;
    for (std::size_t step = 1; step <= n; ++step) {
      const std::string next = order[(at + (forward ? step : n - step)) % n];
      if ((next == "Command1" && !startEnabled) || (next == "Command2" && !finishTakesFocus)) continue;
      focus = next;
      return;
    }
  }
  void showFailure(const std::string& title, const std::string& message) override {
    failures.push_back(title + ": " + message);
    focus.clear();
  }
  void showWarning(const std::string& title, const std::string& message) override {
    warnings.push_back(title + ": " + message);
    focus.clear();
  }
  void endProgram() override { ++ended; }
  std::string decimalSeparator() override { return separator; }
};

#ifdef _WIN32
#define FULL_PATH "C:\\Users\\user\\plot.txt"
#else
#define FULL_PATH "/home/user/участок.txt"
#endif

enum class Outcome { Good, Refused, OutOfMemory, Other };

void endAs(Outcome outcome) {
  switch (outcome) {
    case Outcome::Good:
      return;
    case Outcome::Refused:
      throw Failure("Файл данных /data/test.txt не найден");
    case Outcome::OutOfMemory:
      throw std::bad_alloc();
    case Outcome::Other:
      throw std::runtime_error("диск");
  }
}

// ---- Focus ----

struct FocusRow {
  const char* name;
  const char* before;
  Outcome outcome;
  const char* movedByUser;  // mid-run; empty for none
  const char* during;
  const char* after;
};

void PrintTo(const FocusRow& row, std::ostream* os) { *os << row.name; }

class Focus : public ::testing::TestWithParam<FocusRow> {};

TEST_P(Focus, NeverOnFinishWhileRunningAndBackAfterwards) {
  const FocusRow& row = GetParam();
  View view;
  std::string during;
  StartController controller(view, [&](EstimateState&, Window&, const StartSettings&) {
    during = view.focus;
    if (*row.movedByUser) view.focus = row.movedByUser;
    endAs(row.outcome);
    return StartReport{};
  });
  view.focus = row.before;
  controller.start();
  EXPECT_EQ(during, row.during);
  EXPECT_EQ(view.focus, row.after);
  EXPECT_TRUE(view.startEnabled);
  EXPECT_EQ(view.failures.size(), row.outcome == Outcome::Good ? 0u : 1u);
}

const FocusRow FocusRows[] = {
    {"OnStartGood", "Command1", Outcome::Good, "", "Text10", "Command1"},
    {"OnStartRefused", "Command1", Outcome::Refused, "", "Text10", "Command1"},
    {"OnStartOutOfMemory", "Command1", Outcome::OutOfMemory, "", "Text10", "Command1"},
    {"InABoxGood", "Text5", Outcome::Good, "", "Text5", "Text5"},
    {"InABoxRefused", "Text5", Outcome::Refused, "", "Text5", "Text5"},
    {"MovedByTheUserMidRun", "Command1", Outcome::Good, "Text1", "Text10", "Text1"},
    {"MovedByTheUserThenRefused", "Command1", Outcome::Refused, "Text3", "Text10", "Text3"},
    {"NowhereInForm1", "", Outcome::Good, "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Focus, ::testing::ValuesIn(FocusRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Failures ----

struct FailureRow {
  const char* name;
  Outcome outcome;
  const char* text4;
  const char* shown;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

class Failures : public ::testing::TestWithParam<FailureRow> {};

TEST_P(Failures, OneWordingUnderOneTitle) {
  const FailureRow& row = GetParam();
  View view;
  view.recording.inputs[InputBox::Text4] = row.text4;
  StartController controller(view, [&](EstimateState&, Window&, const StartSettings&) -> StartReport {
    endAs(row.outcome);
    return {};
  });
  controller.setDataDir("/data/");
  controller.start();
  ASSERT_EQ(view.failures.size(), 1u);
  EXPECT_EQ(view.failures[0], std::string("Ошибка: ") + row.shown);
  EXPECT_EQ(view.ended, 0);
  EXPECT_FALSE(controller.isRunning());
}

const FailureRow FailureRows[] = {
    {"Refused", Outcome::Refused, "test.txt", "Файл данных /data/test.txt не найден"},
    {"OutOfMemoryBareName", Outcome::OutOfMemory, "test.txt",
     "Недостаточно памяти для расчёта по файлу данных /data/test.txt"},
    // A dropped file: Text4 holds its full path, which is where it is read.
    {"OutOfMemoryFullPath", Outcome::OutOfMemory, FULL_PATH,
     "Недостаточно памяти для расчёта по файлу данных " FULL_PATH},
    {"OtherFault", Outcome::Other, "test.txt", "Сбой расчёта: диск"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Failures, ::testing::ValuesIn(FailureRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The result boxes ----

// A Start refused after model 1 (its run count, say) leaves model 1's
// carbon, and no figure of the Start before beside it.
TEST(StartController, ARefusedStartLeavesNoResultOfTheStartBefore) {
  View view;
  for (const ResultBoxEntry& e : ResultBoxes) view.recording.results[e.box] = "9,5";
  StartController controller(view, [&](EstimateState&, Window& w, const StartSettings&) -> StartReport {
    w.setResult(ResultBox::Text10, "1,25");
    endAs(Outcome::Refused);
    return {};
  });
  controller.start();
  ASSERT_EQ(view.failures.size(), 1u);
  for (const ResultBoxEntry& e : ResultBoxes)
    EXPECT_EQ(view.recording.results[e.box], e.box == ResultBox::Text10 ? "1,25" : "") << e.name;
}

// ---- Species codes that count as conifer ----

struct CodesRow {
  const char* name;
  std::vector<SpeciesTally> species;
  const char* warning;  // after the title; empty for no message
};

void PrintTo(const CodesRow& row, std::ostream* os) { *os << row.name; }

class Codes : public ::testing::TestWithParam<CodesRow> {};

TEST_P(Codes, ToldOnceAfterTheResults) {
  const CodesRow& row = GetParam();
  View view;
  view.focus = "Command1";
  view.recording.inputs[InputBox::Text4] = "test.txt";
  StartController controller(view, [&](EstimateState&, Window& w, const StartSettings&) {
    w.setResult(ResultBox::Text6, "2,5");
    StartReport report;
    report.species = row.species;
    return report;
  });
  controller.setDataDir("/data/");
  controller.start();
  EXPECT_TRUE(view.failures.empty());
  if (!*row.warning) {
    EXPECT_TRUE(view.warnings.empty());
    return;
  }
  ASSERT_EQ(view.warnings.size(), 1u);
  EXPECT_EQ(view.warnings[0], std::string("Предупреждение: ") + row.warning);
  EXPECT_EQ(view.recording.results[ResultBox::Text6], "2,5");
  EXPECT_EQ(view.focus, "Command1");
}

const CodesRow CodesRows[] = {
    {"OnlyLAndConifer", {{"Л", 5, 1}, {"Е", 3, 2}, {"ЛП", 1, 9}}, ""},
    {"LatinL", {{"Л", 5, 1}, {"L", 2, 4}},
     "Файл данных /data/test.txt:\nКод породы \"L\" (записей: 2, первая в строке 4) похож на «Л», но считается "
     "хвойным: лиственные — только код «Л», заглавная кириллическая буква"},
    {"SlipsAndNames",
     {{"л", 1, 3}, {"Е", 3, 1}, {"Б", 4, 5}, {"Л.", 1, 7}, {"Ос ", 2, 8}},
     "Файл данных /data/test.txt:"
     "\nКод породы \"л\" (записей: 1, первая в строке 3) похож на «Л», но считается хвойным: лиственные — только "
     "код «Л», заглавная кириллическая буква"
     "\nКод породы \"Б\" (записей: 4, первая в строке 5) — обозначение лиственной породы, но считается хвойным: "
     "лиственные — только код «Л»; чтобы считать эти записи лиственными, замените код на «Л»"
     "\nКод породы \"Л.\" (записей: 1, первая в строке 7) похож на «Л», но считается хвойным: лиственные — только "
     "код «Л», заглавная кириллическая буква"
     "\nКод породы \"Ос \" (записей: 2, первая в строке 8) — обозначение лиственной породы, но считается хвойным: "
     "лиственные — только код «Л»; чтобы считать эти записи лиственными, замените код на «Л»"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Codes, ::testing::ValuesIn(CodesRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A density typed in kg/m³ runs as typed and is told after the results,
// before the codes: it holds for every record.
TEST(StartController, ADensityInAWrongUnitIsToldBeforeTheCodes) {
  TempDir dir;
  dir.write("test.txt", "Е,20,15,3\nБ,25,10,4\n");
  View view;
  view.recording.inputs[InputBox::Text2] = "492";
  view.recording.inputs[InputBox::Text4] = "test.txt";
  StartController controller(view);
  controller.setDataDir(dir.dir());
  controller.start();
  EXPECT_TRUE(view.failures.empty());
  ASSERT_EQ(view.warnings.size(), 1u);
  EXPECT_EQ(view.warnings[0],
            "Предупреждение: Поле Text2 («коэффициент для хвойного сухостоя»): \"492\" больше 1,5 т/м³, а плотнее "
            "древесина не бывает; похоже, это кг/м³: 492 кг/м³ — это 0,492 т/м³, а расчёт идёт с 492 т/м³\n\n"
            "Файл данных " + dir.dir() + "test.txt:\nКод породы \"Б\" (записей: 1, первая в строке 2) — обозначение "
            "лиственной породы, но считается хвойным: лиственные — только код «Л»; чтобы считать эти записи "
            "лиственными, замените код на «Л»");
  EXPECT_FALSE(view.recording.results[ResultBox::Text10].empty());
}

// ---- A file dropped onto Form1 ----

TEST(DropAction, ACopyOrALinkNeverAMove) {
  using deadwood::frontend::DropAction;
  using deadwood::frontend::dropActionFor;
  EXPECT_EQ(dropActionFor(true, true), DropAction::Copy);
  EXPECT_EQ(dropActionFor(true, false), DropAction::Copy);
  EXPECT_EQ(dropActionFor(false, true), DropAction::Link);
  EXPECT_EQ(dropActionFor(false, false), DropAction::Refuse);  // a move only
}

// ---- Running and ending ----

TEST(StartController, ClickOnStartWhileRunningStartsNoSecondEstimate) {
  View view;
  int estimates = 0;
  StartController* self = nullptr;
  StartController controller(view, [&](EstimateState&, Window&, const StartSettings&) {
    ++estimates;
    EXPECT_TRUE(self->isRunning());
    EXPECT_FALSE(view.startEnabled);
    self->start();  // a click that got through the event pass
    return StartReport{};
  });
  self = &controller;
  controller.start();
  EXPECT_EQ(estimates, 1);
  controller.start();
  EXPECT_EQ(estimates, 2);
}

TEST(StartController, FinishMidRunEndsAtTheNextEventPass) {
  View view;
  bool leftAtEventPass = false;
  StartController* self = nullptr;
  StartController controller(view, [&](EstimateState&, Window&, const StartSettings&) {
    self->eventsRan();  // nothing asked yet
    self->finish();
    EXPECT_EQ(view.ended, 0);
    leftAtEventPass = true;
    self->eventsRan();
    leftAtEventPass = false;
    return StartReport{};
  });
  self = &controller;
  controller.start();
  EXPECT_TRUE(leftAtEventPass);
  EXPECT_EQ(view.ended, 1);
  EXPECT_TRUE(view.failures.empty());
  controller.start();  // the program has ended
  controller.finish();
  EXPECT_EQ(view.ended, 1);
}

// Tab from the check box, or back from the results, would land on Финиш
// once Старт is disabled; a key there would end the program.
TEST(StartController, NoKeyReachesFinishWhileRunning) {
  View view;
  StartController* self = nullptr;
  std::vector<std::string> reached;
  bool keyAccepted = true;
  StartController controller(view, [&](EstimateState&, Window&, const StartSettings&) {
    view.focus = "Check1";
    view.tab();
    reached.push_back(view.focus);
    view.tab(false);
    reached.push_back(view.focus);
    view.focus = "Text10";
    view.tab(false);
    reached.push_back(view.focus);
    keyAccepted = self->acceptsKeyOnFinish();
    return StartReport{};
  });
  self = &controller;
  view.focus = "Command1";
  controller.start();
  EXPECT_EQ(reached, (std::vector<std::string>{"Text10", "Check1", "Check1"}));
  EXPECT_FALSE(keyAccepted);
  // Afterwards both buttons are in the tab order again, and a key on Финиш ends the program.
  EXPECT_TRUE(controller.acceptsKeyOnFinish());
  view.focus = "Check1";
  view.tab();
  EXPECT_EQ(view.focus, "Command1");
  view.tab();
  EXPECT_EQ(view.focus, "Command2");
}

// Every run asks to show the plot view: closed by the user mid-run, it stays
// closed for the rest of that Start, and the next Start brings it back.
TEST(StartController, APlotViewClosedMidRunStaysClosedUntilTheNextStart) {
  View view;
  StartController* self = nullptr;
  std::vector<bool> mayShow;
  bool closeMidRun = true;
  StartController controller(view, [&](EstimateState&, Window&, const StartSettings&) {
    mayShow.push_back(self->mayShowPlot());
    if (closeMidRun) self->plotClosed();
    mayShow.push_back(self->mayShowPlot());
    return StartReport{};
  });
  self = &controller;
  controller.start();
  closeMidRun = false;
  controller.plotClosed();  // between Starts: only hidden, as ever
  controller.start();
  EXPECT_EQ(mayShow, (std::vector<bool>{true, false, true, true}));
}

TEST(StartController, FinishOutsideARunEndsAtOnce) {
  View view;
  StartController controller(view);
  controller.finish();
  EXPECT_EQ(view.ended, 1);
}

TEST(StartController, StartRunsTheEstimateWithTheViewsSettings) {
  View view;
  view.separator = ".";
  StartSettings seen;
  Window* window = nullptr;
  StartController controller(view, [&](EstimateState&, Window& w, const StartSettings& settings) {
    seen = settings;
    window = &w;
    return StartReport{};
  });
  controller.setDataDir("/data/");
  controller.setSeed(42);
  controller.start();
  EXPECT_EQ(window, &view.recording);
  EXPECT_EQ(seen.dataDir, "/data/");
  EXPECT_EQ(seen.decimalSeparator, ".");
  EXPECT_EQ(seen.seed, 42u);
}

}  // namespace
