#pragma once
// The plot view's drawing list, which every toolkit's Form2 renders: the
// drawing operations since the last clear, so the picture can be shown again
// after the window is uncovered and drawn anew at another size.
//
// Lines and boxes are opaque and aliased, so each operation's pixels depend on
// the operation alone, and an operation repeated later leaves no trace of its
// earlier copy: every pixel of the earlier copy is painted again, in the same
// colour, after everything drawn between them. The run loop redraws the plot
// outline and transect before every piece; dropping their earlier copies
// gives exactly the picture of drawing every operation, at a fraction of the
// cost.
//
// A clear takes effect at the next operation: until the new run has drawn
// something the picture is the last run's, so a window painted at a run's
// start (its forced event pass comes right after the clear) shows that,
// never an empty plot.
//
// A run of millions of pieces would keep too much: past a limit the surface
// is asked to fold what it has drawn into a base picture of its own (which a
// resize can only scale), and the list starts again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "deadwood/Window.h"

namespace deadwood::frontend {

// 32 bytes: the coordinates as the estimate gave them and the scale they were
// given in, so a later scale change leaves the picture as it was drawn; their
// fractions of the picture are formed when it is rendered (see toPixels).
struct PlotOp {
  static constexpr std::uint32_t Foreground = 0xFF000000;

  float x1, y1, x2, y2;
  float scaleWidth, scaleHeight;
  std::uint32_t colour;  // 0xRRGGBB, or Foreground
  bool box;

  bool inForeground() const { return colour == Foreground; }
  Rgb rgb() const {
    return {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>(colour & 0xFF)};
  }
  friend bool operator==(const PlotOp&, const PlotOp&) = default;
};

// An operation's ends in the pixels of a picture `width` × `height` pixels,
// the fractions of the scale formed in double precision.
struct PixelEnds {
  double x1, y1, x2, y2;
  // A degenerate scale or a piece far outside gives no line to draw.
  bool finite() const;
};
PixelEnds toPixels(const PlotOp& op, double width, double height);

// What renders the list: asked to fold, it renders what is pending and keeps
// its picture so far as the base that later operations are drawn over.
class PlotSurface {
 public:
  virtual void fold() = 0;

 protected:
  ~PlotSurface() = default;
};

class PlotList {
 public:
  // EveryOperation drops nothing: every operation is drawn, in order (for
  // comparison).
  enum class Drawing { DropRepeats, EveryOperation };

  PlotList(PlotSurface& surface, float scaleWidth, float scaleHeight, Drawing drawing = Drawing::DropRepeats);

  // w units across and h down, origin top-left; applies to later operations.
  void setScale(float width, float height);
  float scaleWidth() const { return scaleWidth_; }
  float scaleHeight() const { return scaleHeight_; }

  void clear();
  void drawBox(float x1, float y1, float x2, float y2);
  // No colour: the foreground colour.
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour);

  // The picture is to be started again, on the background and without a
  // base, before the pending operations are drawn: a clear has taken effect.
  bool restartPending() const { return restart_; }
  // The operations kept, those from rendered() on not yet in the surface's picture.
  const std::vector<PlotOp>& ops() const { return ops_; }
  std::size_t rendered() const { return rendered_; }
  bool pending() const { return rendered_ < ops_.size(); }
  void markRendered() {
    rendered_ = ops_.size();
    restart_ = false;
  }
  // The picture was started again (a new size): every kept operation is pending.
  void renderAllAgain() { rendered_ = 0; }

  std::size_t keptOperations() const { return ops_.size(); }
  void setKeptLimit(std::size_t limit) { keptLimit_ = limit; }

 private:
  void add(const PlotOp& op);

  PlotSurface& surface_;
  Drawing drawing_;
  float scaleWidth_, scaleHeight_;
  std::size_t keptLimit_ = std::size_t{1} << 20;
  std::vector<PlotOp> ops_;
  std::size_t rendered_ = 0;  // ops_[0, rendered_) are in the surface's picture
  bool clearPending_ = false;  // cleared, and nothing drawn since
  bool restart_ = false;
};

}  // namespace deadwood::frontend
