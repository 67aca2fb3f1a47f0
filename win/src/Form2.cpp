#include "deadwood/win/Form2.h"

#include <algorithm>
#include <cmath>

#include "deadwood/WideText.h"
#include "deadwood/win/Twips.h"

namespace deadwood::win {
namespace {

constexpr wchar_t ClassName[] = L"DeadwoodForm2";
// About the display's refresh rate: a run may draw thousands of pieces a
// second, the screen need not show each one.
constexpr UINT FrameMilliseconds = 16;
constexpr UINT_PTR FrameTimer = 1;
// How far back a repeat is looked for: the outline and transect come back
// after one piece's tick and line.
constexpr std::size_t RepeatWindow = 8;
constexpr std::size_t KeptLimit = std::size_t{1} << 20;
// GDI takes 27-bit coordinates; a piece far outside is clamped on its way.
constexpr double Far = 1 << 26;

int toPixel(double fraction, LONG extent) {
  return static_cast<int>(std::lround(std::clamp(fraction * extent, -Far, Far)));
}

}  // namespace

Form2::Form2(HFONT font) : background_(GetSysColor(COLOR_BTNFACE)), foreground_(GetSysColor(COLOR_WINDOWTEXT)) {
  registerWindowClass<Form2>(ClassName, nullptr, nullptr);  // the picture covers the client area
  constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  CreateWindowExW(0, ClassName, L"Form2", style, CW_USEDEFAULT, CW_USEDEFAULT, 400, 400, nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  runBox_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"Text1", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10,
                            hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  setFont(font);

  const UINT dpi = GetDpiForWindow(hwnd_);
  RECT client = twipsRect(3060, 4995, 5850, 5760, dpi);
  RECT outer = client;
  AdjustWindowRectExForDpi(&outer, style, FALSE, 0, dpi);
  SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  placeRunBox();

  WindowDc screen(hwnd_);
  dc_.reset(CreateCompatibleDC(screen.get()));
  resizePicture();
  scaleWidth_ = 5850;
  scaleHeight_ = 5760;
}

Form2::~Form2() {
  if (dc_ && firstBitmap_) SelectObject(dc_.get(), firstBitmap_);
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Form2::setFont(HFONT font) { SendMessageW(runBox_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void Form2::placeRunBox() {
  const RECT r = twipsRect(120, 120, 495, 375, GetDpiForWindow(hwnd_));
  SetWindowPos(runBox_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Form2::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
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

  const RECT all{0, 0, size.cx, size.cy};
  if (base_) {
    MemoryDc baseDc(CreateCompatibleDC(dc_.get()));
    Selected selected(baseDc.get(), base_.get());
    SetStretchBltMode(dc_.get(), COLORONCOLOR);
    StretchBlt(dc_.get(), 0, 0, size.cx, size.cy, baseDc.get(), 0, 0, baseSize_.cx, baseSize_.cy, SRCCOPY);
  } else {
    SetBkColor(dc_.get(), background_);
    ExtTextOutW(dc_.get(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  }
  rendered_ = 0;
  renderPending();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void Form2::setPlotScale(float width, float height) {
  scaleWidth_ = width;
  scaleHeight_ = height;
}

void Form2::clearPlot() {
  ops_.clear();
  rendered_ = 0;
  base_.reset();
  const RECT all{0, 0, size_.cx, size_.cy};
  SetBkColor(dc_.get(), background_);
  ExtTextOutW(dc_.get(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  changed();
}

void Form2::setRunText(const std::string& text) { SetWindowTextW(runBox_, toWide(text).c_str()); }

void Form2::showPlot() {
  if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

void Form2::drawBox(float x1, float y1, float x2, float y2) {
  add({true, double(x1) / scaleWidth_, double(y1) / scaleHeight_, double(x2) / scaleWidth_,
       double(y2) / scaleHeight_, foreground_});
}

void Form2::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  add({false, double(x1) / scaleWidth_, double(y1) / scaleHeight_, double(x2) / scaleWidth_,
       double(y2) / scaleHeight_,
       colour ? RGB(colour->red, colour->green, colour->blue) : foreground_});
}

void Form2::add(const Op& op) {
  if (ops_.size() >= KeptLimit) {
    // Too many to keep: what is drawn so far is kept as a picture instead.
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
    ops_.clear();
    rendered_ = 0;
  }
  const std::size_t from = ops_.size() > RepeatWindow ? ops_.size() - RepeatWindow : 0;
  const auto earlier = std::find(ops_.begin() + static_cast<std::ptrdiff_t>(from), ops_.end(), op);
  if (earlier != ops_.end()) {
    // Already in the bitmap is fine too: the repeat paints over all of it.
    if (static_cast<std::size_t>(earlier - ops_.begin()) < rendered_) --rendered_;
    ops_.erase(earlier);
  }
  ops_.push_back(op);
  changed();
}

void Form2::renderPending() {
  for (; rendered_ < ops_.size(); ++rendered_) render(ops_[rendered_]);
}

void Form2::render(const Op& op) {
  if (!std::isfinite(op.x1) || !std::isfinite(op.y1) || !std::isfinite(op.x2) || !std::isfinite(op.y2)) return;
  const int x1 = toPixel(op.x1, size_.cx), y1 = toPixel(op.y1, size_.cy);
  const int x2 = toPixel(op.x2, size_.cx), y2 = toPixel(op.y2, size_.cy);
  if (!pen_ || penColour_ != op.colour) {
    pen_.reset(CreatePen(PS_SOLID, 0, op.colour));  // width 0: one pixel at any scale
    penColour_ = op.colour;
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
