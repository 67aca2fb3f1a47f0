#include "deadwood/ui/Form2.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPainter>

#include "ShowText.h"
#include "deadwood/frontend/Layout.h"
#include "deadwood/ui/ScreenPlacement.h"
#include "deadwood/ui/Twips.h"

namespace deadwood::ui {
namespace {

// About the display's refresh rate: the run may draw thousands of pieces a
// second, the screen need not show each one.
constexpr int FrameMilliseconds = 16;


using layout::Form2RunBox;
using layout::Form2Window;

}  // namespace

Form2::Form2(PlotPicture::Drawing drawing)
    : runBox_(new QLineEdit(QString::fromUtf8(Form2RunBox.caption), this)),
      picture_(QSize(1, 1), palette().color(QPalette::Window), palette().color(QPalette::WindowText), drawing) {
  setObjectName(QString::fromLatin1(Form2Window.caption));
  setWindowTitle(QString::fromUtf8(Form2Window.caption));
  runBox_->setObjectName(QString::fromLatin1(Form2RunBox.name));
  runBox_->setGeometry(
      twipsRect(*this, Form2RunBox.left, Form2RunBox.top, Form2RunBox.width, Form2RunBox.height));

  // The image stands for the whole client area; nothing else paints under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // It comes up during a Start: the keyboard stays with Form1.
  setAttribute(Qt::WA_ShowWithoutActivating);
  placeAtTwips(*this, Form2Window.left, Form2Window.top, Form2Window.width, Form2Window.height);
  fitRunBoxFont();
  picture_.resize(devicePixels());
  // Until a Start sets its scale, the plot is measured in twips.
  picture_.setScale(Form2Window.width, Form2Window.height);

  frame_.setSingleShot(true);
  frame_.setInterval(FrameMilliseconds);
  connect(&frame_, &QTimer::timeout, this, [this] { update(); });
}

QSize Form2::devicePixels() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

void Form2::changed() {
  if (!frame_.isActive()) frame_.start();
}

void Form2::setPlotScale(float width, float height) { picture_.setScale(width, height); }

void Form2::clearPlot() {
  picture_.clear();
  changed();
}

void Form2::setRunText(const QString& text) { showText(*runBox_, text); }

void Form2::showPlot() {
  if (!isVisible()) show();
}

void Form2::drawBox(float x1, float y1, float x2, float y2) {
  picture_.drawBox(x1, y1, x2, y2);
  changed();
}

void Form2::drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour) {
  picture_.drawLine(x1, y1, x2, y2, colour);
  changed();
}

void Form2::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitRunBoxFont();
}

// The window's font, smaller where the largest run count would not show
// whole in the run box.
void Form2::fitRunBoxFont() {
  QFont font = this->font();
  QStyleOptionFrame option;
  option.initFrom(runBox_);
  option.lineWidth = runBox_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, runBox_);
  const QRect contents = runBox_->style()->subElementRect(QStyle::SE_LineEditContents, &option, runBox_);
  const int inside = contents.width() - 2 * 2 - 1;  // QLineEdit's margins and its cursor
  const QString widest = QString::fromLatin1(layout::WidestRunText);
  for (double size = font.pointSizeF(); size > 4; size -= 0.25) {
    font.setPointSizeF(size);
    if (QFontMetrics(font, runBox_).horizontalAdvance(widest) <= inside) break;
  }
  runBox_->setFont(font);
}

void Form2::fitScreen() {
  const double scale = fittingScale(*this, twipsRect(*this, 0, 0, Form2Window.width, Form2Window.height).size());
  if (scale < scale_) {
    scale_ = scale;
    resize(twipsRect(*this, 0, 0, Form2Window.width, Form2Window.height, scale).size());
    runBox_->setGeometry(
        twipsRect(*this, Form2RunBox.left, Form2RunBox.top, Form2RunBox.width, Form2RunBox.height, scale));
    fitRunBoxFont();
  }
  keepOnScreen(*this);
}

void Form2::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The run box changes at every run's start and has the area beneath it
  // painted, which it then covers: no need to render the drawing for that.
  // The drawing is rendered at most once a frame.
  const bool underRunBoxOnly = runBox_->geometry().contains(event->region().boundingRect());
  const QImage& image = underRunBoxOnly ? picture_.renderedImage() : picture_.image();
  painter.drawImage(QRectF(rect()), image, QRectF(image.rect()));
}

void Form2::resizeEvent(QResizeEvent* event) {
  picture_.resize(devicePixels());
  QWidget::resizeEvent(event);
}

void Form2::closeEvent(QCloseEvent* event) {
  // Only hidden: the next show plot brings it back with its scale and picture.
  event->ignore();
  hide();
  emit closedByUser();
}

void Form2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;  // shown again, it comes back where the user left it
  placed_ = true;
  fitScreen();
  // A window manager may tell the frame's size only once the window is up.
  QTimer::singleShot(0, this, [this] { fitScreen(); });
}

}  // namespace deadwood::ui
