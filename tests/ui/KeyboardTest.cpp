// Form1 by keyboard: where the focus is after a Start, Enter on a button, and
// the tab order.

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "Form1Oracle.h"
#include "UiTestSupport.h"

using namespace deadwood;
using namespace deadwood::testing;
using deadwood::ui::Form1;

namespace {

constexpr std::uint32_t Seed = 77;
const std::string Data = "Л,24.5,18,6.3\nЕ,12.0,5,4.5\n";

QString focusName() {
  const QWidget* w = QApplication::focusWidget();
  return w ? w->objectName() : QStringLiteral("<none>");
}

// A shown, active Form1 on a folder holding test.txt.
struct ActiveForm {
  ActiveForm() {
    dir.write("test.txt", Data);
    form.setDataDir(dir.dir());
    form.setSeed(Seed);
    form.show();
    form.activateWindow();
  }
  QPushButton* button(const char* name) { return form.findChild<QPushButton*>(name); }
  TempDir dir;
  Form1 form;
};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void focusAfterStart_data();
  void focusAfterStart();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void tabOrderFollowsTheLayout();
  void keysDuringARunEndNothing_data();
  void keysDuringARunEndNothing();
};

void KeyboardTest::focusAfterStart_data() {
  QTest::addColumn<QString>("focusFirst");
  QTest::addColumn<QString>("how");  // "space" on Старт, or "click" (no focus change by itself)
  QTest::addColumn<QString>("text4");
  QTest::addColumn<QString>("focusDuringRun");  // put there by the user mid-run; empty for none
  QTest::addColumn<QString>("focusAfter");

  QTest::newRow("Space on Старт, success") << "Command1" << "space" << "test.txt" << "" << "Command1";
  QTest::newRow("Space on Старт, failure") << "Command1" << "space" << "nothere.txt" << "" << "Command1";
  QTest::newRow("clicked with the focus in a box, success") << "Text5" << "click" << "test.txt" << "" << "Text5";
  QTest::newRow("clicked with the focus in a box, failure") << "Text5" << "click" << "nothere.txt" << "" << "Text5";
  QTest::newRow("moved by the user during the run") << "Command1" << "space" << "test.txt" << "Text1" << "Text1";
}

void KeyboardTest::focusAfterStart() {
  QFETCH(QString, focusFirst);
  QFETCH(QString, how);
  QFETCH(QString, text4);
  QFETCH(QString, focusDuringRun);
  QFETCH(QString, focusAfter);
  ActiveForm f;
  QVERIFY(QTest::qWaitForWindowActive(&f.form));
  box(f.form, "Text4")->setText(text4);
  f.form.findChild<QWidget*>(focusFirst)->setFocus();
  QCOMPARE(focusName(), focusFirst);

  bool movedWhileRunning = false;
  QTimer user;
  user.setInterval(0);
  connect(&user, &QTimer::timeout, [&] {
    if (!f.form.isRunning() || focusDuringRun.isEmpty() || movedWhileRunning) return;
    f.form.findChild<QWidget*>(focusDuringRun)->setFocus();
    movedWhileRunning = true;
  });
  user.start();
  f.form.findChild<QLineEdit*>("Text5")->setText(focusDuringRun.isEmpty() ? "1" : "20");

  MessageBoxCatcher catcher;
  if (how == "space")
    QTest::keyClick(f.button("Command1"), Qt::Key_Space);
  else
    f.button("Command1")->click();
  user.stop();

  QCOMPARE(catcher.seen, text4 == "test.txt" ? 0 : 1);
  QCOMPARE(box(f.form, "Text9")->text(), text4 == "test.txt" ? QStringLiteral("2") : QString());
  if (!focusDuringRun.isEmpty()) QVERIFY(movedWhileRunning);
  QVERIFY(QTest::qWaitForWindowActive(&f.form));
  QCOMPARE(focusName(), focusAfter);
  QCOMPARE(f.form.focusWidget()->objectName(), focusAfter);
}

void KeyboardTest::enterPressesTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("started");
  QTest::addColumn<bool>("ended");

  QTest::newRow("Return on Старт") << "Command1" << int(Qt::Key_Return) << true << false;
  QTest::newRow("keypad Enter on Старт") << "Command1" << int(Qt::Key_Enter) << true << false;
  QTest::newRow("Space on Старт") << "Command1" << int(Qt::Key_Space) << true << false;
  QTest::newRow("Return on Финиш") << "Command2" << int(Qt::Key_Return) << false << true;
  QTest::newRow("keypad Enter on Финиш") << "Command2" << int(Qt::Key_Enter) << false << true;
}

void KeyboardTest::enterPressesTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(bool, started);
  QFETCH(bool, ended);
  ActiveForm f;
  QVERIFY(QTest::qWaitForWindowActive(&f.form));
  QSignalSpy finished(&f.form, &Form1::finished);
  QPushButton* pressed = f.form.findChild<QPushButton*>(button);
  pressed->setFocus();

  QTest::keyClick(pressed, Qt::Key(key));
  QCOMPARE(box(f.form, "Text9")->text(), started ? QStringLiteral("2") : QString());
  QCOMPARE(finished.count(), ended ? 1 : 0);
  QCOMPARE(f.form.isVisible(), !ended);
}

void KeyboardTest::tabOrderFollowsTheLayout() {
  ActiveForm f;
  QVERIFY(QTest::qWaitForWindowActive(&f.form));
  box(f.form, "Text1")->setFocus();
  QStringList forward;
  for (const char* name : TabOracle) forward << QString::fromLatin1(name);
  forward.move(0, forward.size() - 1);  // from Text2 round to Text1
  QStringList seen;
  for (int i = 0; i < forward.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    seen << focusName();
  }
  QCOMPARE(seen, forward);

  QStringList backward;
  for (int i = 0; i < forward.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    backward << focusName();
  }
  QStringList reversed(forward.rbegin() + 1, forward.rend());
  reversed << "Text1";
  QCOMPARE(backward, reversed);
}

void KeyboardTest::keysDuringARunEndNothing_data() {
  QTest::addColumn<QString>("focusFirst");  // put there mid-run; empty: where Start left it
  QTest::addColumn<QList<int>>("keys");     // Qt::Key_Backtab with Shift

  QTest::newRow("Enter again") << "" << QList<int>{Qt::Key_Return};
  QTest::newRow("Space again") << "" << QList<int>{Qt::Key_Space};
  QTest::newRow("Tab from the check box, Enter") << "Check1" << QList<int>{Qt::Key_Tab, Qt::Key_Return};
  QTest::newRow("Tab from the check box, Space") << "Check1" << QList<int>{Qt::Key_Tab, Qt::Key_Space};
  QTest::newRow("Shift+Tab from the results, Space") << "Text10" << QList<int>{Qt::Key_Backtab, Qt::Key_Space};
}

// Text5 20000, Enter on Старт, then keys a moment later: the estimate goes on;
// a click on Финиш still ends it at once.
void KeyboardTest::keysDuringARunEndNothing() {
  QFETCH(QString, focusFirst);
  QFETCH(QList<int>, keys);
  ActiveForm f;
  QVERIFY(QTest::qWaitForWindowActive(&f.form));
  QSignalSpy finished(&f.form, &Form1::finished);
  box(f.form, "Text5")->setText("20000");
  f.button("Command1")->setFocus();

  // One step in each of the run's own event passes: a zero-interval timer
  // fires in every one, however fast the machine is.
  int step = 0;
  bool runningAfterKeys = false;
  QStringList focusWhileRunning;
  QTimer user;
  user.setInterval(0);
  connect(&user, &QTimer::timeout, [&] {
    if (!f.form.isRunning()) return;
    focusWhileRunning << focusName();
    if (step == 0 && !focusFirst.isEmpty()) f.form.findChild<QWidget*>(focusFirst)->setFocus();
    if (step < keys.size()) {
      const int key = keys[step];
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                      key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (step == keys.size()) {
      runningAfterKeys = finished.count() == 0;
      QTest::mouseClick(f.button("Command2"), Qt::LeftButton);
    }
    ++step;
  });
  user.start();
  QTest::keyClick(f.button("Command1"), Qt::Key_Return);
  user.stop();

  QVERIFY2(runningAfterKeys, qPrintable("focus while running: " + focusWhileRunning.join(", ")));
  QVERIFY(!focusWhileRunning.contains("Command2"));
  QCOMPARE(finished.count(), 1);
  QVERIFY(!f.form.isVisible());
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
