#include "deadwood/ui/PlotPicture.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace deadwood::ui {
namespace {

// How far back a repeat is looked for: the outline and transect come back
// after one piece's tick and line.
constexpr std::size_t RepeatWindow = 8;

}  // namespace

PlotPicture::PlotPicture(QSize pixels, QColor background, QColor foreground, Drawing drawing)
    : image_(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32),
      background_(background),
      foreground_(foreground),
      drawing_(drawing),
      scaleWidth_(pixels.width()),
      scaleHeight_(pixels.height()) {
  image_.fill(background_);
}

void PlotPicture::setScale(float width, float height) {
  scaleWidth_ = width;
  scaleHeight_ = height;
}

void PlotPicture::resize(QSize pixels) {
  pixels = pixels.expandedTo(QSize(1, 1));
  if (pixels == image_.size()) return;
  if (base_.isNull()) {
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.fill(background_);
  } else {
    image_ = base_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  rendered_ = 0;
  render(0);
}

void PlotPicture::clear() {
  ops_.clear();
  base_ = QImage();
  rendered_ = 0;
  image_.fill(background_);
}

void PlotPicture::drawBox(float x1, float y1, float x2, float y2) {
  add({x1, y1, x2, y2, scaleWidth_, scaleHeight_, foreground_.rgb(), true});
}

void PlotPicture::drawLine(float x1, float y1, float x2, float y2, QColor colour) {
  add({x1, y1, x2, y2, scaleWidth_, scaleHeight_, colour.rgb(), false});
}

void PlotPicture::add(const Op& op) {
  if (ops_.size() >= keptLimit_) {
    render(rendered_);
    base_ = image_;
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
    // Already in the image is fine too: the repeat paints over all of it.
    const auto index = static_cast<std::size_t>(earlier - ops_.begin());
    if (index < rendered_) --rendered_;
    ops_.erase(earlier);
  }
  ops_.push_back(op);
}

const QImage& PlotPicture::image() {
  if (pending()) render(rendered_);
  return image_;
}

void PlotPicture::render(std::size_t from) {
  if (from >= ops_.size()) return;
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const double w = image_.width(), h = image_.height();
  QRgb current = ops_[from].colour;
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
  for (std::size_t i = from; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    const QPointF p(double(op.x1) / op.scaleWidth * w, double(op.y1) / op.scaleHeight * h);
    const QPointF q(double(op.x2) / op.scaleWidth * w, double(op.y2) / op.scaleHeight * h);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(q.x()) || !std::isfinite(q.y())) continue;
    if (op.colour != current) {
      flush();
      current = op.colour;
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
  rendered_ = ops_.size();
}

}  // namespace deadwood::ui
