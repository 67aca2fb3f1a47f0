#pragma once
// The plot view's picture: an image of its own plus the drawing operations
// since the last clear, so the picture can be shown again after the window is
// uncovered and drawn anew at another size.
//
// Lines and boxes are opaque and aliased, so each operation's pixels depend on
// the operation alone, and an operation repeated later leaves no trace of its
// earlier copy: every pixel of the earlier copy is painted again, in the same
// colour, after everything drawn between them. The run loop redraws the plot
// outline and transect before every piece; dropping their earlier copies
// gives exactly the picture of drawing every operation, at a fraction of the
// cost. Operations are rendered into the image when the picture is looked at,
// consecutive ones of a kind and colour in one call of the painter.
//
// A run of millions of pieces would keep too much: past a limit the kept
// operations are folded into a base image, which a resize can only scale.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSize>
#include <cstddef>
#include <vector>

namespace deadwood::ui {

class PlotPicture {
 public:
  // EveryOperation drops nothing: every operation is drawn, in order (for
  // comparison).
  enum class Drawing { DropRepeats, EveryOperation };

  PlotPicture(QSize pixels, QColor background, QColor foreground, Drawing drawing = Drawing::DropRepeats);

  // w units across and h down, origin top-left; applies to later operations.
  void setScale(float width, float height);
  float scaleWidth() const { return scaleWidth_; }
  float scaleHeight() const { return scaleHeight_; }

  // The picture is drawn again at the new size from the operations kept.
  void resize(QSize pixels);
  QSize size() const { return image_.size(); }

  void clear();
  void drawBox(float x1, float y1, float x2, float y2);
  void drawLine(float x1, float y1, float x2, float y2, QColor colour);
  QColor foreground() const { return foreground_; }
  QColor background() const { return background_; }

  // Operations that are not in the image yet.
  bool pending() const { return rendered_ < ops_.size(); }
  // The current picture, every operation so far in it.
  const QImage& image();

  // Operations kept since the last clear or fold, for tests.
  std::size_t keptOperations() const { return ops_.size(); }
  void setKeptLimit(std::size_t limit) { keptLimit_ = limit; }

 private:
  // 32 bytes: the coordinates as the estimate gave them and the scale they
  // were given in, so a later scale change leaves the picture as it was drawn;
  // their fractions of the picture are formed when it is rendered.
  struct Op {
    float x1, y1, x2, y2;
    float scaleWidth, scaleHeight;
    QRgb colour;
    bool box;
    friend bool operator==(const Op&, const Op&) = default;
  };

  void add(const Op& op);
  void render(std::size_t from);

  QImage image_;
  QImage base_;  // what was folded, when anything was; else the background
  std::size_t keptLimit_ = std::size_t{1} << 20;
  QColor background_, foreground_;
  Drawing drawing_;
  float scaleWidth_, scaleHeight_;
  std::vector<Op> ops_;
  std::size_t rendered_ = 0;  // ops_[0, rendered_) are in the image
  // What render() hands the painter in one call, kept between renders.
  std::vector<QLineF> lineBatch_;
  std::vector<QRectF> boxBatch_;
};

}  // namespace deadwood::ui
