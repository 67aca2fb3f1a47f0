// The plot view's picture: what a run leaves in it, that dropping the repeated
// outline and transect changes no pixel, the user scale, and Form2's window.

#include <QElapsedTimer>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <fstream>

#include "UiTestSupport.h"
#include "deadwood/ui/Form2.h"
#include "deadwood/ui/PlotPicture.h"

using namespace deadwood;
using namespace deadwood::testing;
using deadwood::ui::Form1;
using deadwood::ui::Form2;
using deadwood::ui::PlotPicture;

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(200, 0, 0);

QColor background() { return QApplication::palette().color(QPalette::Window); }

std::string exampleData() {
  std::ifstream in(DEADWOOD_EXAMPLE_FILE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The calls a Start of the example makes, drawing included.
std::vector<Call> recordedRun(const std::string& transect, const std::string& runs, std::uint32_t seed) {
  TempDir dir;
  dir.write("test.txt", exampleData());
  RecordingWindow window;
  window.inputs[InputBox::Text1] = transect;
  window.inputs[InputBox::Text5] = runs;
  EstimateState state;
  Start(state, window, StartSettings{dir.dir(), ",", seed});
  return std::move(window.calls);
}

// Plays the drawing calls into a picture; at every events call `frame` may
// look at it, as a repaint would.
template <typename Frame>
void replay(const std::vector<Call>& calls, PlotPicture& picture, Frame frame) {
  for (const Call& c : calls) {
    if (c.op == "scale") picture.setScale(c.x1, c.y1);
    else if (c.op == "clear") picture.clear();
    else if (c.op == "box") picture.drawBox(c.x1, c.y1, c.x2, c.y2);
    else if (c.op == "line")
      picture.drawLine(c.x1, c.y1, c.x2, c.y2,
                       c.colour ? QColor(c.colour->red, c.colour->green, c.colour->blue) : picture.foreground());
    else if (c.op == "events") frame();
  }
}

int countInRow(const QImage& image, int y, int x0, int x1, QRgb colour) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += image.pixel(x, y) == colour;
  return n;
}

int countInColumn(const QImage& image, int x, int y0, int y1, QRgb colour) {
  int n = 0;
  for (int y = y0; y < y1; ++y) n += image.pixel(x, y) == colour;
  return n;
}

// The row (or column) near `at` that holds most of a colour over a range.
int bestRow(const QImage& image, double at, int x1, QRgb colour) {
  int best = -1, most = -1;
  for (int y = int(at) - 1; y <= int(at) + 1; ++y)
    if (y >= 0 && y < image.height() && countInRow(image, y, 0, x1, colour) > most)
      best = y, most = countInRow(image, y, 0, x1, colour);
  return best;
}
int bestColumn(const QImage& image, double at, int y1, QRgb colour) {
  int best = -1, most = -1;
  for (int x = int(at) - 1; x <= int(at) + 1; ++x)
    if (x >= 0 && x < image.width() && countInColumn(image, x, 0, y1, colour) > most)
      best = x, most = countInColumn(image, x, 0, y1, colour);
  return best;
}

}  // namespace

class PlotViewTest : public QObject {
  Q_OBJECT

 private slots:
  void pictureAfterRun_data();
  void pictureAfterRun();
  void droppedRepeatsGiveTheSamePixels_data();
  void droppedRepeatsGiveTheSamePixels();
  void batchesGiveThePixelsOfOneCallPerOperation_data();
  void batchesGiveThePixelsOfOneCallPerOperation();
  void resizeDrawsThePictureAgain();
  void scaleMapsXAndYSeparately();
  void repaintsDuringRunNotPerPiece();
  void runBoxLiesAboveTheDrawing();
  void clearKeepsRunTextAndCloseOnlyHides();
  void neverBlankDuringAnEstimate();
  void closedMidRunStaysClosedUntilTheNextStart();
  void runBoxShowsFiveDigitsWhole();
};

void PlotViewTest::pictureAfterRun_data() {
  QTest::addColumn<int>("previousL");
  QTest::addColumn<int>("L");
  QTest::newRow("L 100") << 0 << 100;
  QTest::newRow("L 40 after L 100") << 100 << 40;
  QTest::newRow("L 150 after L 7") << 7 << 150;
}

void PlotViewTest::pictureAfterRun() {
  QFETCH(int, previousL);
  QFETCH(int, L);
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", exampleData());
  form.setDataDir(dir.dir());
  form.setSeed(77);
  auto* command1 = form.findChild<QPushButton*>("Command1");
  if (previousL) {
    box(form, "Text1")->setText(QString::number(previousL));
    command1->click();
  }
  box(form, "Text1")->setText(QString::number(L));
  command1->click();
  QVERIFY(form.form2()->isVisible());

  const QImage image = form.form2()->picture();
  QCOMPARE(image.size(), QSize(390, 384));
  const double s = L + 2;
  const double xL = L / s * image.width(), yL = L / s * image.height(), xT = (L / 2.0) / s * image.width();

  // Nothing but the background, the black foreground and the red transect.
  int red = 0, black = 0, redColumn = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (p == Red) {
        ++red;
        if (redColumn < 0) redColumn = x;
        QCOMPARE(x, redColumn);  // one column: the previous Start's transect is gone
      } else if (p == Black) {
        ++black;
      } else {
        QCOMPARE(QColor(p), background());
      }
    }
  // The transect x = L/2 from top to bottom of the plot, under the last piece only.
  QVERIFY2(std::abs(redColumn + 0.5 - xT) <= 1, qPrintable(QString("column %1, x %2").arg(redColumn).arg(xT)));
  QVERIFY(red >= int(yL) - 5 && red <= int(yL) + 2);

  // The outline from (0, 0) to (L, L).
  const int right = bestColumn(image, xL, int(yL), Black), bottom = bestRow(image, yL, int(xL), Black);
  QVERIFY(countInRow(image, 0, 0, int(xL), Black) >= int(xL) - 5);
  QVERIFY(countInRow(image, bottom, 0, int(xL), Black) >= int(xL) - 5);
  QVERIFY(countInColumn(image, 0, 0, int(yL), Black) >= int(yL) - 5);
  QVERIFY(countInColumn(image, right, 0, int(yL), Black) >= int(yL) - 5);

  // Pieces in black inside the plot, clear of the outline and the transect.
  int inside = 0;
  for (int y = 3; y < bottom - 2; ++y)
    for (int x = 3; x < right - 2; ++x)
      if (std::abs(x - redColumn) > 2) inside += image.pixel(x, y) == Black;
  QVERIFY2(inside > 500, qPrintable(QString::number(inside)));
}

void PlotViewTest::droppedRepeatsGiveTheSamePixels_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("transect");
  QTest::addColumn<int>("every");  // frames: one look at the picture every so many pieces
  QTest::addColumn<int>("keptLimit");  // 0: as the window keeps them
  QTest::newRow("window size, L 100") << QSize(390, 384) << "100" << 61 << 0;
  QTest::newRow("tall, L 30") << QSize(250, 600) << "30" << 7 << 0;
  QTest::newRow("one look per piece, L 200") << QSize(600, 500) << "200" << 1 << 0;
  QTest::newRow("large, L 1000") << QSize(1100, 900) << "1000" << 97 << 0;
  QTest::newRow("folded every 50 operations") << QSize(390, 384) << "100" << 13 << 50;
}

void PlotViewTest::droppedRepeatsGiveTheSamePixels() {
  QFETCH(QSize, size);
  QFETCH(QString, transect);
  QFETCH(int, every);
  QFETCH(int, keptLimit);
  const auto calls = recordedRun(transect.toStdString(), "2", 99);
  PlotPicture dropping(size, background(), Qt::black, PlotPicture::Drawing::DropRepeats);
  PlotPicture everyOp(size, background(), Qt::black, PlotPicture::Drawing::EveryOperation);
  if (keptLimit) dropping.setKeptLimit(keptLimit);

  // Plays both side by side, comparing whenever a frame is shown.
  std::size_t at = 0, pieces = 0, frames = 0;
  auto playTo = [&](PlotPicture& p, std::size_t from, std::size_t to) {
    std::vector<Call> part(calls.begin() + from, calls.begin() + to);
    replay(part, p, [] {});
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].op != "events" || ++pieces % every) continue;
    playTo(dropping, at, i);
    playTo(everyOp, at, i);
    at = i;
    ++frames;
    if (dropping.image() != everyOp.image()) QFAIL(qPrintable(QString("differs at piece %1").arg(pieces)));
  }
  playTo(dropping, at, calls.size());
  playTo(everyOp, at, calls.size());
  QVERIFY(frames > 10);
  QCOMPARE(dropping.image(), everyOp.image());
  // It did drop: about two operations kept per piece of the last run.
  if (!keptLimit) QVERIFY(dropping.keptOperations() * 3 < everyOp.keptOperations() * 2);
  if (keptLimit) QVERIFY(dropping.keptOperations() <= std::size_t(keptLimit));
}

// The picture drawn the plain way: one painter call per operation since the
// last clear, each mapped from its scale to the image.
QImage onePainterCallEach(const std::vector<Call>& calls, QSize size) {
  std::size_t from = 0;
  float scaleWidth = 1, scaleHeight = 1;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].op == "clear") from = i + 1;
  for (std::size_t i = 0; i < from; ++i)
    if (calls[i].op == "scale") scaleWidth = calls[i].x1, scaleHeight = calls[i].y1;
  QImage image(size, QImage::Format_RGB32);
  image.fill(background());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  const double w = size.width(), h = size.height();
  for (std::size_t i = from; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.op == "scale") scaleWidth = c.x1, scaleHeight = c.y1;
    if (c.op != "box" && c.op != "line") continue;
    const QPointF p(double(c.x1) / scaleWidth * w, double(c.y1) / scaleHeight * h);
    const QPointF q(double(c.x2) / scaleWidth * w, double(c.y2) / scaleHeight * h);
    const QColor colour = c.colour ? QColor(c.colour->red, c.colour->green, c.colour->blue) : QColor(Qt::black);
    painter.setPen(QPen(colour, 0));
    if (c.op == "box")
      painter.drawRect(QRectF(p, q).normalized());
    else
      painter.drawLine(QLineF(p, q));
  }
  return image;
}

void PlotViewTest::batchesGiveThePixelsOfOneCallPerOperation_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("transect");
  QTest::addColumn<QString>("runs");
  QTest::newRow("window size, L 100, last of 2 runs") << QSize(390, 384) << "100" << "2";
  QTest::newRow("small, L 20") << QSize(120, 90) << "20" << "1";
  QTest::newRow("large, L 700") << QSize(1000, 1000) << "700" << "1";
}

void PlotViewTest::batchesGiveThePixelsOfOneCallPerOperation() {
  QFETCH(QSize, size);
  QFETCH(QString, transect);
  QFETCH(QString, runs);
  const auto calls = recordedRun(transect.toStdString(), runs.toStdString(), 41);
  const QImage expected = onePainterCallEach(calls, size);
  for (const auto drawing : {PlotPicture::Drawing::DropRepeats, PlotPicture::Drawing::EveryOperation}) {
    PlotPicture picture(size, background(), Qt::black, drawing);
    replay(calls, picture, [] {});
    QCOMPARE(picture.image(), expected);
  }
}

void PlotViewTest::resizeDrawsThePictureAgain() {
  const auto calls = recordedRun("100", "1", 5);
  PlotPicture picture(QSize(390, 384), background(), Qt::black);
  replay(calls, picture, [] {});
  const QImage before = picture.image();
  picture.resize(QSize(640, 300));

  PlotPicture fresh(QSize(640, 300), background(), Qt::black, PlotPicture::Drawing::EveryOperation);
  replay(calls, fresh, [] {});
  QCOMPARE(picture.image(), fresh.image());
  picture.resize(QSize(390, 384));
  QCOMPARE(picture.image(), before);

  // The window's own picture follows its client area.
  Form2 form2;
  form2.show();
  form2.resize(500, 200);
  QVERIFY(QTest::qWaitForWindowExposed(&form2));
  QCOMPARE(form2.picture().size(), QSize(500, 200));
}

void PlotViewTest::scaleMapsXAndYSeparately() {
  PlotPicture picture(QSize(300, 200), background(), Qt::black, PlotPicture::Drawing::DropRepeats);
  picture.setScale(10, 40);
  picture.drawLine(5, 0, 5, 40, QColor(Red));
  picture.drawLine(0, 10, 10, 10, Qt::black);
  QImage image = picture.image();

  const int column = bestColumn(image, 150, 200, Red);
  QVERIFY(std::abs(column - 150) <= 1);
  QVERIFY(countInColumn(image, column, 0, 200, Red) >= 198);  // all the way down, but the crossing
  const int row = bestRow(image, 50, 300, Black);
  QVERIFY(std::abs(row - 50) <= 1);
  QVERIFY(countInRow(image, row, 0, 300, Black) >= 299);

  // A new scale applies to what comes after; what is drawn stays as drawn.
  picture.setScale(20, 20);
  QCOMPARE(picture.image(), image);
  picture.drawBox(0, 0, 10, 10);
  image = picture.image();
  QVERIFY(countInRow(image, bestRow(image, 100, 150, Black), 0, 150, Black) >= 149);
  QVERIFY(countInColumn(image, bestColumn(image, 150, 100, Black), 0, 100, Black) >= 99);
}

namespace {

class PaintCounter : public QObject {
 public:
  explicit PaintCounter(const Form1& form) : form_(form) {}
  int whileRunning = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && form_.isRunning()) ++whileRunning;
    return false;
  }

 private:
  const Form1& form_;
};

}  // namespace

void PlotViewTest::repaintsDuringRunNotPerPiece() {
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", exampleData());
  form.setDataDir(dir.dir());
  form.setSeed(3);
  auto* command1 = form.findChild<QPushButton*>("Command1");
  command1->click();  // makes the view
  box(form, "Text1")->setText("1000");
  box(form, "Text5")->setText("8");
  PaintCounter paints(form);
  form.form2()->installEventFilter(&paints);
  QElapsedTimer clock;
  clock.start();
  command1->click();
  const qint64 ms = clock.elapsed();

  const QString seen = QString("%1 paints in %2 ms").arg(paints.whileRunning).arg(ms);
  QVERIFY2(paints.whileRunning >= 1, qPrintable(seen));
  // At most one frame per 16 ms, and one per run for the run box; the runs
  // draw some 8 000 pieces each.
  QVERIFY2(paints.whileRunning <= ms / 16 + 8 + 2, qPrintable(seen));
}

void PlotViewTest::runBoxLiesAboveTheDrawing() {
  Form2 form2;
  form2.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form2));
  const QRect runBox = form2.findChild<QLineEdit*>("Text1")->geometry();
  // A line through the run box, 20 pixels down.
  form2.setPlotScale(390, 384);
  form2.drawLine(0, 20, 390, 20, std::nullopt);
  const QImage picture = form2.picture();
  const QImage shown = form2.grab().toImage();
  QCOMPARE(picture.pixel(20, 20), Black);
  QVERIFY(runBox.contains(20, 20));
  QVERIFY(shown.pixel(20, 20) != Black);
  QCOMPARE(shown.pixel(200, 20), Black);
}

void PlotViewTest::clearKeepsRunTextAndCloseOnlyHides() {
  Form2 form2;
  form2.setRunText("7");
  form2.showPlot();
  QVERIFY(QTest::qWaitForWindowExposed(&form2));
  form2.setPlotScale(10, 10);
  form2.drawBox(1, 1, 9, 9);
  const QImage drawn = form2.picture();

  form2.close();
  QVERIFY(!form2.isVisible());
  form2.showPlot();
  QVERIFY(form2.isVisible());
  QCOMPARE(form2.picture(), drawn);

  // The clear takes effect with the next drawing: until then the last picture.
  form2.clearPlot();
  QCOMPARE(form2.picture(), drawn);
  form2.drawLine(20, 20, 30, 30, std::nullopt);  // outside the picture
  QImage blank(drawn.size(), QImage::Format_RGB32);
  blank.fill(form2.palette().color(QPalette::Window));
  QCOMPARE(form2.picture(), blank);
  QCOMPARE(form2.findChild<QLineEdit*>("Text1")->text(), QStringLiteral("7"));
}

// The window as the screen would show it, in every event pass of a 200-run
// estimate (a zero-interval timer fires in each, the forced one at a run's
// start included): the outline and the red transect always there.
void PlotViewTest::neverBlankDuringAnEstimate() {
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", exampleData());
  form.setDataDir(dir.dir());
  form.setSeed(11);
  box(form, "Text5")->setText("200");
  int captures = 0;
  QStringList blank;
  QTimer camera;
  camera.setInterval(0);
  connect(&camera, &QTimer::timeout, [&] {
    if (!form.isRunning() || !form.form2() || !form.form2()->isVisible()) return;
    const QImage shot = form.form2()->grab().toImage();
    ++captures;
    // Most of each line's column in its colour: a piece may cross it here and there.
    auto column = [&](double atX, QRgb colour) {
      const int x = int(std::lround(atX / 102 * shot.width()));
      int n = 0;
      for (int y = 0; y < shot.height(); ++y) n += shot.pixel(x, y) == colour;
      return n > shot.height() * 3 / 4;
    };
    if (!column(50, Red) || !column(100, Black)) blank << form.form2()->findChild<QLineEdit*>("Text1")->text();
  });
  camera.start();
  form.findChild<QPushButton*>("Command1")->click();
  camera.stop();
  // Each run lets the events run once before its first piece, whatever the
  // machine's speed, and more often only while it lasts over a millisecond:
  // on a loaded machine a run of this plot may take less. The first run's
  // pass comes before the view is shown, so every run after it gives one
  // capture at least.
  QVERIFY2(captures >= 200 - 1, qPrintable(QString::number(captures)));
  QVERIFY2(blank.isEmpty(), qPrintable(QString("%1 of %2 captures blank, in runs %3")
                                           .arg(blank.size())
                                           .arg(captures)
                                           .arg(blank.mid(0, 10).join(", "))));
}

// Every run asks to show the plot view; closed by the user in the first run's
// event pass, it stays closed for the rest of the estimate.
void PlotViewTest::closedMidRunStaysClosedUntilTheNextStart() {
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", exampleData());
  form.setDataDir(dir.dir());
  form.setSeed(5);
  box(form, "Text5")->setText("50");
  bool closed = false;
  int shownAfterClose = 0;
  QTimer user;
  user.setInterval(0);
  connect(&user, &QTimer::timeout, [&] {
    if (!form.isRunning() || !form.form2()) return;
    if (!closed) {
      closed = form.form2()->isVisible() && form.form2()->close() == false;
      return;
    }
    shownAfterClose += form.form2()->isVisible();
  });
  user.start();
  form.findChild<QPushButton*>("Command1")->click();
  user.stop();
  QVERIFY(closed);
  QCOMPARE(shownAfterClose, 0);
  QVERIFY(!form.form2()->isVisible());
  QVERIFY(!box(form, "Text6")->text().isEmpty());
  form.findChild<QPushButton*>("Command1")->click();
  QVERIFY(form.form2()->isVisible());
}

// 20000 runs: the run box shows «20000», not «2000(»: the cursor at the end
// needs no scrolling of the text. (With the offscreen platform's font five
// digits fit anyway; under a window system's, as xvfb-run gives, they did not.)
void PlotViewTest::runBoxShowsFiveDigitsWhole() {
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", "Л,24.5,18,6.3\n");
  form.setDataDir(dir.dir());
  form.findChild<QPushButton*>("Command1")->click();
  QVERIFY(QTest::qWaitForWindowExposed(form.form2()));
  auto* runBox = form.form2()->findChild<QLineEdit*>("Text1");
  const auto cursorRect = [&] { return runBox->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
  for (const QString& runs : {QStringLiteral("20000"), QStringLiteral("32767")}) {
    runBox->setText(runs);
    runBox->setCursorPosition(0);
    runBox->repaint();  // the view scrolls when the box is painted
    const QRect atStart = cursorRect();
    runBox->setCursorPosition(5);
    runBox->repaint();
    const QRect atEnd = cursorRect();
    runBox->setCursorPosition(0);
    runBox->repaint();
    QCOMPARE(cursorRect(), atStart);  // nothing scrolled
    QCOMPARE(atEnd.left() - atStart.left(), runBox->fontMetrics().horizontalAdvance(runs));
    QVERIFY2(atEnd.right() < runBox->width(), qPrintable(runs));
  }
}

QTEST_MAIN(PlotViewTest)
#include "PlotViewTest.moc"
