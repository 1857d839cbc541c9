/*
 * Turns the command-line arguments into a TOptions in a single pass from left to right. Problems
 * are reported as text in erreur, and the first one stops the reading, so fields set by earlier
 * arguments keep their values.
 */
#include "fenetre/Options.h"

#include <string_view>

namespace fenetre {

const char* const kUsage =
    "Usage : lumo [--web[=PORT]] [--partage] [--dossier-personnel] [pilote]\n"
    "  pilote               bibliothèque pilote chargée au démarrage\n"
    "  --web[=PORT]         courbes dans le navigateur dès le démarrage (adresse affichée)\n"
    "  --partage            courbes visibles du réseau local, pas seulement de ce poste\n"
    "  --dossier-personnel  démarre dans ~/Lumo, avec les pilotes installés\n"
    "  --aide               ce texte\n";

namespace {

std::optional<uint16_t> Port(std::string_view texte) {
  // Five digits at most keep the sum below 100000, so it cannot overflow before the range check.
  // Leading zeros count as digits: "00080" gives 80, "000080" is refused.
  if (texte.empty() || texte.size() > 5) return std::nullopt;
  unsigned valeur = 0;
  for (const char c : texte) {
    if (c < '0' || c > '9') return std::nullopt;
    valeur = valeur * 10 + static_cast<unsigned>(c - '0');
  }
  if (valeur == 0 || valeur > 65535) return std::nullopt;
  return static_cast<uint16_t>(valeur);
}

}  // namespace

TOptions LitOptions(const std::vector<std::string>& arguments) {
  TOptions options;
  bool fin = false;
  for (const std::string& argument : arguments) {
    const std::string_view a = argument;
    // After the first "--", whatever follows is taken as a pilote, even with a leading dash.
    if (!fin && a == "--") {
      fin = true;
    } else if (!fin && a.starts_with("-")) {
      if (a == "--web") {
        options.web = true;
      } else if (a.starts_with("--web=")) {
        options.web = true;
        // Skips the six characters of "--web="; an empty remainder gives no port and hence an
        // error, unlike plain "--web", which leaves port untouched.
        options.port = Port(a.substr(6));
        if (!options.port) options.erreur = "port incorrect : " + argument;
      } else if (a == "--partage") {
        options.partage = true;
      } else if (a == "--dossier-personnel") {
        options.dossierPersonnel = true;
      } else if (a == "--aide" || a == "--help" || a == "-h") {
        options.aide = true;
      } else {
        options.erreur = "option inconnue : " + argument;
      }
    } else if (options.pilote) {
      options.erreur = "un seul pilote : " + argument;
    } else {
      options.pilote = argument;
    }
    if (!options.erreur.empty()) break;
  }
  return options;
}

}  // namespace fenetre
