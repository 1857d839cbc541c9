// Démarrage : l'état de la trace et le vocabulaire des expressions sont statiques ;
// l'application (textes de Qt en français), puis Form1, affichée jusqu'à sa fermeture.
// Ligne de commande : voir fenetre/Options.h.
#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "enregistrement/Chemin.h"
#include "fenetre/Description.h"
#include "fenetre/Options.h"
#include "shell/Demarrage.h"
#include "shell/Ulumo1.h"

int main(int argc, char** argv) {
  // L'aide se lit sans écran.
  if (fenetre::LitOptions(std::vector<std::string>(argv + 1, argv + argc)).aide) {
    std::fputs(fenetre::kUsage, stdout);
    return 0;
  }
  QApplication application(argc, argv);  // retire les options de Qt (-platform…)
  const fenetre::TOptions options =
      fenetre::LitOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.erreur.empty()) {
    std::fprintf(stderr, "lumo : %s\n%s", options.erreur.c_str(), fenetre::kUsage);
    return 2;
  }
  ChargeTraductionsQt();
  // Le pilote de la ligne de commande est pris par rapport au dossier de départ.
  std::optional<std::string> pilote;
  if (options.pilote) pilote = std::filesystem::absolute(*options.pilote).string();
  if (options.dossierPersonnel) {
    const std::optional<std::filesystem::path> dossier =
        PrepareDossierPersonnel(QDir::homePath().toStdString(), PilotesInstalles());
    if (dossier) std::filesystem::current_path(*dossier);
  }
  TForm1 fenetre;
  fenetre.FixePartage(options.partage);
  if (!options.sansEnregistrement) {
    enregistrement::TReglages reglages;
    reglages.chemin = options.enregistrements
                          ? std::filesystem::absolute(*options.enregistrements).string()
                          : enregistrement::CheminParDefaut();
    if (options.enregistrementsMax) reglages.tailleMax = *options.enregistrementsMax;
    if (!reglages.chemin.empty()) fenetre.Enregistre(std::move(reglages));
  }
  fenetre.show();
  if (options.web) {
    // L'adresse, jeton compris, pour l'ouvrir ou la donner aux élèves.
    if (const std::optional<std::string> adresse = fenetre.DemarreCourbes(options.port))
      std::printf("Courbes dans le navigateur : %s\n", adresse->c_str());
    else
      std::fprintf(stderr, "lumo : %s\n", std::string(fenetre::kCourbesImpossibles).c_str());
    std::fflush(stdout);
  }
  if (pilote) QTimer::singleShot(0, &fenetre, [&fenetre, &pilote] { fenetre.ChargeAuDepart(*pilote); });
  return application.exec();
}
