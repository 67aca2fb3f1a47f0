#include "deadwood/ui/PlotPicture.h"

#include <QPainter>
#include <QPen>

namespace deadwood::ui {

PlotPicture::PlotPicture(QSize pixels, QColor background, QColor foreground, Drawing drawing)
    : image_(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32),
      background_(background),
      foreground_(foreground),
      list_(*this, pixels.width(), pixels.height(), drawing) {
  image_.fill(background_);
}

void PlotPicture::resize(QSize pixels) {
  pixels = pixels.expandedTo(QSize(1, 1));
  if (pixels == image_.size()) return;
  if (base_.isNull() || list_.restartPending()) {
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.fill(background_);
  } else {
    image_ = base_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  list_.renderAllAgain();
  render();
}

void PlotPicture::clear() { list_.clear(); }

void PlotPicture::fold() {
  render();
  base_ = image_;
}

const QImage& PlotPicture::image() {
  render();
  return image_;
}

void PlotPicture::render() {
  if (!list_.pending()) return;
  if (list_.restartPending()) {
    base_ = QImage();
    image_.fill(background_);
  }
  const auto& ops = list_.ops();
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const double w = image_.width(), h = image_.height();
  auto colourOf = [&](const frontend::PlotOp& op) {
    if (op.inForeground()) return foreground_.rgb();
    const Rgb c = op.rgb();
    return qRgb(c.red, c.green, c.blue);
  };
  QRgb current = colourOf(ops[list_.rendered()]);
  painter.setPen(QPen(QColor::fromRgb(current), 0));  // cosmetic: one pixel wide
  painter.setBrush(Qt::NoBrush);
  // One call per batch, in the order drawn: opaque, aliased, one-pixel
  // strokes give the pixels of one call per operation.
  auto flush = [&] {
    if (!lineBatch_.empty()) painter.drawLines(lineBatch_.data(), static_cast<int>(lineBatch_.size()));
    if (!boxBatch_.empty()) painter.drawRects(boxBatch_.data(), static_cast<int>(boxBatch_.size()));
    lineBatch_.clear();
    boxBatch_.clear();
  };
  for (std::size_t i = list_.rendered(); i < ops.size(); ++i) {
    const frontend::PlotOp& op = ops[i];
    const frontend::PixelEnds ends = frontend::toPixels(op, w, h);
    if (!ends.finite()) continue;
    const QPointF p(ends.x1, ends.y1), q(ends.x2, ends.y2);
    const QRgb colour = colourOf(op);
    if (colour != current) {
      flush();
      current = colour;
      painter.setPen(QPen(QColor::fromRgb(current), 0));
    }
    if (op.box) {
      if (!lineBatch_.empty()) flush();
      boxBatch_.push_back(QRectF(p, q).normalized());
    } else {
      if (!boxBatch_.empty()) flush();
      lineBatch_.push_back(QLineF(p, q));
    }
  }
  flush();
  list_.markRendered();
}

}  // namespace deadwood::ui
