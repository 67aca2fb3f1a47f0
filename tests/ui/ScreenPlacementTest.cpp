// The windows on the screen: at their places in twips where they fit, moved
// only as far as needed to lie inside the available area where they do not.

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "TempDir.h"
#include "deadwood/frontend/Layout.h"
#include "deadwood/ui/Form1.h"
#include "deadwood/ui/Form2.h"
#include "deadwood/ui/ScreenPlacement.h"

using deadwood::testing::TempDir;
using deadwood::ui::Form1;

namespace {

// Both windows shown: Form1, and Form2 by a Start.
struct BothWindows {
  BothWindows() {
    dir.write("test.txt", "Л,24.5,18,6.3\n");
    form1.setDataDir(dir.dir());
    form1.setSeed(1);
    form1.show();
    form1.findChild<QPushButton*>("Command1")->click();
  }
  TempDir dir;
  Form1 form1;
};

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class ScreenPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void placeInside_data();
  void placeInside();
  void atTheirPlacesOnALargeScreen();
  void movedInsideASmallScreen();
  void laidOutSmallerWhereTheyCannotFit();
};

void ScreenPlacementTest::placeInside_data() {
  QTest::addColumn<QRect>("frame");
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QPoint>("placed");

  const QRect screen(0, 0, 960, 540);
  QTest::newRow("fits: stays") << QRect(71, 97, 800, 205) << screen << QPoint(71, 97);
  QTest::newRow("touching the edges: stays") << QRect(0, 0, 960, 540) << screen << QPoint(0, 0);
  QTest::newRow("out at the right: left by as much") << QRect(71, 97, 917, 205) << screen << QPoint(43, 97);
  QTest::newRow("out at the bottom: up by as much") << QRect(202, 331, 394, 388) << screen << QPoint(202, 152);
  QTest::newRow("out at both: into the corner") << QRect(900, 500, 100, 80) << screen << QPoint(860, 460);
  QTest::newRow("out at the left and top: right and down") << QRect(-30, -5, 100, 80) << screen << QPoint(0, 0);
  QTest::newRow("wider than the area: left edge") << QRect(50, 10, 1000, 80) << screen << QPoint(0, 10);
  QTest::newRow("larger than the area: top-left corner") << QRect(50, 10, 1000, 600) << screen << QPoint(0, 0);
  QTest::newRow("panel at the top: below it") << QRect(71, 10, 300, 200) << QRect(0, 32, 960, 508)
                                                << QPoint(71, 32);
  QTest::newRow("second screen to the right") << QRect(2800, 97, 917, 205) << QRect(1920, 0, 1280, 1024)
                                                << QPoint(2283, 97);
}

void ScreenPlacementTest::placeInside() {
  QFETCH(QRect, frame);
  QFETCH(QRect, area);
  QFETCH(QPoint, placed);
  QCOMPARE(deadwood::ui::placeInside(frame, area), QRect(placed, frame.size()));
}

void ScreenPlacementTest::atTheirPlacesOnALargeScreen() {
  if (available().width() < 1200) QSKIP("needs a screen on which both windows fit");
  BothWindows w;
  QCOMPARE(w.form1.geometry(), QRect(1065 / 15, 1455 / 15, 13695 / 15, 3015 / 15));
  QCOMPARE(w.form1.form2()->geometry(), QRect(3060 / 15, 4995 / 15, 5850 / 15, 5760 / 15));
}

// 1920 × 1080 at a scale factor of 2: 960 × 540 logical pixels, on which
// Form1 sticks out at the right and Form2 at the bottom.
void ScreenPlacementTest::movedInsideASmallScreen() {
  if (available() != QRect(0, 0, 960, 540)) QSKIP("needs the screen 1920 × 1080 at QT_SCALE_FACTOR=2");
  QCOMPARE(QWidget().logicalDpiX(), 96);
  BothWindows w;
  QTest::qWait(10);  // the second look, once the frame is known

  const QRect form1 = w.form1.frameGeometry();
  QCOMPARE(form1.right(), available().right());
  QCOMPARE(w.form1.geometry().top(), 1455 / 15);  // not moved down or up
  QCOMPARE(w.form1.geometry().size(), QSize(13695 / 15, 3015 / 15));

  const QRect form2 = w.form1.form2()->frameGeometry();
  QCOMPARE(form2.bottom(), available().bottom());
  QCOMPARE(w.form1.form2()->geometry().left(), 3060 / 15);
  QCOMPARE(w.form1.form2()->geometry().size(), QSize(5850 / 15, 5760 / 15));

  // Both buttons within reach.
  for (const char* name : {"Command1", "Command2"}) {
    const auto* button = w.form1.findChild<QPushButton*>(name);
    QVERIFY2(available().contains(QRect(button->mapToGlobal(QPoint()), button->size())), name);
  }

  // Hidden and shown again, Form2 comes back where it was, not at its place.
  w.form1.form2()->move(10, 20);
  w.form1.form2()->hide();
  w.form1.findChild<QPushButton*>("Command1")->click();
  QCOMPARE(w.form1.form2()->pos(), QPoint(10, 20));
}

// 1366 × 768 or 1024 × 768 at a scale factor of 2: 683 or 512 × 384 logical
// pixels, too few for Form1 (913 wide) and Form2 (384 high, with its frame
// more) at their sizes. Both are laid out smaller, on the screen whole.
void ScreenPlacementTest::laidOutSmallerWhereTheyCannotFit() {
  if (available().width() >= 13695 / 15) QSKIP("needs a screen on which Form1 cannot fit at its size");
  BothWindows w;
  QTest::qWait(10);  // the second look, once the frame is known
  for (const QWidget* window : {static_cast<QWidget*>(&w.form1), static_cast<QWidget*>(w.form1.form2())}) {
    QVERIFY2(available().contains(window->frameGeometry()), qPrintable(window->objectName()));
    // Its title bar at the top of its frame, on the screen.
    QVERIFY(window->frameGeometry().top() >= available().top());
  }
  for (const deadwood::layout::Control& c : deadwood::layout::Form1Controls) {
    const auto* control = w.form1.findChild<QWidget*>(c.name);
    QVERIFY2(available().contains(QRect(control->mapToGlobal(QPoint()), control->size())), c.name);
  }
  QVERIFY(w.form1.layoutScale() < 1);
  // In proportion: Финиш below Старт, the results frame right of the parameters.
  const auto* command1 = w.form1.findChild<QPushButton*>("Command1");
  const auto* command2 = w.form1.findChild<QPushButton*>("Command2");
  QVERIFY(command2->geometry().top() > command1->geometry().bottom());
  QCOMPARE(command1->width(), qRound(735 * w.form1.layoutScale() / 15));
}

QTEST_MAIN(ScreenPlacementTest)
#include "ScreenPlacementTest.moc"
