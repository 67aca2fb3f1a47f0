#pragma once
// Qt's own texts in Russian (a box's context menu, a message box's buttons),
// like every other text of the windows, whatever the user's locale.

#include <QString>

class QCoreApplication;

namespace deadwood::ui {

// The folder of Qt's translations and the file of its Russian texts.
QString qtRussianFile();

// Installs Qt's Russian texts into the application; false when they are not
// there (Debian's qt6-translations-l10n is not installed) or cannot be read.
bool installQtRussian(QCoreApplication& app);

}  // namespace deadwood::ui
