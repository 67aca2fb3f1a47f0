#pragma once
// Window geometry is laid out in twips: 1440 to the inch at the screen's
// logical resolution, so 15 twips to the pixel at 96 DPI.

#include <QPaintDevice>
#include <QRect>
#include <QtMath>

namespace deadwood::ui {

// `scale` below 1 lays a window out smaller, on a screen too small for it.
inline int twipsToPixels(int twips, int dpi, double scale = 1) { return qRound(twips * dpi * scale / 1440.0); }

inline QRect twipsRect(const QPaintDevice& device, int left, int top, int width, int height, double scale = 1) {
  const int dx = device.logicalDpiX(), dy = device.logicalDpiY();
  return QRect(twipsToPixels(left, dx, scale), twipsToPixels(top, dy, scale), twipsToPixels(width, dx, scale),
               twipsToPixels(height, dy, scale));
}

}  // namespace deadwood::ui
