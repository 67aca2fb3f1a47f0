#include "deadwood/win/Form1.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>


#include "deadwood/Boxes.h"
#include "deadwood/frontend/WideText.h"
#include "deadwood/frontend/DecimalSeparator.h"
#include "deadwood/frontend/Layout.h"
#include "deadwood/frontend/ResultsTable.h"
#include "deadwood/frontend/ScreenFit.h"
#include "deadwood/deadwood.h"
#include "deadwood/win/Form2.h"
#include "deadwood/win/Twips.h"

namespace deadwood::win {
namespace {

constexpr wchar_t ClassName[] = L"DeadwoodForm1";
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// A file dropped from Explorer anywhere on the window names the data file.
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
// Control ids start above IDOK and IDCANCEL, which the dialog keys send.
constexpr int FirstId = 100;

using layout::Control;
using layout::controlIndex;
using layout::Kind;
constexpr auto& Controls = layout::Form1Controls;
constexpr int Command1 = controlIndex("Command1"), Command2 = controlIndex("Command2"),
              Check1 = controlIndex("Check1");

// The control's place in Form1's client area, in pixels.
RECT placeOf(const Control& c, UINT dpi, double scale) {
  const layout::Twips t = layout::placeInForm1(c);
  return twipsRect(t.left, t.top, t.width, t.height, dpi, scale);
}

// The widest text a volume or surface box gets: 15 significant digits, three
// before the separator (deadwood/NumberFormat.h).
constexpr wchar_t WidestResult[] = L"888,888888888888";

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Whether a caption, wrapped at word boundaries as a label wraps it, fits a box.
bool fits(HDC dc, const std::wstring& caption, LONG width, LONG height) {
  RECT needed{0, 0, width, 0};
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
  return needed.right <= width && needed.bottom <= height;
}

// A path shows its end, the file's name, not its folders.
void showEnd(HWND box) {
  const int length = GetWindowTextLengthW(box);
  SendMessageW(box, EM_SETSEL, length, length);
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

// A key that presses the focused button: Space (on its release), Enter (the
// dialog keys send it on).
bool isPressingKey(const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      return message.wParam == VK_SPACE || message.wParam == VK_RETURN;  // also the characters ' ', '\r'
  }
  return false;
}

}  // namespace

Form1::Form1() {
  INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  registerWindowClass<Form1>(ClassName, LoadIconW(nullptr, IDI_APPLICATION), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  CreateWindowExW(ExStyle, ClassName, toWide(layout::Form1Window.caption).c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT, 800, 200, nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  createControls();

  const UINT dpi = GetDpiForWindow(hwnd_);
  place(dpi);
  makeFonts(dpi);
  layOut(dpi);
  fitInto(workAreaOf(hwnd_));
}

void Form1::place(UINT dpi) {
  using layout::Form1Window;
  RECT outer = twipsRect(Form1Window.left, Form1Window.top, Form1Window.width, Form1Window.height, dpi, scale_);
  AdjustWindowRectExForDpi(&outer, Style, FALSE, ExStyle, dpi);
  SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::fitInto(const RECT& work) {
  using layout::Form1Window;
  const UINT dpi = GetDpiForWindow(hwnd_);
  const RECT client = twipsRect(0, 0, Form1Window.width, Form1Window.height, dpi);
  RECT outer = client;
  AdjustWindowRectExForDpi(&outer, Style, FALSE, ExStyle, dpi);
  const double scale = frontend::fittingScale(client.right, client.bottom, outer.right - outer.left - client.right,
                                              outer.bottom - outer.top - client.bottom, work.right - work.left,
                                              work.bottom - work.top);
  if (scale < scale_) {
    scale_ = scale;
    place(dpi);
    makeFonts(dpi);
    layOut(dpi);
  }
  keepInside(hwnd_, work);
}

Form1::~Form1() {
  form2_.reset();
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Form1::createControls() {
  for (std::size_t i = 0; i < std::size(Controls); ++i) {
    const Control& c = Controls[i];
    const wchar_t* windowClass = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE, exStyle = 0;
    switch (c.kind) {
      case Kind::Frame:
        style |= BS_GROUPBOX;
        break;
      case Kind::Label:
        windowClass = L"STATIC";
        style |= SS_LEFT | SS_NOPREFIX;  // SS_LEFT wraps at word boundaries
        break;
      case Kind::Text:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case Kind::Check:
        style |= WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE;
        break;
      case Kind::Button:
        style |= WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
        break;
    }
    if (i == 0) style |= WS_GROUP;
    HWND window = CreateWindowExW(exStyle, windowClass, toWide(layout::captionOf(c)).c_str(), style, 0, 0, 10, 10, hwnd_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstId + static_cast<int>(i))),
                                  GetModuleHandleW(nullptr), nullptr);
    controls_.push_back(window);
  }
  SetWindowSubclass(control(layout::PathBox), pathBoxProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
  // Tab and Shift+Tab go by the z-order, and so does whatever names a box by
  // the label before it (a screen reader): the controls in the layout's tab
  // order, each box after its label, each frame before its first control.
  std::vector<HWND> order;
  int framesPlaced = 0;
  for (const char* name : layout::TabOrder) {
    const Control& c = Controls[controlIndex(name)];
    if (c.frame > framesPlaced) {
      order.push_back(control(c.frame == 1 ? "Frame1" : "Frame2"));
      framesPlaced = c.frame;
    }
    if (c.kind == Kind::Text)
      if (HWND label = control("Label" + std::string(name + 4))) order.push_back(label);
    order.push_back(control(name));
  }
  HWND after = HWND_TOP;
  for (HWND window : order) {
    SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = window;
  }
}

void Form1::makeFonts(UINT dpi) {
  using layout::FrameCaptionFont;
  LOGFONTW frame{};
  frame.lfHeight = -MulDiv(FrameCaptionFont.hundredthsOfPoint, static_cast<int>(dpi), 7200);
  if (scale_ < 1) frame.lfHeight = static_cast<LONG>(std::lround(frame.lfHeight * scale_));
  frame.lfWeight = FW_NORMAL;
  frame.lfUnderline = FrameCaptionFont.underline;
  frame.lfCharSet = FrameCaptionFont.cyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
  frame.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(frame.lfFaceName, toWide(FrameCaptionFont.family).c_str(), LF_FACESIZE);
  frameFont_.reset(CreateFontIndirectW(&frame));

  // The system's dialog font, made smaller until every label's caption fits.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfUnderline = FALSE;
  font.lfItalic = FALSE;
  font.lfWeight = FW_NORMAL;
  if (font.lfHeight > 0) font.lfHeight = -font.lfHeight;
  const LONG smallest = -MulDiv(5, static_cast<int>(dpi), 72);
  const int checkGlyph = GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + MulDiv(4, static_cast<int>(dpi), 96);

  WindowDc screen(hwnd_);
  FontHandle candidate;
  for (;; ++font.lfHeight) {
    candidate.reset(CreateFontIndirectW(&font));
    Selected selected(screen.get(), candidate.get());
    bool all = true;
    for (const Control& c : Controls) {
      if (c.kind != Kind::Label && c.kind != Kind::Check) continue;
      const RECT r = placeOf(c, dpi, scale_);
      const LONG width = r.right - r.left - (c.kind == Kind::Check ? checkGlyph : 0);
      all = all && fits(screen.get(), toWide(layout::captionOf(c)), width, r.bottom - r.top);
    }
    // A long result whole in the volume and surface boxes, inside their
    // borders and the box's own margins for this font.
    for (const char* name : {"Text12", "Text13"}) {
      HWND box = control(name);
      SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(candidate.get()), FALSE);
      const DWORD margins = static_cast<DWORD>(SendMessageW(box, EM_GETMARGINS, 0, 0));
      const RECT r = placeOf(Controls[controlIndex(name)], dpi, scale_);
      const LONG inside = r.right - r.left - 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi) - LOWORD(margins) -
                          HIWORD(margins) - 1;  // the caret
      SIZE text{};
      GetTextExtentPoint32W(screen.get(), WidestResult, static_cast<int>(std::size(WidestResult)) - 1, &text);
      all = all && text.cx <= inside;
    }
    if (all || font.lfHeight >= smallest) break;  // the smallest tried when none fits
  }
  controlFont_ = std::move(candidate);
  if (form2_) form2_->setFont(controlFont_.get());
}

void Form1::layOut(UINT dpi) {
  for (std::size_t i = 0; i < std::size(Controls); ++i) {
    const RECT r = placeOf(Controls[i], dpi, scale_);
    SetWindowPos(controls_[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT font = Controls[i].kind == Kind::Frame ? frameFont_.get() : controlFont_.get();
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

void Form1::dpiChanged(UINT dpi, const RECT& suggested) {
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  makeFonts(dpi);
  layOut(dpi);
}

HWND Form1::control(std::string_view name) const {
  const int i = controlIndex(name);
  return i < 0 ? nullptr : controls_[static_cast<std::size_t>(i)];
}

void Form1::show(int how) {
  ShowWindow(hwnd_, how);
  UpdateWindow(hwnd_);
  SetFocus(controls_[Command1]);
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) command(LOWORD(wParam) - FirstId);
      if (HIWORD(wParam) == EN_KILLFOCUS && LOWORD(wParam) - FirstId == controlIndex(layout::PathBox))
        showEnd(control(layout::PathBox));
      return 0;
    case WM_CLOSE:
      controller_.finish();
      return 0;
    case WM_DPICHANGED:
      dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DROPFILES:
      dropped(reinterpret_cast<HDROP>(wParam));
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// The first file among those dropped (folders are passed over) goes into
// «Файл данных» as its full path: the estimate reads it where it is. A window
// that takes WM_DROPFILES is a copy target to Explorer (DROPEFFECT_COPY), so
// the user's file is never moved.
void Form1::dropped(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    takeDataFile(path);
    break;
  }
  DragFinish(drop);
}

void Form1::takeDataFile(const std::wstring& path) {
  SetWindowTextW(control(entry(InputBox::Text4).name), path.c_str());
  showEnd(control(entry(InputBox::Text4).name));
}

// A double click on «Файл данных» opens the file dialog in place of
// selecting a word of the path.
LRESULT CALLBACK Form1::pathBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR form) {
  switch (message) {
    case WM_LBUTTONDBLCLK: {
      auto* self = reinterpret_cast<Form1*>(form);
      frontend::chooseDataFile(self->chooseFile_, self->controller_.dataDir(),
                               [self](const std::string& path) { self->takeDataFile(toWide(path)); });
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, pathBoxProcedure, 0);
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

std::optional<std::string> Form1::fileDialog(const std::string& folder) {
  // Each filter as its name and its patterns (separated by ';'), each ended
  // by a zero, the list by a second.
  std::wstring filters;
  for (const frontend::FileFilter& f : frontend::DataFileFilters) {
    std::wstring patterns = toWide(f.patterns);
    for (wchar_t& c : patterns)
      if (c == L' ') c = L';';
    filters += toWide(f.name) + L'\0' + patterns + L'\0';
  }
  filters += L'\0';
  const std::wstring start = toWide(folder), title = toWide(frontend::DataFileDialogTitle);
  std::wstring path(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = hwnd_;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrInitialDir = start.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  path.resize(std::wcslen(path.c_str()));
  return toUtf8(path);
}

void Form1::command(int index) {
  if (index == Command1)
    controller_.start();
  else if (index == Command2)
    controller_.finish();
}

// The one place a message is handled: Tab and the arrow keys move between
// Form1's controls as in a dialog.
void Form1::dispatch(MSG& message) {
  if (message.hwnd == controls_[Command2] && isPressingKey(message) && !controller_.acceptsKeyOnFinish()) return;
  if (message.message == WM_KEYDOWN && message.wParam == 'C' && GetKeyState(VK_CONTROL) < 0 &&
      isResultBoxWithoutSelection(message.hwnd)) {
    copyResults();
    return;
  }
  if (IsDialogMessageW(hwnd_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int Form1::run() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
  return static_cast<int>(message.wParam);
}

void Form1::letEventsRun() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Someone else ends the program: end the estimate too, and leave the
      // quit for the message loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      controller_.finish();
      break;
    }
    dispatch(message);
  }
  controller_.eventsRan();
}

std::string Form1::readInput(InputBox box) { return toUtf8(windowText(control(entry(box).name))); }

bool Form1::readCheck() { return SendMessageW(controls_[Check1], BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Form1::setResult(ResultBox box, const std::string& text) {
  SetWindowTextW(control(entry(box).name), toWide(text).c_str());
}

Form2& Form1::plot() {
  if (!form2_) {
    form2_ = std::make_unique<Form2>(controlFont_.get());
    form2_->setOnClose([this] { controller_.plotClosed(); });
  }
  return *form2_;
}

void Form1::setPlotScale(float width, float height) { plot().setPlotScale(width, height); }
void Form1::clearPlot() { plot().clearPlot(); }
void Form1::setRunText(const std::string& text) { plot().setRunText(text); }
void Form1::showPlot() {
  Form2& view = plot();
  if (controller_.mayShowPlot()) view.showPlot();
}
void Form1::drawBox(float x1, float y1, float x2, float y2) { plot().drawBox(x1, y1, x2, y2); }
void Form1::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  plot().drawLine(x1, y1, x2, y2, colour);
}

std::string Form1::focusedControl() {
  const HWND focused = GetFocus();
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i] == focused) return Controls[i].name;
  return {};
}

void Form1::focusControl(std::string_view name) {
  if (HWND window = control(name)) SetFocus(window);
}

void Form1::enableStart(bool enabled) { EnableWindow(controls_[Command1], enabled); }

void Form1::letFinishTakeFocus(bool yes) {
  const HWND finish = controls_[Command2];
  const LONG_PTR style = GetWindowLongPtrW(finish, GWL_STYLE);
  SetWindowLongPtrW(finish, GWL_STYLE, yes ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
}

void Form1::activate() {
  // Only from the plot view or a closed message box, never from another program.
  const HWND active = GetActiveWindow();
  if (!active || (form2_ && active == form2_->hwnd())) SetActiveWindow(hwnd_);
}

void Form1::showFailure(const std::string& title, const std::string& message) {
  MessageBoxW(hwnd_, toWide(message).c_str(), toWide(title).c_str(), MB_OK | MB_ICONERROR);
}

void Form1::showWarning(const std::string& title, const std::string& message) {
  MessageBoxW(hwnd_, toWide(message).c_str(), toWide(title).c_str(), MB_OK | MB_ICONWARNING);
}

std::string Form1::decimalSeparator() { return frontend::windowsDecimalSeparator(); }

bool Form1::isResultBoxWithoutSelection(HWND window) const {
  const std::string name = [&]() -> std::string {
    for (std::size_t i = 0; i < controls_.size(); ++i)
      if (controls_[i] == window) return Controls[i].name;
    return {};
  }();
  if (name.empty() || !findResultBox(name)) return false;
  DWORD start = 0, end = 0;
  SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start == end;
}

void Form1::copyResults() {
  const std::wstring table = toWide(frontend::resultsTable(
      [this](ResultBox box) { return toUtf8(windowText(control(entry(box).name))); }, "\r\n"));
  if (!OpenClipboard(hwnd_)) return;
  EmptyClipboard();
  const std::size_t bytes = (table.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), table.c_str(), bytes);
    GlobalUnlock(memory);
    // The clipboard owns it once it is taken.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

void Form1::endProgram() {
  if (ended_) return;
  ended_ = true;
  if (form2_) ShowWindow(form2_->hwnd(), SW_HIDE);
  ShowWindow(hwnd_, SW_HIDE);
  PostQuitMessage(0);
}

}  // namespace deadwood::win
