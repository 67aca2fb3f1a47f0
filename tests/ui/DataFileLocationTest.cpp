// A data file anywhere: a full path in Text4, typed or brought by dropping a
// file onto Form1, is read where it is, its results file written beside it.

#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "UiTestSupport.h"

using namespace deadwood;
using namespace deadwood::testing;
using deadwood::ui::Form1;

namespace {

constexpr std::uint32_t Seed = 31;
const std::string Data = "Л,24.5,18,6.3\nЕ,12.0,5,4.5\nЛ,8.4,3,2.0\n";

// Drags `mime` onto `target` and drops it there, as a file manager would;
// whether the drag was taken.
bool dragAndDrop(QWidget* target, const QMimeData& mime) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

class DataFileLocationTest : public QObject {
  Q_OBJECT

 private slots:
  void fullPathInText4_data();
  void fullPathInText4();
  void dropOntoForm1_data();
  void dropOntoForm1();
  void dropTakenAsACopyNeverAMove_data();
  void dropTakenAsACopyNeverAMove();
  void pathShowsItsEndWithoutTheFocus();
  void doubleClickOnText4ChoosesTheFile_data();
  void doubleClickOnText4ChoosesTheFile();
};

void DataFileLocationTest::fullPathInText4_data() {
  QTest::addColumn<QString>("folder");  // below a fresh folder
  QTest::addColumn<QString>("file");
  QTest::newRow("plain") << "plots" << "plot7.txt";
  QTest::newRow("Cyrillic and blanks") << "Участок 3/2024" << "валеж июль.txt";
}

void DataFileLocationTest::fullPathInText4() {
  QFETCH(QString, folder);
  QFETCH(QString, file);
  TempDir dataDir, elsewhere;
  const std::filesystem::path where = elsewhere.path() / folder.toStdString();
  std::filesystem::create_directories(where);
  const std::filesystem::path path = where / file.toStdString();
  std::ofstream(path, std::ios::binary) << Data;

  Form1 form;
  form.setDataDir(dataDir.dir());
  form.setSeed(Seed);
  form.show();
  box(form, "Text5")->setText("2");
  form.findChild<QCheckBox*>("Check1")->setChecked(true);
  // The same estimate on a bare name in a data folder of its own.
  box(form, "Text4")->setText(file);
  const Direct expected = runDirect(form, file.toStdString(), Data, Seed);
  QVERIFY2(expected.failure.empty(), expected.failure.c_str());

  box(form, "Text4")->setText(QString::fromStdString(path.string()));
  MessageBoxCatcher catcher;
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QCOMPARE(catcher.seen, 0);
  for (ResultBox which : AllResults) QCOMPARE(box(form, name(which))->text().toStdString(), expected.results.at(which));

  std::ifstream in(where / ("Carbon_" + file.toStdString()), std::ios::binary);
  QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), expected.resultsFile);
  QVERIFY(std::filesystem::is_empty(dataDir.path()));
  QCOMPARE(std::distance(std::filesystem::directory_iterator(where), {}), 2);
}

void DataFileLocationTest::dropOntoForm1_data() {
  QTest::addColumn<QString>("target");  // where it is dropped
  QTest::addColumn<QStringList>("urls");  // "FILE" stands for the data file, "DIR" for its folder
  QTest::addColumn<bool>("taken");

  QTest::newRow("onto the window") << "Form1" << QStringList{"FILE"} << true;
  QTest::newRow("onto a parameter box") << "Text1" << QStringList{"FILE"} << true;
  QTest::newRow("onto Text4 itself") << "Text4" << QStringList{"FILE"} << true;
  QTest::newRow("onto a result box") << "Text10" << QStringList{"FILE"} << true;
  QTest::newRow("several: the first file") << "Form1" << QStringList{"DIR", "FILE", "https://example.org/a.txt"}
                                           << true;
  QTest::newRow("a folder: refused") << "Form1" << QStringList{"DIR"} << false;
  QTest::newRow("a web address: refused") << "Form1" << QStringList{"https://example.org/a.txt"} << false;
}

void DataFileLocationTest::dropOntoForm1() {
  QFETCH(QString, target);
  QFETCH(QStringList, urls);
  QFETCH(bool, taken);
  TempDir dataDir, elsewhere;
  const QString path = QString::fromStdString(elsewhere.write("участок с очень длинным именем файла данных.txt", Data));

  Form1 form;
  form.setDataDir(dataDir.dir());
  form.setSeed(Seed);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QString text1Before = box(form, "Text1")->text();

  QMimeData mime;
  QList<QUrl> list;
  for (const QString& u : urls)
    list << (u == "FILE"  ? QUrl::fromLocalFile(path)
             : u == "DIR" ? QUrl::fromLocalFile(QString::fromStdString(elsewhere.path().string()))
                          : QUrl(u));
  mime.setUrls(list);
  mime.setText(list.first().toString());  // file managers offer the address as text too
  QWidget* onto = target == "Form1" ? &form : form.findChild<QWidget*>(target);
  QCOMPARE(dragAndDrop(onto, mime), taken);

  QLineEdit* text4 = box(form, "Text4");
  QCOMPARE(text4->text(), taken ? QDir::toNativeSeparators(path) : QStringLiteral("test.txt"));
  // The end of the path, the file's name, is what the box shows.
  if (taken) QCOMPARE(text4->cursorPosition(), text4->text().size());
  // Nothing went into the box it was dropped onto.
  QCOMPARE(box(form, "Text1")->text(), text1Before);
  QCOMPARE(box(form, "Text10")->text(), QString());
  if (!taken) return;

  // The dropped file is the one read, its results file beside it.
  form.findChild<QCheckBox*>("Check1")->setChecked(true);
  MessageBoxCatcher catcher;
  form.findChild<QPushButton*>("Command1")->click();
  QCOMPARE(catcher.seen, 0);
  QCOMPARE(box(form, "Text9")->text(), QStringLiteral("3"));
  QVERIFY(std::filesystem::exists(elsewhere.path() / "Carbon_участок с очень длинным именем файла данных.txt"));
  QVERIFY(std::filesystem::is_empty(dataDir.path()));
}

void DataFileLocationTest::dropTakenAsACopyNeverAMove_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<int>("offered");  // Qt::DropActions
  QTest::addColumn<int>("taken");    // the drop action accepted; 0 refused

  const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
  QTest::newRow("copy or move onto the window") << "Form1" << copyOrMove << int(Qt::CopyAction);
  QTest::newRow("copy or move onto a box") << "Text1" << copyOrMove << int(Qt::CopyAction);
  QTest::newRow("move, link or copy") << "Form1" << (copyOrMove | Qt::LinkAction) << int(Qt::CopyAction);
  QTest::newRow("link or move") << "Text4" << int(Qt::LinkAction | Qt::MoveAction) << int(Qt::LinkAction);
  QTest::newRow("move only onto the window") << "Form1" << int(Qt::MoveAction) << 0;
  QTest::newRow("move only onto a box") << "Text10" << int(Qt::MoveAction) << 0;
}

// A file manager carries out a move by deleting the file: the drop never
// asks for one, whatever the source proposes.
void DataFileLocationTest::dropTakenAsACopyNeverAMove() {
  QFETCH(QString, target);
  QFETCH(int, offered);
  QFETCH(int, taken);
  TempDir elsewhere;
  const QString path = QString::fromStdString(elsewhere.write("a.txt", Data));
  Form1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QWidget* onto = target == "Form1" ? &form : form.findChild<QWidget*>(target);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at(onto->width() / 2, onto->height() / 2);
  const auto actions = Qt::DropActions(offered);

  QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  enter.setDropAction(Qt::MoveAction);  // what the source proposes
  QApplication::sendEvent(onto, &enter);
  QCOMPARE(enter.isAccepted(), taken != 0);
  if (taken) QCOMPARE(int(enter.dropAction()), taken);
  QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  move.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(onto, &move);
  QCOMPARE(move.isAccepted(), taken != 0);
  if (taken) QCOMPARE(int(move.dropAction()), taken);
  QDropEvent drop(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(onto, &drop);
  QCOMPARE(drop.isAccepted(), taken != 0);
  if (taken) QCOMPARE(int(drop.dropAction()), taken);
  QCOMPARE(box(form, "Text4")->text(), taken ? QDir::toNativeSeparators(path) : QStringLiteral("test.txt"));
}

// A long path typed into «Файл данных»: once the focus is elsewhere, the box
// shows the file's name at its end, not the folders.
void DataFileLocationTest::pathShowsItsEndWithoutTheFocus() {
  Form1 form;
  form.show();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QLineEdit* text4 = box(form, "Text4");
  text4->setFocus();
  const QString path = QStringLiteral("/home/user/данные/экспедиция 2026/участки/северный склон/участок 17.txt");
  text4->setText(path);
  text4->setCursorPosition(0);
  QTest::keyClick(text4, Qt::Key_Tab);
  QVERIFY(!text4->hasFocus());
  QCOMPARE(text4->cursorPosition(), path.size());
}

void DataFileLocationTest::doubleClickOnText4ChoosesTheFile_data() {
  QTest::addColumn<QString>("target");  // the box double-clicked
  QTest::addColumn<bool>("cancel");     // the user cancels the dialog
  QTest::addColumn<bool>("asked");      // a dialog was opened

  QTest::newRow("a file chosen") << "Text4" << false << true;
  QTest::newRow("cancelled: unchanged") << "Text4" << true << true;
  QTest::newRow("another box: no dialog") << "Text1" << false << false;
}

// The dialog starts in the data folder; the chosen file goes into «Файл
// данных» as a dropped one does, and is the one read.
void DataFileLocationTest::doubleClickOnText4ChoosesTheFile() {
  QFETCH(QString, target);
  QFETCH(bool, cancel);
  QFETCH(bool, asked);
  TempDir dataDir, elsewhere;
  const std::string path = elsewhere.write("участок с очень длинным именем файла данных.txt", Data);

  Form1 form;
  form.setDataDir(dataDir.dir());
  form.setSeed(Seed);
  std::vector<std::string> startedIn;
  form.setFileChooser([&](const std::string& folder) -> std::optional<std::string> {
    startedIn.push_back(folder);
    if (cancel) return std::nullopt;
    return path;
  });
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QString targetBefore = form.findChild<QLineEdit*>(target)->text();

  QTest::mouseDClick(form.findChild<QLineEdit*>(target), Qt::LeftButton);

  QCOMPARE(startedIn, asked ? std::vector<std::string>{dataDir.dir()} : std::vector<std::string>{});
  QLineEdit* text4 = box(form, "Text4");
  const bool taken = asked && !cancel;
  QCOMPARE(text4->text(), taken ? QString::fromStdString(path) : QStringLiteral("test.txt"));
  if (target != "Text4") QCOMPARE(form.findChild<QLineEdit*>(target)->text(), targetBefore);
  if (!taken) return;
  QCOMPARE(text4->cursorPosition(), text4->text().size());
  MessageBoxCatcher catcher;
  form.findChild<QPushButton*>("Command1")->click();
  QCOMPARE(catcher.seen, 0);
  QCOMPARE(box(form, "Text9")->text(), QStringLiteral("3"));
}

QTEST_MAIN(DataFileLocationTest)
#include "DataFileLocationTest.moc"
