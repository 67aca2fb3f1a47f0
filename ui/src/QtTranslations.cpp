#include "deadwood/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace deadwood::ui {

QString qtRussianFile() {
  return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_ru.qm"));
}

bool installQtRussian(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(qtRussianFile())) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace deadwood::ui
