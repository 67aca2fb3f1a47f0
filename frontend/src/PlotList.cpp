#include "deadwood/frontend/PlotList.h"

#include <algorithm>
#include <cmath>

namespace deadwood::frontend {
namespace {

// How far back a repeat is looked for: the outline and transect come back
// after one piece's tick and line.
constexpr std::size_t RepeatWindow = 8;

std::uint32_t packed(const Rgb& c) {
  return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
         static_cast<std::uint32_t>(c.blue);
}

}  // namespace

bool PixelEnds::finite() const {
  return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

PixelEnds toPixels(const PlotOp& op, double width, double height) {
  return {double(op.x1) / op.scaleWidth * width, double(op.y1) / op.scaleHeight * height,
          double(op.x2) / op.scaleWidth * width, double(op.y2) / op.scaleHeight * height};
}

PlotList::PlotList(PlotSurface& surface, float scaleWidth, float scaleHeight, Drawing drawing)
    : surface_(surface), drawing_(drawing), scaleWidth_(scaleWidth), scaleHeight_(scaleHeight) {}

void PlotList::setScale(float width, float height) {
  scaleWidth_ = width;
  scaleHeight_ = height;
}

void PlotList::clear() { clearPending_ = true; }

void PlotList::drawBox(float x1, float y1, float x2, float y2) {
  add({x1, y1, x2, y2, scaleWidth_, scaleHeight_, PlotOp::Foreground, true});
}

void PlotList::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  add({x1, y1, x2, y2, scaleWidth_, scaleHeight_, colour ? packed(*colour) : PlotOp::Foreground, false});
}

void PlotList::add(const PlotOp& op) {
  if (clearPending_) {
    clearPending_ = false;
    ops_.clear();
    rendered_ = 0;
    restart_ = true;
  }
  if (ops_.size() >= keptLimit_) {
    surface_.fold();
    ops_.clear();
    rendered_ = 0;
  }
  if (drawing_ == Drawing::EveryOperation) {
    ops_.push_back(op);
    return;
  }
  const std::size_t from = ops_.size() > RepeatWindow ? ops_.size() - RepeatWindow : 0;
  const auto earlier = std::find(ops_.begin() + static_cast<std::ptrdiff_t>(from), ops_.end(), op);
  if (earlier != ops_.end()) {
    // Already in the picture is fine too: the repeat paints over all of it.
    if (static_cast<std::size_t>(earlier - ops_.begin()) < rendered_) --rendered_;
    ops_.erase(earlier);
  }
  ops_.push_back(op);
}

}  // namespace deadwood::frontend
