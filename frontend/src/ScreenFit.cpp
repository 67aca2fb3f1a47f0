#include "deadwood/frontend/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace deadwood::frontend {
namespace {

// The start of a span of `length` moved least to lie in [low, high); a span
// longer than the range starts at `low`.
int placeSpan(int start, int length, int low, int high) {
  if (start + length > high) start = high - length;
  return std::max(start, low);
}

// A thousandth: every control's place and size is rounded to pixels on its
// own, and a window of a few thousand pixels must still fit.
constexpr double Step = 1000;

}  // namespace

ScreenRect placeInside(const ScreenRect& frame, const ScreenRect& available) {
  return {placeSpan(frame.left, frame.width, available.left, available.left + available.width),
          placeSpan(frame.top, frame.height, available.top, available.top + available.height), frame.width,
          frame.height};
}

double fittingScale(int clientWidth, int clientHeight, int frameWidth, int frameHeight, int availableWidth,
                    int availableHeight) {
  double scale = 1;
  if (clientWidth > 0 && clientWidth + frameWidth > availableWidth)
    scale = std::min(scale, double(availableWidth - frameWidth) / clientWidth);
  if (clientHeight > 0 && clientHeight + frameHeight > availableHeight)
    scale = std::min(scale, double(availableHeight - frameHeight) / clientHeight);
  if (scale >= 1) return 1;
  // Rounded down, and never to nothing: a window at least a tenth of its size.
  return std::max(std::floor(scale * Step - 1) / Step, 0.1);
}

}  // namespace deadwood::frontend
