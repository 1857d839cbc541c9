// Démarrage : l'état de la trace est statique ; les tables du moteur d'expressions, puis
// l'application (textes de Qt en français), puis Form1, affichée jusqu'à sa fermeture.
// --dossier-personnel : démarre dans ~/Lumo, où sont proposés les pilotes installés (c'est
// ainsi que le menu des applications lance Lumo).
#include <QApplication>
#include <QDir>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "expression/Tables.h"
#include "shell/Demarrage.h"
#include "shell/Ulumo1.h"

int main(int argc, char** argv) {
  expression::InitialiseExpression();
  QApplication application(argc, argv);
  ChargeTraductionsQt();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dossier-personnel") != 0) continue;
    const std::optional<std::filesystem::path> dossier =
        PrepareDossierPersonnel(QDir::homePath().toStdString(), PilotesInstalles());
    if (dossier) std::filesystem::current_path(*dossier);
  }
  TForm1 fenetre;
  fenetre.show();
  return application.exec();
}
