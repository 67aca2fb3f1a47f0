// The program deadwood on Windows: the main window with its defaults, until
// Финиш or its close control.

#include <windows.h>

#include "deadwood/win/Form1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  deadwood::win::Form1 form1;
  form1.show(show);
  return form1.run();
}
