// The program deadwood: the main window with its defaults, until Финиш.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "deadwood/OutputGuard.h"
#include "deadwood/ui/Form1.h"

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
  // The main window decides when the program ends (Финиш or its close control).
  QApplication::setQuitOnLastWindowClosed(false);

  deadwood::ui::Form1 form1;
  form1.show();
  return QApplication::exec();
}
