// Démarrage sous Linux : traductions de Qt, dossier personnel des pilotes.
#include "shell/Demarrage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <system_error>

namespace fs = std::filesystem;

bool ChargeTraductionsQt() {
  static QTranslator traduction;  // vit autant que l'application
  if (!traduction.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&traduction);
}

std::optional<fs::path> PrepareDossierPersonnel(const fs::path& maison, const fs::path& pilotes) {
  std::error_code erreur;
  const fs::path dossier = maison / "Lumo";
  fs::create_directories(dossier, erreur);
  if (!fs::is_directory(dossier, erreur)) return std::nullopt;
  for (const fs::directory_entry& entree : fs::directory_iterator(pilotes, erreur)) {
    if (!entree.is_regular_file(erreur) || entree.path().extension() != ".so") continue;
    const fs::path lien = dossier / entree.path().filename();
    const fs::file_status etat = fs::symlink_status(lien, erreur);
    if (fs::is_symlink(etat) && !fs::exists(lien, erreur)) fs::remove(lien, erreur);  // mort
    else if (fs::exists(etat)) continue;  // déjà là, ou un fichier de l'utilisateur
    fs::create_symlink(entree.path(), lien, erreur);
  }
  return dossier;
}

fs::path PilotesInstalles() {
  return fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() / "lib" / "lumo" /
         "pilotes";
}
