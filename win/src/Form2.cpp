#include "deadwood/win/Form2.h"

#include <algorithm>
#include <cmath>

#include "deadwood/frontend/WideText.h"
#include "deadwood/frontend/Layout.h"
#include "deadwood/win/Twips.h"

namespace deadwood::win {
namespace {

constexpr wchar_t ClassName[] = L"DeadwoodForm2";
// About the display's refresh rate: a run may draw thousands of pieces a
// second, the screen need not show each one.
constexpr UINT FrameMilliseconds = 16;
constexpr UINT_PTR FrameTimer = 1;
constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
using layout::Form2RunBox;
using layout::Form2Window;
// GDI takes 27-bit coordinates; a piece far outside is clamped on its way.
constexpr double Far = 1 << 26;

int toPixel(double pixels) { return static_cast<int>(std::lround(std::clamp(pixels, -Far, Far))); }

}  // namespace

// Until a Start sets its scale, the plot is measured in twips.
Form2::Form2(HFONT font)
    : background_(GetSysColor(COLOR_BTNFACE)),
      foreground_(GetSysColor(COLOR_WINDOWTEXT)),
      list_(*this, Form2Window.width, Form2Window.height) {
  registerWindowClass<Form2>(ClassName, nullptr, nullptr);  // the picture covers the client area
  CreateWindowExW(0, ClassName, toWide(Form2Window.caption).c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT, 400, 400,
                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
  runBox_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", toWide(Form2RunBox.caption).c_str(),
                            WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, hwnd_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  setFont(font);

  const UINT dpi = GetDpiForWindow(hwnd_);
  RECT client = twipsRect(Form2Window.left, Form2Window.top, Form2Window.width, Form2Window.height, dpi);
  RECT outer = client;
  AdjustWindowRectExForDpi(&outer, Style, FALSE, 0, dpi);
  SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  placeRunBox();

  WindowDc screen(hwnd_);
  dc_.reset(CreateCompatibleDC(screen.get()));
  resizePicture();
  fitInto(workAreaOf(hwnd_));
}

void Form2::fitInto(const RECT& work) {
  const UINT dpi = GetDpiForWindow(hwnd_);
  const RECT client = twipsRect(0, 0, Form2Window.width, Form2Window.height, dpi);
  RECT outer = client;
  AdjustWindowRectExForDpi(&outer, Style, FALSE, 0, dpi);
  const double scale = frontend::fittingScale(client.right, client.bottom, outer.right - outer.left - client.right,
                                              outer.bottom - outer.top - client.bottom, work.right - work.left,
                                              work.bottom - work.top);
  if (scale < scale_) {
    scale_ = scale;
    RECT placed = twipsRect(Form2Window.left, Form2Window.top, Form2Window.width, Form2Window.height, dpi, scale);
    AdjustWindowRectExForDpi(&placed, Style, FALSE, 0, dpi);
    SetWindowPos(hwnd_, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    placeRunBox();
    if (controlFont_) setFont(controlFont_);
  }
  keepInside(hwnd_, work);
}

Form2::~Form2() {
  if (dc_ && firstBitmap_) SelectObject(dc_.get(), firstBitmap_);
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

// Form1's font, smaller where the largest run count would not show whole in
// the run box.
void Form2::setFont(HFONT font) {
  controlFont_ = font;
  LOGFONTW lf{};
  GetObjectW(font, sizeof(lf), &lf);
  if (lf.lfHeight > 0) lf.lfHeight = -lf.lfHeight;
  const UINT dpi = GetDpiForWindow(hwnd_);
  const RECT r = twipsRect(Form2RunBox.left, Form2RunBox.top, Form2RunBox.width, Form2RunBox.height, dpi, scale_);
  const std::wstring widest = toWide(layout::WidestRunText);
  const LONG smallest = -MulDiv(5, static_cast<int>(dpi), 72);
  WindowDc dc(runBox_);
  FontHandle fitted;
  for (;; ++lf.lfHeight) {
    FontHandle candidate(CreateFontIndirectW(&lf));
    SendMessageW(runBox_, WM_SETFONT, reinterpret_cast<WPARAM>(candidate.get()), FALSE);
    fitted = std::move(candidate);
    const DWORD margins = static_cast<DWORD>(SendMessageW(runBox_, EM_GETMARGINS, 0, 0));
    const LONG inside = r.right - r.left - 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi) - LOWORD(margins) -
                        HIWORD(margins) - 1;  // the caret
    Selected selected(dc.get(), fitted.get());
    SIZE text{};
    GetTextExtentPoint32W(dc.get(), widest.c_str(), static_cast<int>(widest.size()), &text);
    if (text.cx <= inside || lf.lfHeight >= smallest) break;
  }
  runBoxFont_ = std::move(fitted);
  SendMessageW(runBox_, WM_SETFONT, reinterpret_cast<WPARAM>(runBoxFont_.get()), TRUE);
}

void Form2::placeRunBox() {
  const RECT r = twipsRect(Form2RunBox.left, Form2RunBox.top, Form2RunBox.width, Form2RunBox.height,
                           GetDpiForWindow(hwnd_), scale_);
  SetWindowPos(runBox_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Form2::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
      print(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SIZE:
      resizePicture();
      return 0;
    case WM_TIMER:
      KillTimer(hwnd_, FrameTimer);
      framePending_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_DPICHANGED:
      dpiChanged(*reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      // Only hidden: the next show plot brings it back with its scale and picture.
      ShowWindow(hwnd_, SW_HIDE);
      if (onClose_) onClose_();
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Form2::dpiChanged(const RECT& suggested) {
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  placeRunBox();
}

void Form2::paint() {
  renderPending();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
         dc_.get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  EndPaint(hwnd_, &ps);
}

// What a paint would show now, into another DC (PrintWindow, a screenshot).
void Form2::print(HDC dc) {
  renderPending();
  BitBlt(dc, 0, 0, size_.cx, size_.cy, dc_.get(), 0, 0, SRCCOPY);
}

void Form2::resizePicture() {
  if (!dc_) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  const SIZE size{std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
  if (bitmap_ && size.cx == size_.cx && size.cy == size_.cy) return;

  WindowDc screen(hwnd_);
  BitmapHandle bitmap(CreateCompatibleBitmap(screen.get(), size.cx, size.cy));
  HGDIOBJ previous = SelectObject(dc_.get(), bitmap.get());
  if (!firstBitmap_) firstBitmap_ = previous;
  bitmap_ = std::move(bitmap);
  size_ = size;

  if (base_ && !list_.restartPending()) {
    MemoryDc baseDc(CreateCompatibleDC(dc_.get()));
    Selected selected(baseDc.get(), base_.get());
    SetStretchBltMode(dc_.get(), COLORONCOLOR);
    StretchBlt(dc_.get(), 0, 0, size.cx, size.cy, baseDc.get(), 0, 0, baseSize_.cx, baseSize_.cy, SRCCOPY);
  } else {
    fillBackground();
  }
  list_.renderAllAgain();
  renderPending();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void Form2::setPlotScale(float width, float height) { list_.setScale(width, height); }

void Form2::clearPlot() {
  list_.clear();
  changed();
}

void Form2::setRunText(const std::string& text) { SetWindowTextW(runBox_, toWide(text).c_str()); }

void Form2::showPlot() {
  if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

void Form2::drawBox(float x1, float y1, float x2, float y2) {
  list_.drawBox(x1, y1, x2, y2);
  changed();
}

void Form2::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  list_.drawLine(x1, y1, x2, y2, colour);
  changed();
}

// The list is full: what is drawn so far is kept as a picture instead.
void Form2::fold() {
  renderPending();
  WindowDc screen(hwnd_);
  BitmapHandle base(CreateCompatibleBitmap(screen.get(), size_.cx, size_.cy));
  MemoryDc baseDc(CreateCompatibleDC(dc_.get()));
  {
    Selected selected(baseDc.get(), base.get());
    BitBlt(baseDc.get(), 0, 0, size_.cx, size_.cy, dc_.get(), 0, 0, SRCCOPY);
  }
  base_ = std::move(base);
  baseSize_ = size_;
}

void Form2::fillBackground() {
  const RECT all{0, 0, size_.cx, size_.cy};
  SetBkColor(dc_.get(), background_);
  ExtTextOutW(dc_.get(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
}

void Form2::renderPending() {
  if (list_.restartPending()) {
    base_.reset();
    fillBackground();
  }
  const auto& ops = list_.ops();
  for (std::size_t i = list_.rendered(); i < ops.size(); ++i) render(ops[i]);
  list_.markRendered();
}

void Form2::render(const frontend::PlotOp& op) {
  const frontend::PixelEnds ends = frontend::toPixels(op, size_.cx, size_.cy);
  if (!ends.finite()) return;
  const int x1 = toPixel(ends.x1), y1 = toPixel(ends.y1);
  const int x2 = toPixel(ends.x2), y2 = toPixel(ends.y2);
  const COLORREF colour = op.inForeground() ? foreground_ : RGB(op.rgb().red, op.rgb().green, op.rgb().blue);
  if (!pen_ || penColour_ != colour) {
    pen_.reset(CreatePen(PS_SOLID, 0, colour));  // width 0: one pixel at any scale
    penColour_ = colour;
  }
  Selected selected(dc_.get(), pen_.get());
  if (op.box) {
    const POINT corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    Polyline(dc_.get(), corners, 5);
  } else {
    MoveToEx(dc_.get(), x1, y1, nullptr);
    LineTo(dc_.get(), x2, y2);
  }
}

void Form2::changed() {
  if (framePending_) return;
  framePending_ = SetTimer(hwnd_, FrameTimer, FrameMilliseconds, nullptr) != 0;
  if (!framePending_) InvalidateRect(hwnd_, nullptr, FALSE);
}

COLORREF Form2::pixel(int x, int y) {
  renderPending();
  return GetPixel(dc_.get(), x, y);
}

}  // namespace deadwood::win
