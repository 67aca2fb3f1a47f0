#pragma once
// Window geometry is laid out in twips: 1440 to the inch at the screen's
// logical resolution, so 15 twips to the pixel at 96 DPI.

#include <QPaintDevice>
#include <QRect>
#include <QtMath>

namespace deadwood::ui {

inline int twipsToPixels(int twips, int dpi) { return qRound(twips * dpi / 1440.0); }

inline QRect twipsRect(const QPaintDevice& device, int left, int top, int width, int height) {
  const int dx = device.logicalDpiX(), dy = device.logicalDpiY();
  return QRect(twipsToPixels(left, dx), twipsToPixels(top, dy), twipsToPixels(width, dx), twipsToPixels(height, dy));
}

}  // namespace deadwood::ui
