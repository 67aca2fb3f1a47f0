#pragma once
// Window geometry is laid out in twips, 1440 to the inch; the window's DPI
// says how many pixels an inch is (96 at 100 %, 144 at 150 %).

#include <windows.h>

#include <cmath>

#include "deadwood/frontend/ScreenFit.h"

namespace deadwood::win {

// `scale` below 1 lays a window out smaller, on a screen too small for it.
inline int twipsToPixels(int twips, UINT dpi, double scale = 1) {
  if (scale == 1) return MulDiv(twips, static_cast<int>(dpi), 1440);
  return static_cast<int>(std::lround(twips * static_cast<double>(dpi) * scale / 1440));
}

inline RECT twipsRect(int left, int top, int width, int height, UINT dpi, double scale = 1) {
  const int x = twipsToPixels(left, dpi, scale), y = twipsToPixels(top, dpi, scale);
  return RECT{x, y, x + twipsToPixels(width, dpi, scale), y + twipsToPixels(height, dpi, scale)};
}

// Moves a window the least that puts it inside `work`; one larger than the
// area to its top-left corner, the title bar on the screen.
inline void keepInside(HWND window, const RECT& work) {
  RECT r;
  GetWindowRect(window, &r);
  const frontend::ScreenRect placed = frontend::placeInside(
      {r.left, r.top, r.right - r.left, r.bottom - r.top},
      {work.left, work.top, work.right - work.left, work.bottom - work.top});
  if (placed.left != r.left || placed.top != r.top)
    SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The work area (the screen less the taskbar) of the monitor the window is on.
inline RECT workAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

}  // namespace deadwood::win
