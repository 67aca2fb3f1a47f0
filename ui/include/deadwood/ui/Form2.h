#pragma once
// The plot view: the square plot, the transect and the pieces of the current
// run, and the run number in its run box Text1 above the drawing.

#include <QTimer>
#include <QWidget>
#include <optional>

#include "deadwood/Window.h"
#include "deadwood/ui/PlotPicture.h"

class QLineEdit;

namespace deadwood::ui {

class Form2 : public QWidget {
  Q_OBJECT

 public:
  explicit Form2(PlotPicture::Drawing drawing = PlotPicture::Drawing::DropRepeats);

  void setPlotScale(float width, float height);
  void clearPlot();
  void setRunText(const QString& text);
  void showPlot();
  void drawBox(float x1, float y1, float x2, float y2);
  void drawLine(float x1, float y1, float x2, float y2, std::optional<Rgb> colour);

  // The drawing as it stands, in device pixels, without the run box.
  const QImage& picture() { return picture_.image(); }
  const PlotPicture& plotPicture() const { return picture_; }

 signals:
  // The user closed the window (it is only hidden).
  void closedByUser();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QSize devicePixels() const;
  void changed();
  // Made smaller if the window cannot fit its screen, and moved inside it.
  void fitScreen();
  void fitRunBoxFont();

  QLineEdit* runBox_;
  PlotPicture picture_;
  QTimer frame_;
  bool placed_ = false;  // moved inside the screen at its first show
  double scale_ = 1;     // below 1 on a screen too small for the window
};

}  // namespace deadwood::ui
