// Captures both windows after a run of a data file, for the README:
//   deadwood_ui_screenshots <data file> <output folder>
// Run it under a display (xvfb-run) so the pictures come from the X server.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "deadwood/ui/Form1.h"
#include "deadwood/ui/Form2.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: deadwood_ui_screenshots <data file> <output folder>\n", stderr);
    return 2;
  }
  const QFileInfo data(QString::fromLocal8Bit(argv[1]));
  const QDir out(QString::fromLocal8Bit(argv[2]));

  deadwood::ui::Form1 form1;
  form1.setDataDir(data.absolutePath().toStdString() + "/");
  form1.setSeed(20240611);
  form1.findChild<QLineEdit*>("Text4")->setText(data.fileName());
  form1.show();
  QTimer::singleShot(200, &form1, [&] {
    form1.findChild<QPushButton*>("Command1")->click();
    // Let the last frame reach the screen.
    QTimer::singleShot(500, &form1, [&] {
      auto capture = [&](QWidget& window, const char* file) {
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        if (!shot.save(out.filePath(QString::fromLatin1(file)))) {
          std::fprintf(stderr, "cannot write %s\n", file);
          QCoreApplication::exit(1);
        }
      };
      capture(form1, "form1.png");
      capture(*form1.form2(), "form2.png");
      QCoreApplication::exit(0);
    });
  });
  return QApplication::exec();
}
