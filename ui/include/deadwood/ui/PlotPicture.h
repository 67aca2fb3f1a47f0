#pragma once
// The plot view's picture on Qt: an image of its own, rendered from the
// shared drawing list (deadwood/frontend/PlotList.h says what it keeps and
// why) when the picture is looked at, consecutive operations of a kind and
// colour in one call of the painter.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSize>
#include <cstddef>
#include <optional>
#include <vector>

#include "deadwood/Window.h"
#include "deadwood/frontend/PlotList.h"

namespace deadwood::ui {

class PlotPicture : private frontend::PlotSurface {
 public:
  using Drawing = frontend::PlotList::Drawing;

  PlotPicture(QSize pixels, QColor background, QColor foreground, Drawing drawing = Drawing::DropRepeats);

  // w units across and h down, origin top-left; applies to later operations.
  void setScale(float width, float height) { list_.setScale(width, height); }
  float scaleWidth() const { return list_.scaleWidth(); }
  float scaleHeight() const { return list_.scaleHeight(); }

  // The picture is drawn again at the new size from the operations kept.
  void resize(QSize pixels);
  QSize size() const { return image_.size(); }

  void clear();
  void drawBox(float x1, float y1, float x2, float y2) { list_.drawBox(x1, y1, x2, y2); }
  // No colour: the foreground colour.
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
    list_.drawLine(x1, y1, x2, y2, colour);
  }
  void drawLine(float x1, float y1, float x2, float y2, QColor colour) {
    list_.drawLine(x1, y1, x2, y2, Rgb{colour.red(), colour.green(), colour.blue()});
  }
  QColor foreground() const { return foreground_; }
  QColor background() const { return background_; }

  // Operations that are not in the image yet.
  bool pending() const { return list_.pending(); }
  // The current picture, every operation so far in it.
  const QImage& image();
  // The picture as last rendered, without what is pending.
  const QImage& renderedImage() const { return image_; }

  // Operations kept since the last clear or fold, for tests.
  std::size_t keptOperations() const { return list_.keptOperations(); }
  void setKeptLimit(std::size_t limit) { list_.setKeptLimit(limit); }

 private:
  void fold() override;
  void render();

  QImage image_;
  QImage base_;  // what was folded, when anything was; else the background
  QColor background_, foreground_;
  frontend::PlotList list_;
  // What render() hands the painter in one call, kept between renders.
  std::vector<QLineF> lineBatch_;
  std::vector<QRectF> boxBatch_;
};

}  // namespace deadwood::ui
