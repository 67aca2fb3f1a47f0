#pragma once
// Window geometry is laid out in twips, 1440 to the inch; the window's DPI
// says how many pixels an inch is (96 at 100 %, 144 at 150 %).

#include <windows.h>

namespace deadwood::win {

inline int twipsToPixels(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }

inline RECT twipsRect(int left, int top, int width, int height, UINT dpi) {
  const int x = twipsToPixels(left, dpi), y = twipsToPixels(top, dpi);
  return RECT{x, y, x + twipsToPixels(width, dpi), y + twipsToPixels(height, dpi)};
}

}  // namespace deadwood::win
