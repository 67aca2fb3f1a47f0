// Qt's own texts in Russian, as the program loads them at its start, where
// Debian's qt6-translations-l10n is installed.

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "deadwood/ui/Form1.h"
#include "deadwood/ui/QtTranslations.h"

class QtRussianTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void contextMenuOfABox_data();
  void contextMenuOfABox();
};

void QtRussianTest::initTestCase() {
  if (!QFile::exists(deadwood::ui::qtRussianFile()))
    QSKIP(qPrintable("Qt's Russian texts are not installed: " + deadwood::ui::qtRussianFile()));
  QVERIFY(deadwood::ui::installQtRussian(*qApp));
}

void QtRussianTest::contextMenuOfABox_data() {
  QTest::addColumn<QString>("box");
  QTest::newRow("parameter Text4") << "Text4";
  QTest::newRow("result Text10") << "Text10";
}

void QtRussianTest::contextMenuOfABox() {
  QFETCH(QString, box);
  deadwood::ui::Form1 form;
  form.setResult(deadwood::ResultBox::Text10, "40,5573757737702");
  auto* edit = form.findChild<QLineEdit*>(box);
  QVERIFY(edit);
  const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  QCOMPARE(texts, (QStringList{"&Отменить действие\tCtrl+Z", "&Повторить действие\tCtrl+Y", "&Вырезать\tCtrl+X",
                               "&Копировать\tCtrl+C", "В&ставить\tCtrl+V", "Удалить", "Выделить всё\tCtrl+A"}));
}

QTEST_MAIN(QtRussianTest)
#include "QtRussianTest.moc"
