#pragma once
// What every edge rule draws of a piece in the plot view: the plot and its
// transect before it, then the piece with a tick at end 1.

#include "deadwood/detail/Constants.h"
#include "deadwood/detail/SinCos.h"
#include "deadwood/Window.h"

namespace deadwood {

inline void drawPlotAndTransect(Window& window, float Lf, double half) {
  window.drawBox(0, 0, Lf, Lf);
  window.drawLine(static_cast<float>(half), 0, static_cast<float>(half), Lf, TransectColour);
}

// The tick, a stroke of D1m at right angles to the direction theta, from (x1, y1).
inline void drawTick(Window& window, double x1, double y1, double D1m, double theta) {
  const SinCos tick = sinCos(theta - Pi / 2);
  window.drawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x1 + D1m * tick.cos),
                  static_cast<float>(y1 + D1m * tick.sin), std::nullopt);
}

inline void drawSegment(Window& window, double x1, double y1, double x2, double y2) {
  window.drawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                  std::nullopt);
}

}  // namespace deadwood
