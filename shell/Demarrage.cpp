// Démarrage sous Linux : traductions de Qt.
#include "shell/Demarrage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool ChargeTraductionsQt() {
  static QTranslator traduction;  // vit autant que l'application
  if (!traduction.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&traduction);
}
