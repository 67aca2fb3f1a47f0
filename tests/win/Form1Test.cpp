// Form1 and Form2 on Win32, driven in-process through their controls: texts
// set, Старт clicked with BM_CLICK, the result boxes read back and compared
// with Start run straight on a recording window.

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Form1Oracle.h"
#include "RecordingWindow.h"
#include "TempDir.h"
#include "deadwood/Boxes.h"
#include "deadwood/frontend/WideText.h"
#include "deadwood/deadwood.h"
#include "deadwood/win/Form1.h"
#include "deadwood/win/Form2.h"
#include "deadwood/win/Handles.h"

using namespace deadwood;
using namespace deadwood::testing;
using deadwood::win::BitmapHandle;
using deadwood::win::Form1;
using deadwood::win::MemoryDc;
using deadwood::win::Selected;
using deadwood::win::WindowDc;

namespace {

constexpr std::uint32_t Seed = 4242;

std::string exampleData() {
  std::ifstream in(DEADWOOD_EXAMPLE_FILE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return toUtf8(text);
}

std::string classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return toUtf8(name);
}

void setText(const Form1& form, const char* name, const std::string& text) {
  SetWindowTextW(form.control(name), toWide(text).c_str());
}

void click(const Form1& form, const char* name) { SendMessageW(form.control(name), BM_CLICK, 0, 0); }

// The control's rectangle in Form1's client area.
RECT placeOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int pixels(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }

int lineCount(const std::string& bytes) {
  int n = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++n;
  return n;
}

// Calls `tick` in the estimate's event pass at the start of every run,
// however fast the machine is (the run's text, set just before it, posts a
// message to a window of the ticker's own), and every few milliseconds from
// whatever message loop runs: a message box's too.
class Ticker {
 public:
  explicit Ticker(std::function<void()> tick) {
    current() = std::move(tick);
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message != WM_APP) return DefWindowProcW(window, message, wParam, lParam);
      posted() = false;
      if (current()) current()();
      return 0;
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DeadwoodTestTicker";
    RegisterClassW(&wc);  // fails harmlessly when already registered
    window() = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    hook_ = SetWindowsHookExW(
        WH_CALLWNDPROC,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
          const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
          if (code == HC_ACTION && call->message == WM_SETTEXT && !posted() && window())
            posted() = PostMessageW(window(), WM_APP, 0, 0) != 0;
          return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    id_ = SetTimer(nullptr, 0, 2, [](HWND, UINT, UINT_PTR, DWORD) {
      if (current()) current()();
    });
  }
  ~Ticker() {
    KillTimer(nullptr, id_);
    UnhookWindowsHookEx(hook_);
    DestroyWindow(window());
    window() = nullptr;
    posted() = false;
    current() = nullptr;
  }

 private:
  static std::function<void()>& current() {
    static std::function<void()> tick;
    return tick;
  }
  static HWND& window() {
    static HWND w = nullptr;
    return w;
  }
  static bool& posted() {
    static bool p = false;
    return p;
  }
  UINT_PTR id_;
  HHOOK hook_;
};

// The message box this thread shows, if any.
HWND messageBox() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        if (classOf(window) != "#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A message box's title and text (its static control, id 0xFFFF).
std::string messageOf(HWND box) { return textOf(box) + ": " + textOf(GetDlgItem(box, 0xFFFF)); }

struct Direct {
  std::map<ResultBox, std::string> results;
  std::string failure;
  std::string resultsFile;
};

// What Start gives on a recording window with the form's texts and seed, in
// the same folder (failure messages name it).
Direct runDirect(const Form1& form, const TempDir& dir) {
  RecordingWindow window;
  window.recordDrawing = false;
  for (const InputBoxEntry& e : InputBoxes) window.inputs[e.box] = textOf(form.control(e.name));
  window.check = SendMessageW(form.control("Check1"), BM_GETCHECK, 0, 0) == BST_CHECKED;
  EstimateState state;
  Direct direct;
  try {
    Start(state, window, StartSettings{form.dataDir(), userDecimalSeparator(), Seed});
  } catch (const Failure& e) {
    direct.failure = e.what();
  }
  direct.results = window.results;
  const auto results = dir.path() / toWide("Carbon_" + window.inputs[InputBox::Text4]);
  if (std::filesystem::exists(results)) {
    std::ifstream in(results, std::ios::binary);
    direct.resultsFile.assign(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::filesystem::remove(results);
  }
  return direct;
}

// A data file whose name may hold any letter.
void writeData(const TempDir& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir.path() / toWide(name), std::ios::binary) << bytes;
}

std::map<ResultBox, std::string> resultBoxes(const Form1& form) {
  std::map<ResultBox, std::string> shown;
  for (const ResultBoxEntry& e : ResultBoxes) {
    const std::string text = textOf(form.control(e.name));
    if (!text.empty()) shown[e.box] = text;
  }
  return shown;
}

// A shown Form1 on the test's data folder, with a fixed seed.
struct Shown {
  TempDir dir;
  Form1 form;
  Shown() {
    form.setDataDir(dir.dir());
    form.setSeed(Seed);
    form.show();
  }
};

}  // namespace

// ---- Controls ----

// The window class of each kind of control, by the start of its name.
std::string windowClassOf(const std::string& name) {
  if (name.starts_with("Label")) return "Static";
  if (name.starts_with("Text")) return "Edit";
  return "Button";  // frames, the check box and the buttons
}

class Form1Controls : public ::testing::TestWithParam<ControlOracle> {};

TEST_P(Form1Controls, StandAtTheirPlacesWithTheirTexts) {
  const ControlOracle& row = GetParam();
  Form1 form;
  form.show();
  HWND control = form.control(row.name);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetParent(control), form.hwnd());
  EXPECT_EQ(classOf(control), windowClassOf(row.name));
  EXPECT_EQ(textOf(control), row.text);
  const UINT dpi = GetDpiForWindow(form.hwnd());
  const RECT r = placeOf(control);
  // Win32 has no frames that hold controls: Form1's client area is theirs.
  EXPECT_EQ(r.left, pixels(frameLeft(row) + row.left, dpi));
  EXPECT_EQ(r.top, pixels(frameTop(row) + row.top, dpi));
  EXPECT_EQ(r.right - r.left, pixels(row.width, dpi));
  EXPECT_EQ(r.bottom - r.top, pixels(row.height, dpi));
  EXPECT_TRUE(IsWindowEnabled(control));
  EXPECT_TRUE(IsWindowVisible(control));
  if (classOf(control) == "Edit") {
    EXPECT_FALSE(GetWindowLongPtrW(control, GWL_STYLE) & (ES_READONLY | ES_MULTILINE));
  }
  if (std::string(row.name) == "Check1") {
    EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
}

INSTANTIATE_TEST_SUITE_P(All, Form1Controls, ::testing::ValuesIn(Form1Oracle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form1Fonts, FrameCaptionsUnderlinedAndEveryLabelFits) {
  Form1 form;
  const UINT dpi = GetDpiForWindow(form.hwnd());
  for (const char* name : {"Frame1", "Frame2"}) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form.control(name), WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(975, static_cast<int>(dpi), 7200)) << name;
    EXPECT_TRUE(font.lfUnderline) << name;
    EXPECT_EQ(font.lfWeight, FW_NORMAL) << name;
    EXPECT_EQ(toUtf8(font.lfFaceName), "MS Sans Serif") << name;
  }
  HDC dc = GetDC(form.hwnd());
  const HGDIOBJ previous = SelectObject(dc, form.controlFont());
  for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label8", "Label10", "Label6", "Label11",
                           "Label7", "Label12", "Label13", "Label9"}) {
    HWND label = form.control(name);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), form.controlFont()) << name;
    const RECT box = placeOf(label);
    const std::wstring caption = toWide(textOf(label));
    RECT needed{0, 0, box.right - box.left, 0};
    DrawTextW(dc, caption.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_LE(needed.right, box.right - box.left) << name;
    EXPECT_LE(needed.bottom, box.bottom - box.top) << name;
  }
  SelectObject(dc, previous);
  ReleaseDC(form.hwnd(), dc);
}

TEST(Form1Windows, AtTheirPlacesAndForm2HidesOnClose) {
  Shown shown;
  Form1& form = shown.form;
  const UINT dpi = GetDpiForWindow(form.hwnd());
  EXPECT_EQ(textOf(form.hwnd()), "Form1");
  RECT client;
  GetClientRect(form.hwnd(), &client);
  POINT origin{0, 0};
  ClientToScreen(form.hwnd(), &origin);
  EXPECT_EQ(origin.x, pixels(1065, dpi));
  EXPECT_EQ(origin.y, pixels(1455, dpi));
  EXPECT_EQ(client.right, pixels(13695, dpi));
  EXPECT_EQ(client.bottom, pixels(3015, dpi));

  // The plot view comes with the first Start, shown once a piece is drawn.
  EXPECT_EQ(form.form2(), nullptr);
  shown.dir.write("test.txt", "Л,24.5,18,6.3\n");
  click(form, "Command1");
  win::Form2* form2 = form.form2();
  ASSERT_NE(form2, nullptr);
  EXPECT_TRUE(IsWindowVisible(form2->hwnd()));
  EXPECT_EQ(textOf(form2->hwnd()), "Form2");
  GetClientRect(form2->hwnd(), &client);
  origin = {0, 0};
  ClientToScreen(form2->hwnd(), &origin);
  EXPECT_EQ(origin.x, pixels(3060, dpi));
  EXPECT_EQ(origin.y, pixels(4995, dpi));
  EXPECT_EQ(client.right, pixels(5850, dpi));
  EXPECT_EQ(client.bottom, pixels(5760, dpi));
  const RECT runBox = placeOf(form2->runBox());
  EXPECT_EQ(runBox.left, pixels(120, dpi));
  EXPECT_EQ(runBox.top, pixels(120, dpi));
  EXPECT_EQ(runBox.right - runBox.left, pixels(495, dpi));
  EXPECT_EQ(runBox.bottom - runBox.top, pixels(375, dpi));
  EXPECT_EQ(textOf(form2->runBox()), "1");

  // The transect x = 50 of a 0..102 scale, in red, down the plot.
  const SIZE size = form2->pictureSize();
  const int x = static_cast<int>(std::lround(50.0 / 102 * size.cx));
  EXPECT_EQ(form2->pixel(x, size.cy * 3 / 4), RGB(200, 0, 0));
  // The outline's right edge x = 100, in the foreground colour.
  EXPECT_EQ(form2->pixel(static_cast<int>(std::lround(100.0 / 102 * size.cx)), size.cy / 2), form2->foreground());
  // The margin beyond the plot stays blank.
  EXPECT_EQ(form2->pixel(size.cx - 2, size.cy - 2), form2->background());

  // Closing only hides it; the next Start brings it back.
  SendMessageW(form2->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(form2->hwnd()));
  EXPECT_FALSE(IsWindowVisible(form2->hwnd()));
  EXPECT_FALSE(form.hasEnded());
  click(form, "Command1");
  EXPECT_EQ(form.form2(), form2);
  EXPECT_TRUE(IsWindowVisible(form2->hwnd()));
}

// A long result whole in the volume and surface boxes, at any DPI (run at 192
// too): the text no wider than the box's formatting rectangle.
TEST(Form1Fonts, ALongResultWholeInTheVolumeAndSurfaceBoxes) {
  Shown shown;
  Form1& form = shown.form;
  for (const char* name : {"Text12", "Text13"}) {
    HWND box = form.control(name);
    const std::wstring text = L"202,290827873583";
    SetWindowTextW(box, text.c_str());
    RECT formatting;
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
    WindowDc dc(box);
    Selected font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    EXPECT_LE(size.cx, formatting.right - formatting.left) << name;
  }
}

// 20000 runs: the run box shows «20000» whole, not «2000(».
TEST(Form2Live, RunBoxShowsFiveDigitsWhole) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", "Л,24.5,18,6.3\n");
  click(form, "Command1");
  HWND box = form.form2()->runBox();
  for (const std::wstring text : {L"20000", L"32767"}) {
    SetWindowTextW(box, text.c_str());
    RECT formatting;
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
    WindowDc dc(box);
    Selected font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    EXPECT_LE(size.cx, formatting.right - formatting.left) << toUtf8(text);
  }
}

// A long path in «Файл данных» shows its end once the box has lost the focus,
// typed or dropped: the first character shown is not the first of the text.
TEST(Form1Keyboard, APathShowsItsEndWithoutTheFocus) {
  Shown shown;
  Form1& form = shown.form;
  HWND text4 = form.control("Text4");
  const std::string path = "C:\\Users\\user\\данные\\экспедиция 2026\\участки\\северный склон\\участок 17.txt";
  SetFocus(text4);
  setText(form, "Text4", path);
  SendMessageW(text4, EM_SETSEL, 0, 0);
  SetFocus(form.control("Text1"));
  form.letEventsRun();
  DWORD start = 0, end = 0;
  SendMessageW(text4, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, static_cast<DWORD>(GetWindowTextLengthW(text4)));
  EXPECT_GT(SendMessageW(text4, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// Ctrl+C in a result box with nothing selected: all results with their
// labels, for a spreadsheet.
TEST(Form1Keyboard, CtrlCInAResultBoxCopiesAllResults) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  click(form, "Command1");
  std::string expected;
  for (const char* name : {"Text10", "Text6", "Text11", "Text7", "Text12", "Text13", "Text9"})
    expected += std::string(findResultBox(name)->caption) + "\t" + textOf(form.control(name)) + "\r\n";
  HWND text6 = form.control("Text6");
  SetFocus(text6);
  SendMessageW(text6, EM_SETSEL, 0, 0);
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageW(text6, WM_KEYDOWN, 'C', 1);
  form.letEventsRun();
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::string copied;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    copied = toUtf8(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  EXPECT_EQ(copied, expected);
}

// ---- On a screen too small for the windows ----

// The work areas of 1366 × 768 and 1024 × 768 at 200 %, less a taskbar, in
// the pixels of this DPI: Form1 (913 wide at 96 DPI) and Form2 (384 high and
// its frame) do not fit at their sizes.
class Form1SmallScreen : public ::testing::TestWithParam<SIZE> {};

TEST_P(Form1SmallScreen, EveryControlAndTitleBarOnIt) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", "Л,24.5,18,6.3\n");
  click(form, "Command1");
  const UINT dpi = GetDpiForWindow(form.hwnd());
  const RECT work{0, 0, MulDiv(GetParam().cx, static_cast<int>(dpi), 96), MulDiv(GetParam().cy, static_cast<int>(dpi), 96)};
  form.fitInto(work);
  form.form2()->fitInto(work);
  auto inside = [&](HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom;
  };
  // The whole window, its title bar at the top of it.
  EXPECT_TRUE(inside(form.hwnd()));
  EXPECT_TRUE(inside(form.form2()->hwnd()));
  for (const ControlOracle& row : Form1Oracle) EXPECT_TRUE(inside(form.control(row.name))) << row.name;
  EXPECT_LT(form.layoutScale(), 1.0);
  // In proportion, and still a working window.
  const RECT start = placeOf(form.control("Command1")), finish = placeOf(form.control("Command2"));
  EXPECT_GT(finish.top, start.bottom);
  shown.dir.write("test.txt", exampleData());
  const Direct direct = runDirect(form, shown.dir);
  click(form, "Command1");
  EXPECT_EQ(resultBoxes(form), direct.results);
}

INSTANTIATE_TEST_SUITE_P(Screens, Form1SmallScreen, ::testing::Values(SIZE{683, 364}, SIZE{512, 364}),
                         [](const auto& info) { return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy); });

// ---- Start through Command1 ----

struct StartRow {
  const char* name;
  std::map<std::string, std::string> texts;  // box name, text typed
  bool check = false;
};

void PrintTo(const StartRow& row, std::ostream* os) { *os << row.name; }

class Form1Start : public ::testing::TestWithParam<StartRow> {};

TEST_P(Form1Start, FillsTheResultBoxesAsStartDoes) {
  const StartRow& row = GetParam();
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  writeData(shown.dir, "участок.txt", "Л,24.5,18,6.3\nС,12.1,9,3.4\n");
  for (const auto& [box, text] : row.texts) setText(form, box.c_str(), text);
  if (row.check) SendMessageW(form.control("Check1"), BM_SETCHECK, BST_CHECKED, 0);
  const Direct expected = runDirect(form, shown.dir);
  ASSERT_EQ(expected.failure, "");

  std::string carbon1WhileRunning;
  bool command1DisabledWhileRunning = true;
  {
    Ticker ticker([&] {
      if (!form.isRunning()) return;
      carbon1WhileRunning = textOf(form.control("Text10"));
      command1DisabledWhileRunning = command1DisabledWhileRunning && !IsWindowEnabled(form.control("Command1"));
      click(form, "Command1");  // ignored while running
    });
    click(form, "Command1");
  }
  EXPECT_FALSE(form.isRunning());
  EXPECT_EQ(resultBoxes(form), expected.results);
  EXPECT_EQ(expected.results.size(), 7u);
  // Model 1's carbon of these files has a fraction: written with the user's
  // separator, the one the test's locale must give (else a point would pass
  // for a Russian user's comma).
  const std::string carbon1 = resultBoxes(form)[ResultBox::Text10];
  EXPECT_NE(carbon1.find(userDecimalSeparator()), std::string::npos);
  if (const char* expectedSeparator = std::getenv("DEADWOOD_EXPECTED_SEPARATOR")) {
    EXPECT_EQ(userDecimalSeparator(), expectedSeparator);
    const char other = std::string(expectedSeparator) == "," ? '.' : ',';
    EXPECT_NE(carbon1.find(expectedSeparator), std::string::npos) << carbon1;
    EXPECT_EQ(carbon1.find(other), std::string::npos) << carbon1;
  }
  EXPECT_TRUE(command1DisabledWhileRunning);
  if (!carbon1WhileRunning.empty()) {
    EXPECT_EQ(carbon1WhileRunning, expected.results.at(ResultBox::Text10));
  }
  EXPECT_EQ(GetFocus(), form.control("Command1"));
  const std::string name = textOf(form.control("Text4"));
  if (row.check) {
    std::ifstream in(shown.dir.path() / toWide("Carbon_" + name), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected.resultsFile);
  }
  EXPECT_FALSE(form.hasEnded());
}

const StartRow StartRows[] = {
    {"Defaults", {}},
    {"ThreeRunsToTheResultsFile", {{"Text5", "3"}, {"Text1", "60"}}, true},
    {"CyrillicFileNameOtherCoefficients",
     {{"Text4", "участок.txt"}, {"Text2", "0,45"}, {"Text3", "0.38"}, {"Text8", "0,47"}, {"Text5", "2"}},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, Form1Start, ::testing::ValuesIn(StartRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A failing Start ----

struct FailureRow {
  const char* name;
  std::map<std::string, std::string> texts;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

class Form1Failure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(Form1Failure, ShowsTheMessageInABoxAndStaysUsable) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  shown.dir.write("bad.txt", "Л,24.5,18,6.3\nС,двенадцать,9,3.4\n");
  for (const auto& [box, text] : GetParam().texts) setText(form, box.c_str(), text);
  const Direct expected = runDirect(form, shown.dir);
  ASSERT_NE(expected.failure, "");

  std::vector<std::pair<std::string, std::string>> boxes;  // title, text
  {
    Ticker ticker([&] {
      if (HWND box = messageBox()) {
        boxes.emplace_back(textOf(box), textOf(GetDlgItem(box, 0xFFFF)));
        SendMessageW(box, WM_COMMAND, IDOK, 0);
      }
    });
    click(form, "Command1");
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Ошибка");
  EXPECT_EQ(boxes[0].second, expected.failure);
  EXPECT_EQ(resultBoxes(form), expected.results);
  EXPECT_FALSE(form.hasEnded());
  EXPECT_TRUE(IsWindowEnabled(form.control("Command1")));
  EXPECT_EQ(GetFocus(), form.control("Command1"));

  // Put right, the next Start runs.
  for (const auto& [box, text] : GetParam().texts) setText(form, box.c_str(), findInputBox(box)->defaultText);
  click(form, "Command1");
  EXPECT_EQ(resultBoxes(form).size(), 7u);
}

const FailureRow FailureRows[] = {
    {"MissingDataFile", {{"Text4", "нет такого.txt"}}},
    {"MalformedRecord", {{"Text4", "bad.txt"}}},
    {"LengthNotANumber", {{"Text1", "сто"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Form1Failure, ::testing::ValuesIn(FailureRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What a Start leaves in the result boxes ----

// A Start refused for its run count, after model 1, on another file than the
// Start before: model 1's carbon of the new file, and nothing of the old one.
TEST(Form1Results, ARefusedStartShowsNoResultOfTheStartBefore) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  shown.dir.write("other.txt", "L,24.5,18,6.3\nЕ,12.0,5,4.5\n");
  click(form, "Command1");
  ASSERT_NE(textOf(form.control("Text6")), "");

  setText(form, "Text4", "other.txt");
  setText(form, "Text5", "0");
  const Direct direct = runDirect(form, shown.dir);
  ASSERT_NE(direct.failure, "");
  int boxes = 0;
  {
    Ticker ticker([&] {
      if (HWND box = messageBox()) {
        ++boxes;
        SendMessageW(box, WM_COMMAND, IDOK, 0);
      }
    });
    click(form, "Command1");
  }
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(resultBoxes(form), direct.results);
  EXPECT_NE(textOf(form.control("Text10")), "");
}

// Latin L and «Б» (берёза) count as conifer: a message after the results.
TEST(Form1Results, CodesCountedAsConiferAreToldOnce) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", "Л,24.5,18,6.3\nL,12.0,5,4.5\nБ,10,5,3\nL,9.8,6,1.7\n");
  const Direct direct = runDirect(form, shown.dir);
  std::vector<std::string> messages;
  std::string text6WhenShown;
  {
    Ticker ticker([&] {
      if (HWND box = messageBox()) {
        messages.push_back(messageOf(box));
        text6WhenShown = textOf(form.control("Text6"));
        SendMessageW(box, WM_COMMAND, IDOK, 0);
      }
    });
    click(form, "Command1");
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Предупреждение: Файл данных " + form.dataDir() + "test.txt:" +
                "\nКод породы \"L\" (записей: 2, первая в строке 2) похож на «Л», но считается хвойным: лиственные — "
                "только код «Л», заглавная кириллическая буква"
                "\nКод породы \"Б\" (записей: 1, первая в строке 3) — обозначение лиственной породы, но считается "
                "хвойным: лиственные — только код «Л»; чтобы считать эти записи лиственными, замените код на «Л»");
  EXPECT_EQ(text6WhenShown, direct.results.at(ResultBox::Text6));
  EXPECT_EQ(resultBoxes(form), direct.results);
}

// ---- The plot view during an estimate ----

// Form2 as PrintWindow takes it, in the event pass at the start of every run
// of a 200-run estimate and between: the outline and the red transect always there.
TEST(Form2Live, NeverBlankDuringAnEstimate) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  setText(form, "Text5", "200");
  int captures = 0;
  std::vector<std::string> blank;
  {
    Ticker ticker([&] {
      win::Form2* form2 = form.form2();
      if (!form.isRunning() || !form2 || !IsWindowVisible(form2->hwnd())) return;
      RECT client;
      GetClientRect(form2->hwnd(), &client);
      WindowDc screen(form2->hwnd());
      MemoryDc dc(CreateCompatibleDC(screen.get()));
      BitmapHandle bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
      Selected selected(dc.get(), bitmap.get());
      PrintWindow(form2->hwnd(), dc.get(), PW_CLIENTONLY);
      ++captures;
      // Most of each line's column in its colour: a piece may cross it here and there.
      auto column = [&](double atX, COLORREF colour) {
        const int x = static_cast<int>(std::lround(atX / 102 * client.right));
        int n = 0;
        for (int y = 0; y < client.bottom; ++y) n += GetPixel(dc.get(), x, y) == colour;
        return n > client.bottom * 3 / 4;
      };
      if (!column(50, RGB(200, 0, 0)) || !column(100, form2->foreground())) blank.push_back(textOf(form2->runBox()));
    });
    click(form, "Command1");
  }
  EXPECT_GE(captures, 200);
  std::string runs;
  for (std::size_t i = 0; i < blank.size() && i < 10; ++i) runs += blank[i] + " ";
  EXPECT_TRUE(blank.empty()) << blank.size() << " of " << captures << " captures blank, in runs " << runs;
}

// Every run asks to show the plot view; closed by the user in the first run's
// event pass, it stays closed for the rest of the estimate.
TEST(Form2Live, ClosedMidRunStaysClosedUntilTheNextStart) {
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  setText(form, "Text5", "50");
  bool closed = false;
  int shownAfterClose = 0;
  {
    Ticker ticker([&] {
      win::Form2* form2 = form.form2();
      if (!form.isRunning() || !form2) return;
      if (!closed) {
        closed = IsWindowVisible(form2->hwnd()) && SendMessageW(form2->hwnd(), WM_CLOSE, 0, 0) == 0;
        return;
      }
      shownAfterClose += IsWindowVisible(form2->hwnd()) ? 1 : 0;
    });
    click(form, "Command1");
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(shownAfterClose, 0);
  EXPECT_FALSE(IsWindowVisible(form.form2()->hwnd()));
  EXPECT_NE(textOf(form.control("Text6")), "");
  click(form, "Command1");
  EXPECT_TRUE(IsWindowVisible(form.form2()->hwnd()));
}

// ---- The keyboard ----

// The Form1 control that has the focus, by name; "<none>" when none has.
std::string focusName(const Form1& form) {
  for (const ControlOracle& row : Form1Oracle)
    if (GetFocus() == form.control(row.name)) return row.name;
  return "<none>";
}

TEST(Form1Keyboard, TabOrderFollowsTheLayout) {
  Shown shown;
  Form1& form = shown.form;
  SetFocus(form.control("Text1"));
  std::vector<std::string> expected(std::begin(TabOracle) + 1, std::end(TabOracle));
  expected.push_back("Text1");
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Through the window's own message handling, as a key press goes.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    form.letEventsRun();
    seen.push_back(focusName(form));
  }
  EXPECT_EQ(seen, expected);

  // Shift+Tab: what the dialog keys ask for the previous control.
  std::vector<std::string> backward;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SetFocus(GetNextDlgTabItem(form.hwnd(), GetFocus(), TRUE));
    backward.push_back(focusName(form));
  }
  std::vector<std::string> reversed(expected.rbegin() + 1, expected.rend());
  reversed.push_back("Text1");
  EXPECT_EQ(backward, reversed);
}

struct FocusRow {
  const char* name;
  const char* focusFirst;
  const char* text4;
};

void PrintTo(const FocusRow& row, std::ostream* os) { *os << row.name; }

class Form1Focus : public ::testing::TestWithParam<FocusRow> {};

TEST_P(Form1Focus, OffFinishWhileRunningThenBackWhereItWas) {
  const FocusRow& row = GetParam();
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  setText(form, "Text4", row.text4);
  setText(form, "Text5", "5");
  SetFocus(form.control(row.focusFirst));
  ASSERT_EQ(focusName(form), row.focusFirst);

  std::vector<std::string> whileRunning;
  int boxes = 0;
  {
    Ticker ticker([&] {
      if (form.isRunning()) whileRunning.push_back(focusName(form));
      if (HWND box = messageBox()) {
        ++boxes;
        SendMessageW(box, WM_COMMAND, IDOK, 0);
      }
    });
    // The button's notification itself: BM_CLICK, like the mouse, would put
    // the focus on it first.
    HWND command1 = form.control("Command1");
    SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(command1), BN_CLICKED),
                 reinterpret_cast<LPARAM>(command1));
  }
  const bool good = std::string(row.text4) == "test.txt";
  EXPECT_EQ(boxes, good ? 0 : 1);
  EXPECT_EQ(textOf(form.control("Text9")).empty(), !good);
  if (good) {
    EXPECT_FALSE(whileRunning.empty());
  }
  for (const std::string& name : whileRunning) EXPECT_NE(name, "Command2");
  EXPECT_EQ(focusName(form), row.focusFirst);
}

const FocusRow FocusRows[] = {
    {"OnStartGood", "Command1", "test.txt"},
    {"OnStartRefused", "Command1", "nothere.txt"},
    {"InABoxGood", "Text5", "test.txt"},
    {"InABoxRefused", "Text5", "nothere.txt"},
    {"OnTheCheckBoxGood", "Check1", "test.txt"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Form1Focus, ::testing::ValuesIn(FocusRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Text5 20000, Enter on Старт, then keys a moment later, through the
// window's own message handling: the estimate goes on; a click on Финиш
// still ends it at once.
struct KeysRow {
  const char* name;
  const char* focusFirst;  // put there mid-run; empty: where Start left it
  std::vector<WPARAM> keys;
};

void PrintTo(const KeysRow& row, std::ostream* os) { *os << row.name; }

class Form1KeysMidRun : public ::testing::TestWithParam<KeysRow> {};

TEST_P(Form1KeysMidRun, EndNothing) {
  const KeysRow& row = GetParam();
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  setText(form, "Text5", "20000");
  SetFocus(form.control("Command1"));

  std::size_t step = 0;
  bool runningAfterKeys = false;
  std::vector<std::string> focusWhileRunning;
  {
    // A step per tick; the runs go on until the last step clicks Финиш.
    Ticker ticker([&] {
      if (!form.isRunning() || step > row.keys.size() + 1) return;  // or Финиш was clicked
      focusWhileRunning.push_back(focusName(form));
      if (step == 0 && *row.focusFirst) SetFocus(form.control(row.focusFirst));
      if (step < row.keys.size()) {
        PostMessageW(GetFocus(), WM_KEYDOWN, row.keys[step], 1);
        PostMessageW(GetFocus(), WM_KEYUP, row.keys[step], 0xC0000001);
      } else if (step == row.keys.size() + 1) {
        runningAfterKeys = !form.hasEnded();
        click(form, "Command2");
      }
      ++step;
    });
    PostMessageW(form.control("Command1"), WM_KEYDOWN, VK_SPACE, 1);
    PostMessageW(form.control("Command1"), WM_KEYUP, VK_SPACE, 0xC0000001);
    for (int i = 0; i < 100 && !form.hasEnded(); ++i) {
      form.letEventsRun();
      Sleep(1);
    }
  }
  std::string seen;
  for (const std::string& name : focusWhileRunning) seen += name + " ";
  EXPECT_TRUE(runningAfterKeys) << "focus while running: " << seen;
  EXPECT_EQ(std::count(focusWhileRunning.begin(), focusWhileRunning.end(), "Command2"), 0) << seen;
  EXPECT_TRUE(form.hasEnded());
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

const KeysRow KeysRows[] = {
    {"EnterAgain", "", {VK_RETURN}},
    {"SpaceAgain", "", {VK_SPACE}},
    {"TabFromTheCheckBoxThenEnter", "Check1", {VK_TAB, VK_RETURN}},
    {"TabFromTheCheckBoxThenSpace", "Check1", {VK_TAB, VK_SPACE}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Form1KeysMidRun, ::testing::ValuesIn(KeysRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A file dropped on the window ----

// What Explorer hands over: a DROPFILES block with the paths, each ended by a
// zero, the list by a second.
HDROP dropOf(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& p : paths) list += p + L'\0';
  list += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

struct DropRow {
  const char* name;
  std::vector<std::string> dropped;  // in the test's folder; "plots" is a folder
  const char* text4;                 // in the test's folder; empty: unchanged
};

void PrintTo(const DropRow& row, std::ostream* os) { *os << row.name; }

class Form1Drop : public ::testing::TestWithParam<DropRow> {};

TEST_P(Form1Drop, PutsTheFirstFileInText4) {
  Shown shown;
  Form1& form = shown.form;
  std::filesystem::create_directory(shown.dir.path() / "plots");
  writeData(shown.dir, "участок 7.txt", exampleData());
  writeData(shown.dir, "b.txt", "Л,24.5,18,6.3\n");
  std::vector<std::wstring> paths;
  for (const std::string& name : GetParam().dropped) paths.push_back((shown.dir.path() / toWide(name)).wstring());
  SendMessageW(form.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(paths)), 0);

  const std::string expected =
      *GetParam().text4 ? toUtf8((shown.dir.path() / toWide(GetParam().text4)).wstring()) : "test.txt";
  EXPECT_EQ(textOf(form.control("Text4")), expected);
  if (!*GetParam().text4) return;
  // Read where it is, by a click on Старт.
  const Direct direct = runDirect(form, shown.dir);
  ASSERT_EQ(direct.failure, "");
  click(form, "Command1");
  EXPECT_EQ(resultBoxes(form), direct.results);
}

const DropRow DropRows[] = {
    {"OneFile", {"участок 7.txt"}, "участок 7.txt"},
    {"FolderPassedOver", {"plots", "b.txt", "участок 7.txt"}, "b.txt"},
    {"OnlyAFolder", {"plots"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Form1Drop, ::testing::ValuesIn(DropRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The data file chosen in the file dialog ----

class Form1ChooseFile : public ::testing::TestWithParam<bool> {};  // the user cancels

// A double click on «Файл данных» asks for the file, starting in the data
// folder; the chosen file goes into Text4 as a dropped one does, and a cancel
// changes nothing.
TEST_P(Form1ChooseFile, DoubleClickOnText4) {
  const bool cancel = GetParam();
  Shown shown;
  Form1& form = shown.form;
  writeData(shown.dir, "участок 7.txt", exampleData());
  const std::string path = toUtf8((shown.dir.path() / toWide("участок 7.txt")).wstring());
  std::vector<std::string> startedIn;
  form.setFileChooser([&](const std::string& folder) -> std::optional<std::string> {
    startedIn.push_back(folder);
    if (cancel) return std::nullopt;
    return path;
  });
  SendMessageW(form.control("Text1"), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_TRUE(startedIn.empty()) << "a double click on another box opened the dialog";
  SendMessageW(form.control("Text4"), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));

  EXPECT_EQ(startedIn, std::vector<std::string>{shown.dir.dir()});
  EXPECT_EQ(textOf(form.control("Text4")), cancel ? "test.txt" : path);
  if (cancel) return;
  const Direct direct = runDirect(form, shown.dir);
  ASSERT_EQ(direct.failure, "");
  click(form, "Command1");
  EXPECT_EQ(resultBoxes(form), direct.results);
}

INSTANTIATE_TEST_SUITE_P(By, Form1ChooseFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Cancelled" : "Chosen"; });

// ---- Финиш in the middle of a run ----

class Form1FinishMidRun : public ::testing::TestWithParam<bool> {};

TEST_P(Form1FinishMidRun, EndsAtOnceKeepingWholeLines) {
  const bool byCloseControl = GetParam();
  Shown shown;
  Form1& form = shown.form;
  shown.dir.write("test.txt", exampleData());
  setText(form, "Text5", "1000");
  SendMessageW(form.control("Check1"), BM_SETCHECK, BST_CHECKED, 0);
  const auto resultsPath = shown.dir.path() / "Carbon_test.txt";

  {
    // Ends the program once two runs are in the results file.
    bool sent = false;
    Ticker ticker([&] {
      if (sent || !form.isRunning() || lineCount(shown.dir.read("Carbon_test.txt")) < 3) return;
      sent = true;
      if (byCloseControl)
        SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
      else
        click(form, "Command2");
    });
    click(form, "Command1");
  }
  EXPECT_TRUE(form.hasEnded());
  EXPECT_FALSE(form.isRunning());
  EXPECT_FALSE(IsWindowVisible(form.hwnd()));
  EXPECT_FALSE(IsWindowVisible(form.form2()->hwnd()));
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

  // Closed (it can be removed) and holding whole lines, the first runs of the estimate.
  const std::string written = shown.dir.read("Carbon_test.txt");
  std::filesystem::remove(resultsPath);
  const int runs = lineCount(written) - 1;
  EXPECT_GE(runs, 2);
  EXPECT_LT(runs, 1000);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");

  const Direct direct = runDirect(form, shown.dir);
  EXPECT_EQ(direct.resultsFile.substr(0, written.size()), written);
}

INSTANTIATE_TEST_SUITE_P(By, Form1FinishMidRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CloseControl" : "Command2"; });
