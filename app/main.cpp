// The program deadwood: the main window with its defaults, until Финиш.

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "ExampleData.h"
#include "deadwood/frontend/OutputGuard.h"
#include "deadwood/Utf8Path.h"
#include "deadwood/deadwood.h"
#include "deadwood/ui/Form1.h"
#include "deadwood/ui/QtTranslations.h"

namespace {

bool haveDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
#else
  return true;
#endif
}

// The installed program brings the example along, as scripts/run.sh does
// for a build; the program runs without it.
void provideExample() {
  const std::filesystem::path programDir = deadwood::utf8Path(QCoreApplication::applicationDirPath().toStdString());
  const std::filesystem::path dataDir = deadwood::utf8Path(deadwood::defaultDataDir());
  try {
    if (deadwood::app::provideExample(deadwood::app::installedExample(programDir), dataDir) ==
        deadwood::app::ExampleCopy::Copied)
      std::fprintf(stderr, "deadwood: пример данных скопирован в %s\n", (dataDir / "test.txt").string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "deadwood: пример данных не скопирован в папку данных: %s\n", e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  deadwood::guardProcessOutput();
  // Qt would abort with a message about its platform plugin; say what is wrong.
  if (!haveDisplay()) {
    std::fputs("deadwood: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY), окно открыть негде.\n"
               "Для расчёта без окна есть программа deadwood-cli.\n",
               stderr);
    return 2;
  }
  QApplication app(argc, argv);
  // The desktop entry and icon of the installed program.
  QGuiApplication::setDesktopFileName(QStringLiteral("deadwood"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("deadwood")));
  if (!deadwood::ui::installQtRussian(app))
    std::fprintf(stderr, "deadwood: нет русских текстов Qt (%s, пакет qt6-translations-l10n), меню полей будут по-английски\n",
                 qPrintable(deadwood::ui::qtRussianFile()));
  provideExample();
  // The main window decides when the program ends (Финиш or its close control).
  QApplication::setQuitOnLastWindowClosed(false);

  deadwood::ui::Form1 form1;
  form1.show();
  return QApplication::exec();
}
