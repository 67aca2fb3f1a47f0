// Form1 on the offscreen platform: its controls, a Start through Command1,
// a failing Start, and the program ending mid-run.

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Form1Oracle.h"
#include "UiTestSupport.h"
#include "deadwood/ui/Form2.h"

using namespace deadwood;
using namespace deadwood::testing;
using deadwood::ui::Form1;

namespace {

constexpr std::uint32_t Seed = 4242;

std::string exampleData() {
  std::ifstream in(DEADWOOD_EXAMPLE_FILE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QString textOf(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (auto* frame = qobject_cast<const QGroupBox*>(w)) return frame->title();
  return QStringLiteral("<no text>");
}

int lineCount(const std::string& bytes) {
  int n = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++n;
  return n;
}

// Files of the folder that this process holds open.
int openFilesIn(const std::filesystem::path& dir) {
  int n = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const auto target = std::filesystem::read_symlink(fd.path(), ec);
    if (!ec && target.string().starts_with(dir.string())) ++n;
  }
  return n;
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(QWidget().logicalDpiX(), 96); }

  void controls_data();
  void controls();
  void windowsAtTheirPlaces();
  void frameCaptionsAndControlFont();
  void labelCaptionsFitTheirBoxes();

  void programTextsShowTheirBeginning_data();
  void programTextsShowTheirBeginning();

  void startFillsResultBoxes_data();
  void startFillsResultBoxes();
  void failureShowsMessageAndStaysUsable_data();
  void failureShowsMessageAndStaysUsable();
  void refusedRunCountKeepsTheResultsFile_data();
  void refusedRunCountKeepsTheResultsFile();
  void refusedStartShowsNoResultOfTheStartBefore();
  void codesCountedAsConiferAreToldOnce();
  void ctrlCInAResultBoxCopiesAllResults();
  void command1IgnoredWhileRunning();
  void finishMidRunKeepsFinishedRuns_data();
  void finishMidRunKeepsFinishedRuns();
  void finishOutsideRunEndsAtOnce();
  void hidingAndResizingForm2MidRunChangesNoResult();
};

void Form1Test::controls_data() {
  QTest::addColumn<QString>("frame");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QRect>("twips");

  for (const ControlOracle& r : Form1Oracle)
    QTest::newRow(r.name) << QString::fromUtf8(r.frame) << QString::fromUtf8(r.text)
                          << QRect(r.left, r.top, r.width, r.height);
}

void Form1Test::controls() {
  QFETCH(QString, frame);
  QFETCH(QString, text);
  QFETCH(QRect, twips);
  Form1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  const auto* w = form.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(w);
  QCOMPARE(w->parentWidget()->objectName(), frame);
  QCOMPARE(textOf(w), text);
  // 15 twips to the pixel at 96 DPI.
  QCOMPARE(w->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
  QVERIFY(w->isEnabled());
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
    QVERIFY(!edit->isReadOnly());
    QCOMPARE(edit->maxLength(), 32767);  // Qt's largest: no limit of its own
  }
  if (auto* check = qobject_cast<const QCheckBox*>(w)) QVERIFY(!check->isChecked());
}

void Form1Test::windowsAtTheirPlaces() {
  Form1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.objectName(), QStringLiteral("Form1"));
  QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
  QCOMPARE(form.geometry(), QRect(1065 / 15, 1455 / 15, 13695 / 15, 3015 / 15));

  // The plot view comes with the first Start, hidden until a piece is drawn.
  QVERIFY(!form.form2());
  TempDir dir;
  dir.write("test.txt", "Л,24.5,18,6.3\n");
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  form.findChild<QPushButton*>("Command1")->click();
  ui::Form2* form2 = form.form2();
  QVERIFY(form2);
  QVERIFY(form2->isVisible());
  QCOMPARE(form2->windowTitle(), QStringLiteral("Form2"));
  QCOMPARE(form2->geometry(), QRect(3060 / 15, 4995 / 15, 5850 / 15, 5760 / 15));
  const auto* runBox = form2->findChild<QLineEdit*>("Text1");
  QVERIFY(runBox);
  QCOMPARE(runBox->geometry(), QRect(120 / 15, 120 / 15, 495 / 15, 375 / 15));
  QCOMPARE(runBox->text(), QStringLiteral("1"));
  QCOMPARE(ui::Form2().findChild<QLineEdit*>("Text1")->text(), QStringLiteral("Text1"));
}

void Form1Test::frameCaptionsAndControlFont() {
  Form1 form;
  for (const char* name : {"Frame1", "Frame2"}) {
    const QFont font = form.findChild<QGroupBox*>(name)->font();
    QCOMPARE(font.pointSizeF(), 9.75);
    QVERIFY(font.underline());
    QCOMPARE(font.weight(), QFont::Normal);
    if (QFontDatabase::families().contains("MS Sans Serif"))
      QCOMPARE(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
    else
      QCOMPARE(QFontInfo(font).styleHint(), QFont::SansSerif);
  }
  // The caption's underline must not reach the controls inside the frames.
  for (const char* name : {"Label1", "Text1", "Check1", "Label9", "Text9", "Command1"}) {
    const QFont font = form.findChild<QWidget*>(name)->font();
    QVERIFY2(!font.underline(), name);
    QCOMPARE(font, form.controlFont());
  }
}

void Form1Test::labelCaptionsFitTheirBoxes() {
  Form1 form;
  const auto labels = form.findChildren<QLabel*>();
  QCOMPARE(labels.size(), 13);
  for (const QLabel* label : labels) {
    QVERIFY(label->wordWrap());
    const QRect needed = label->fontMetrics().boundingRect(QRect(QPoint(), label->size()),
                                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                           label->text());
    QVERIFY2(QRect(QPoint(), label->size()).contains(needed), qPrintable(label->objectName()));
  }
}

void Form1Test::programTextsShowTheirBeginning_data() {
  QTest::addColumn<QString>("box");  // a result box of Form1, or "Form2.Text1" for the run box
  QTest::addColumn<QString>("text");

  QTest::newRow("Text10, model 1 far too large") << "Text10" << QStringLiteral("8,11147527681119E+31");
  QTest::newRow("Text6, negative, far too large") << "Text6" << QStringLiteral("-33,8075758626759E+300");
  QTest::newRow("Text11, many pieces") << "Text11" << QStringLiteral("123456789012345");
  QTest::newRow("Text7, many pieces") << "Text7" << QStringLiteral("987654321098765");
  QTest::newRow("Text12, volume") << "Text12" << QStringLiteral("162,014871796246E+15");
  QTest::newRow("Text13, surface") << "Text13" << QStringLiteral("2953,83162652323E+15");
  QTest::newRow("Text9, intersections") << "Text9" << QStringLiteral("1234567890123");
  // Five digits fit the run box; a text of the program's that does not.
  QTest::newRow("run box, more than a run number") << "Form2.Text1" << QStringLiteral("1093310933");
}

void Form1Test::programTextsShowTheirBeginning() {
  QFETCH(QString, box);
  QFETCH(QString, text);
  Form1 form;
  form.show();
  QLineEdit* edit = nullptr;
  if (box == "Form2.Text1") {
    form.setRunText(text.toStdString());
    form.showPlot();
    edit = form.form2()->findChild<QLineEdit*>("Text1");
  } else {
    for (ResultBox which : AllResults)
      if (box == QLatin1String(name(which))) form.setResult(which, text.toStdString());
    edit = testing::box(form, box.toLatin1());
  }
  QVERIFY(QTest::qWaitForWindowExposed(edit->window()));
  QCOMPARE(edit->text(), text);
  // Wider than the box less its frame and margins, 4 pixels a side.
  QVERIFY2(edit->fontMetrics().horizontalAdvance(text) > edit->width() - 8, "the text must be wider than its box");
  edit->repaint();  // the view scrolls when the box is painted

  // The cursor, and so the view, at the first character: where it is in an
  // empty box of the same size.
  QLineEdit empty(edit->window());
  empty.setGeometry(edit->geometry());
  empty.setFont(edit->font());
  empty.show();
  empty.repaint();
  QCOMPARE(edit->cursorPosition(), 0);
  const auto cursorLeft = [](const QLineEdit& e) { return e.inputMethodQuery(Qt::ImCursorRectangle).toRectF().left(); };
  QCOMPARE(cursorLeft(*edit), cursorLeft(empty));
}

void Form1Test::startFillsResultBoxes_data() {
  QTest::addColumn<QString>("data");
  QTest::addColumn<QStringList>("inputs");  // Text1, Text2, Text3, Text4, Text5, Text8
  QTest::addColumn<bool>("toFile");

  const QString example = QString::fromStdString(exampleData());
  QTest::newRow("example, defaults") << example << QStringList{} << false;
  QTest::newRow("one record, three runs, results file")
      << QStringLiteral("Л,24.5,18,6.3\n") << QStringList{"100", "0,492", "0,361", "one.txt", "3", "0,5"} << true;
  QTest::newRow("point decimals, small plot, CR LF")
      << QStringLiteral("\"Е\",12.0,5,4.5\r\nЛ,30.2,21,7.1\r\nЛ,8.4,3,2.0\r\n")
      << QStringList{"20", "0.45", "0.6", "small.txt", "2", "0.48"} << true;
}

void Form1Test::startFillsResultBoxes() {
  QFETCH(QString, data);
  QFETCH(QStringList, inputs);
  QFETCH(bool, toFile);
  Form1 form;
  form.show();
  for (int i = 0; i < inputs.size(); ++i) box(form, name(AllInputs[i]))->setText(inputs[i]);
  form.findChild<QCheckBox*>("Check1")->setChecked(toFile);
  const std::string file = box(form, "Text4")->text().toStdString();

  TempDir dir;
  dir.write(file, data.toStdString());
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  const Direct expected = runDirect(form, file, data.toStdString(), Seed);
  QVERIFY2(expected.failure.empty(), expected.failure.c_str());

  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QVERIFY(!form.isRunning());
  for (ResultBox which : AllResults) {
    QVERIFY2(!expected.results.at(which).empty(), name(which));
    QCOMPARE(box(form, name(which))->text().toStdString(), expected.results.at(which));
  }
  // Results in the user's decimal separator; a run under a locale named for
  // its comma says which one it must be, so a locale that falls back to the
  // point cannot pass unseen.
  if (const char* expectedSeparator = std::getenv("DEADWOOD_EXPECTED_DECIMAL_SEPARATOR"))
    QCOMPARE(decimalSeparator(), std::string(expectedSeparator));
  const std::string carbon = box(form, "Text10")->text().toStdString();
  QVERIFY2(carbon.find(decimalSeparator()) != std::string::npos, carbon.c_str());
  QVERIFY(carbon.find(decimalSeparator() == "," ? '.' : ',') == std::string::npos);

  const bool written = std::filesystem::exists(dir.path() / ("Carbon_" + file));
  QCOMPARE(written, toFile);
  if (toFile) QCOMPARE(dir.read("Carbon_" + file), expected.resultsFile);
  QCOMPARE(openFilesIn(dir.path()), 0);
}

void Form1Test::failureShowsMessageAndStaysUsable_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("badText");
  QTest::addColumn<QString>("data");

  const QString good = QStringLiteral("Л,24.5,18,6.3\nЕ,12.0,5,4.5\n");
  QTest::newRow("missing data file") << "Text4" << "nothere.txt" << good;
  QTest::newRow("transect length not a number") << "Text1" << "сто" << good;
  QTest::newRow("no runs") << "Text5" << "0" << good;
  QTest::newRow("malformed record") << "" << "" << QStringLiteral("Л,24.5,18,6.3\nЕ,двенадцать,5,4.5\n");
  QTest::newRow("extra column") << "" << "" << QStringLiteral("7,Л,24.5,18,6.3\n7,Е,12.0,5,4.5\n");
  QTest::newRow("results file as data")
      << "" << "" << QStringLiteral("   Carbon_(t/ha)            Volum_(m3/ha)\r\n    33,8075758626759         162,0\r\n");
}

void Form1Test::failureShowsMessageAndStaysUsable() {
  QFETCH(QString, box);
  QFETCH(QString, badText);
  QFETCH(QString, data);
  const std::string good = "Л,24.5,18,6.3\nЕ,12.0,5,4.5\n";
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", data.toStdString());
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  QString goodText;
  if (!box.isEmpty()) {
    goodText = testing::box(form, box.toLatin1())->text();
    testing::box(form, box.toLatin1())->setText(badText);
  }
  // The message names the file by its path: the same folder.
  const Direct expected = runDirect(form, dir, Seed);
  QVERIFY(!expected.failure.empty());

  {
    MessageBoxCatcher catcher;
    QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCOMPARE(catcher.seen, 1);
    QCOMPARE(catcher.title, QStringLiteral("Ошибка"));
    QCOMPARE(catcher.text.toStdString(), expected.failure);
  }
  QVERIFY(!form.isRunning());
  QVERIFY(form.findChild<QPushButton*>("Command1")->isEnabled());
  QCOMPARE(openFilesIn(dir.path()), 0);

  // Put right, the next Start works.
  if (!box.isEmpty()) testing::box(form, box.toLatin1())->setText(goodText);
  dir.write("test.txt", good);
  const Direct fixed = runDirect(form, "test.txt", good, Seed);
  QVERIFY2(fixed.failure.empty(), fixed.failure.c_str());
  MessageBoxCatcher none;
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QCOMPARE(none.seen, 0);
  for (ResultBox which : AllResults) QCOMPARE(testing::box(form, name(which))->text().toStdString(), fixed.results.at(which));
}

void Form1Test::refusedRunCountKeepsTheResultsFile_data() {
  QTest::addColumn<QString>("runs");
  QTest::addColumn<QString>("message");
  QTest::newRow("zero runs") << "0"
                             << "Поле Text5 («Количество прогонов»): число прогонов должно быть не меньше 1, задано 0";
  QTest::newRow("not a number") << "пять" << "Поле Text5 («Количество прогонов»): \"пять\" не является числом";
}

// With «Выводить в файл» on, a Start refused for its run count must not
// replace the results of the previous Start.
void Form1Test::refusedRunCountKeepsTheResultsFile() {
  QFETCH(QString, runs);
  QFETCH(QString, message);
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", "Л,24.5,18,6.3\nЕ,12.0,5,4.5\n");
  const std::string previous = "   Carbon_(t/ha)   of the previous Start\r\n    1,5   2,5   3,5   4\r\n";
  dir.write("Carbon_test.txt", previous);
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  form.findChild<QCheckBox*>("Check1")->setChecked(true);
  box(form, "Text5")->setText(runs);
  MessageBoxCatcher catcher;
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QCOMPARE(catcher.seen, 1);
  QCOMPARE(catcher.text, message);
  QCOMPARE(dir.read("Carbon_test.txt"), previous);
  QCOMPARE(openFilesIn(dir.path()), 0);
}

// A Start refused for its run count, after model 1, on another file than the
// Start before: model 1's carbon of the new file, and nothing of the old one.
void Form1Test::refusedStartShowsNoResultOfTheStartBefore() {
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", exampleData());
  dir.write("other.txt", "L,24.5,18,6.3\nЕ,12.0,5,4.5\n");
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QVERIFY(!box(form, "Text6")->text().isEmpty());

  box(form, "Text4")->setText("other.txt");
  box(form, "Text5")->setText("0");
  const Direct expected = runDirect(form, dir, Seed);
  MessageBoxCatcher catcher;
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QCOMPARE(catcher.seen, 1);
  for (ResultBox which : AllResults) {
    const auto at = expected.results.find(which);
    QCOMPARE(box(form, name(which))->text().toStdString(), at == expected.results.end() ? "" : at->second);
  }
  QVERIFY(!box(form, "Text10")->text().isEmpty());
}

// Latin L and «Б» (берёза) count as conifer: a message after the results.
void Form1Test::codesCountedAsConiferAreToldOnce() {
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", "Л,24.5,18,6.3\nL,12.0,5,4.5\nБ,10,5,3\nL,9.8,6,1.7\n");
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  const Direct expected = runDirect(form, dir, Seed);
  MessageBoxCatcher catcher;
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QCOMPARE(catcher.seen, 1);
  QCOMPARE(catcher.title, QStringLiteral("Предупреждение"));
  QCOMPARE(catcher.text,
           QString::fromStdString("Файл данных " + dir.dir() + "test.txt:") +
               "\nКод породы \"L\" (записей: 2, первая в строке 2) похож на «Л», но считается хвойным: лиственные — "
               "только код «Л», заглавная кириллическая буква"
               "\nКод породы \"Б\" (записей: 1, первая в строке 3) — обозначение лиственной породы, но считается "
               "хвойным: лиственные — только код «Л»; чтобы считать эти записи лиственными, замените код на «Л»");
  QCOMPARE(catcher.resultWhenShown, QString::fromStdString(expected.results.at(ResultBox::Text6)));
  for (ResultBox which : AllResults) QCOMPARE(box(form, name(which))->text().toStdString(), expected.results.at(which));
}

// Ctrl+C in a result box with nothing selected: all results with their
// labels, for a spreadsheet; with a selection, only that.
void Form1Test::ctrlCInAResultBoxCopiesAllResults() {
  Form1 form;
  form.show();
  TempDir dir;
  dir.write("test.txt", exampleData());
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QString expected;
  for (const char* name : {"Text10", "Text6", "Text11", "Text7", "Text12", "Text13", "Text9"})
    expected += QString::fromUtf8(findResultBox(name)->caption) + "\t" + box(form, name)->text() + "\n";
  QApplication::clipboard()->clear();
  QTest::keyClick(box(form, "Text6"), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), expected);

  box(form, "Text6")->setSelection(0, 2);
  QTest::keyClick(box(form, "Text6"), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), box(form, "Text6")->text().left(2));
}

void Form1Test::command1IgnoredWhileRunning() {
  Form1 form;
  form.show();
  TempDir dir;
  const std::string data = exampleData();
  dir.write("test.txt", data);
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  box(form, "Text5")->setText("3");
  const Direct expected = runDirect(form, "test.txt", data, Seed);
  auto* command1 = form.findChild<QPushButton*>("Command1");

  // Clicked again and again while the runs go on.
  int clicks = 0;
  bool disabledEachTime = true;
  QString carbon1WhileRunning;
  QTimer clicker;
  clicker.setInterval(0);  // fires in each of the run's own event passes
  connect(&clicker, &QTimer::timeout, [&] {
    if (!form.isRunning()) return;
    disabledEachTime = disabledEachTime && !command1->isEnabled();
    carbon1WhileRunning = box(form, "Text10")->text();
    QTest::mouseClick(command1, Qt::LeftButton);
    ++clicks;
  });
  clicker.start();
  QTest::mouseClick(command1, Qt::LeftButton);
  clicker.stop();

  QVERIFY(clicks > 0);
  QVERIFY(disabledEachTime);
  // Model 1's carbon is there while the simulation runs.
  QCOMPARE(carbon1WhileRunning.toStdString(), expected.results.at(ResultBox::Text10));
  QVERIFY(command1->isEnabled());
  for (ResultBox which : AllResults) QCOMPARE(box(form, name(which))->text().toStdString(), expected.results.at(which));
}

void Form1Test::finishMidRunKeepsFinishedRuns_data() {
  QTest::addColumn<bool>("byCloseControl");
  QTest::newRow("Command2") << false;
  QTest::newRow("close control") << true;
}

void Form1Test::finishMidRunKeepsFinishedRuns() {
  QFETCH(bool, byCloseControl);
  Form1 form;
  form.show();
  QSignalSpy finished(&form, &Form1::finished);
  TempDir dir;
  const std::string data = exampleData();
  dir.write("test.txt", data);
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  box(form, "Text5")->setText("1000");
  form.findChild<QCheckBox*>("Check1")->setChecked(true);

  // Ends the program once two runs are in the results file.
  QTimer watcher;
  watcher.setInterval(0);
  connect(&watcher, &QTimer::timeout, [&] {
    if (!form.isRunning() || lineCount(dir.read("Carbon_test.txt")) < 3) return;
    watcher.stop();
    if (byCloseControl)
      form.close();
    else
      QTest::mouseClick(form.findChild<QPushButton*>("Command2"), Qt::LeftButton);
  });
  watcher.start();
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);

  QCOMPARE(finished.count(), 1);
  QVERIFY(!form.isRunning());
  QVERIFY(!form.isVisible());
  QCOMPARE(openFilesIn(dir.path()), 0);
  const std::string written = dir.read("Carbon_test.txt");
  const int runs = lineCount(written) - 1;
  QVERIFY(runs >= 2 && runs < 1000);
  // The abandoned run is the one after the last line.
  QCOMPARE(form.form2()->findChild<QLineEdit*>("Text1")->text(), QString::number(runs + 1));
  // Nothing of the abandoned run reached the result boxes.
  QCOMPARE(box(form, "Text6")->text(), QString());

  box(form, "Text5")->setText(QString::number(runs));
  const Direct expected = runDirect(form, "test.txt", data, Seed);
  QCOMPARE(written, expected.resultsFile);
}

void Form1Test::finishOutsideRunEndsAtOnce() {
  Form1 form;
  form.show();
  QSignalSpy finished(&form, &Form1::finished);
  QTest::mouseClick(form.findChild<QPushButton*>("Command2"), Qt::LeftButton);
  QCOMPARE(finished.count(), 1);
  QVERIFY(!form.isVisible());
}

void Form1Test::hidingAndResizingForm2MidRunChangesNoResult() {
  Form1 form;
  form.show();
  TempDir dir;
  const std::string data = exampleData();
  dir.write("test.txt", data);
  form.setDataDir(dir.dir());
  form.setSeed(Seed);
  box(form, "Text5")->setText("40");
  form.findChild<QCheckBox*>("Check1")->setChecked(true);

  // While the runs go: hide the plot view, resize it, bring it back, again and
  // again. A zero-interval timer fires in each of the run's own event passes,
  // one at least every run, however fast the machine is.
  int step = 0;
  QTimer meddler;
  meddler.setInterval(0);
  connect(&meddler, &QTimer::timeout, [&] {
    if (!form.isRunning()) return;
    QWidget* plot = form.form2();
    switch (step++ % 3) {
      case 0: plot->hide(); break;
      case 1: plot->resize(150 + step % 300, 400 - step % 250); break;
      case 2: plot->show(); break;
    }
  });
  meddler.start();
  QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  meddler.stop();
  QVERIFY2(step > 3, "the run ended before the plot view was touched");

  const Direct expected = runDirect(form, "test.txt", data, Seed);
  for (ResultBox which : AllResults) QCOMPARE(box(form, name(which))->text().toStdString(), expected.results.at(which));
  QCOMPARE(dir.read("Carbon_test.txt"), expected.resultsFile);
}

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
