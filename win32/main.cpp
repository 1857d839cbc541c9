// Démarrage : l'état de la trace et le vocabulaire des expressions sont statiques ; les
// contrôles communs, puis Form1, affichée jusqu'à sa fermeture. Ligne de commande : voir
// fenetre/Options.h ; une erreur ou --aide s'affichent dans une boîte. Lancé depuis une console,
// il y écrit l'adresse des courbes et le message d'un arrêt fatal.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "enregistrement/Chemin.h"
#include "fenetre/Options.h"
#include "win32/BoiteOui.h"
#include "win32/Boucle.h"
#include "win32/Console.h"
#include "win32/Larges.h"
#include "win32/Ulumo1.h"

namespace {

// Les arguments après le nom du programme, en UTF-8.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  int n = 0;
  LPWSTR* liste = CommandLineToArgvW(GetCommandLineW(), &n);
  if (liste == nullptr) return arguments;
  for (int i = 1; i < n; ++i) arguments.push_back(EnUtf8(liste[i]));
  LocalFree(liste);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int commande) {
  RattacheConsole();
  const fenetre::TOptions options = fenetre::LitOptions(Arguments());
  if (!options.erreur.empty() || options.aide) {
    const std::string texte = options.erreur.empty() ? fenetre::kUsage : options.erreur + "\n\n" + fenetre::kUsage;
    BoiteOui(nullptr, options.erreur.empty() ? MB_ICONINFORMATION : MB_ICONERROR, "Lumo", texte);
    return options.erreur.empty() ? 0 : 2;
  }
  const INITCOMMONCONTROLSEX communs{sizeof communs,
                                     ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&communs);
  TForm1 fenetre;
  fenetre.FixePartage(options.partage);
  if (!options.sansEnregistrement) {
    enregistrement::TReglages reglages;
    reglages.chemin = options.enregistrements.value_or(enregistrement::CheminParDefaut());
    if (options.enregistrementsMax) reglages.tailleMax = *options.enregistrementsMax;
    if (!reglages.chemin.empty()) fenetre.Enregistre(std::move(reglages));
  }
  fenetre.Montre(commande);
  if (options.web) {
    // L'adresse, jeton compris, sur la sortie standard ; une boîte si le port est pris.
    if (const std::optional<std::string> adresse = fenetre.DemarreCourbes(options.port)) {
      std::printf("Courbes dans le navigateur : %s\n", adresse->c_str());
      std::fflush(stdout);
    } else {
      fenetre.MontreErreur(std::string(fenetre::kCourbesImpossibles) + ".");
    }
  }
  if (options.pilote) fenetre.ChargeAuDepart(*options.pilote);
  return BoucleMessages();
}
