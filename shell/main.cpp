// Lumo sous Linux : la ligne de commande (programme/Options.h), l'application Qt en français,
// puis Form1 et le programme qu'elle montre, jusqu'à sa fermeture.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "programme/Depart.h"
#include "shell/Demarrage.h"
#include "shell/Ulumo1.h"

int main(int argc, char** argv) {
  // L'aide se lit sans écran.
  if (programme::LitOptions(std::vector<std::string>(argv + 1, argv + argc)).aide) {
    std::fputs(programme::kUsage, stdout);
    return 0;
  }
  QApplication application(argc, argv);  // retire les options de Qt (-platform…)
  const programme::TOptions options = programme::LitLigne(
      std::vector<std::string>(argv + 1, argv + argc),
      programme::PilotesInstalles(QCoreApplication::applicationDirPath().toStdString()));
  if (!options.erreur.empty()) {
    std::fprintf(stderr, "lumo : %s\n%s", options.erreur.c_str(), programme::kUsage);
    return 2;
  }
  ChargeTraductionsQt();
  TForm1 fenetre;
  fenetre.Programme().Configure(options);
  fenetre.show();
  QTimer::singleShot(0, &fenetre, [&] { fenetre.Programme().Demarre(options); });
  return application.exec();
}
