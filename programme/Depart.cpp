/*
 * Turns the command line into options that no longer depend on the current folder, then may move
 * the process into the user's Lumo folder. LitLigne drives it: it parses, makes the file paths
 * absolute, then finds the home folder and has PrepareDossierPersonnel fill it with links.
 * Failures to find, create or enter that folder are not reported; the program carries on from
 * where it was launched.
 */
#include "programme/Depart.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace programme {

namespace fs = std::filesystem;

namespace {

// Maison de l'utilisateur : $HOME, sinon celle de son compte.
std::optional<fs::path> Maison() {
#ifdef _WIN32
  return std::nullopt;
#else
  // An empty HOME counts as unset and falls through to the account entry.
  if (const char* maison = std::getenv("HOME"); maison != nullptr && *maison != '\0') return fs::path(maison);
  if (const passwd* compte = getpwuid(getuid()); compte != nullptr && compte->pw_dir != nullptr)
    return fs::path(compte->pw_dir);
  return std::nullopt;
#endif
}

}  // namespace

std::string Absolu(const std::string& chemin) {
  // Par char8_t : sous Windows, un std::string irait par la page de code.
  std::error_code erreur;
  const fs::path absolu = fs::absolute(fs::path(std::u8string(chemin.begin(), chemin.end())), erreur);
  if (erreur) return chemin;
  // Purely textual: from /home/a, "../b/./p.so" becomes /home/b/p.so without consulting the disk,
  // so the file need not exist.
  const std::u8string texte = absolu.lexically_normal().u8string();
  return std::string(texte.begin(), texte.end());
}

TOptions LitLigne(const std::vector<std::string>& arguments,
                  const std::optional<fs::path>& pilotesInstalles) {
  TOptions options = LitOptions(arguments);
  if (!options.erreur.empty() || options.aide) return options;
  // Avant tout changement de dossier : relatifs au dossier d'où l'utilisateur a lancé.
  if (options.pilote) options.pilote = Absolu(*options.pilote);
  if (options.enregistrements) options.enregistrements = Absolu(*options.enregistrements);
  if (options.mqtt && options.mqtt->ca) options.mqtt->ca = Absolu(*options.mqtt->ca);
  if (options.mqtt && options.mqtt->identifiants) options.mqtt->identifiants = Absolu(*options.mqtt->identifiants);
  if (options.dossierPersonnel && pilotesInstalles) {
    const std::optional<fs::path> maison = Maison();
    std::error_code erreur;
    if (maison)
      if (const std::optional<fs::path> dossier = PrepareDossierPersonnel(*maison, *pilotesInstalles))
        fs::current_path(*dossier, erreur);
  }
  return options;
}

std::optional<fs::path> PrepareDossierPersonnel(const fs::path& maison, const fs::path& pilotes) {
  std::error_code erreur;
  const fs::path dossier = maison / "Lumo";
  fs::create_directories(dossier, erreur);
  if (!fs::is_directory(dossier, erreur)) return std::nullopt;
  // With the error_code form, an unreadable driver folder gives an empty loop, and the personal
  // folder is still returned.
  for (const fs::directory_entry& entree : fs::directory_iterator(pilotes, erreur)) {
    if (!entree.is_regular_file(erreur) || entree.path().extension() != ".so") continue;
    const fs::path lien = dossier / entree.path().filename();
    const fs::file_status etat = fs::symlink_status(lien, erreur);
    // symlink_status looks at the link itself while exists follows it, which is how a dead link is
    // told apart. Once removed, control reaches create_symlink below; a live link or a real file
    // takes the continue.
    if (fs::is_symlink(etat) && !fs::exists(lien, erreur)) fs::remove(lien, erreur);  // mort
    else if (fs::exists(etat)) continue;  // déjà là, ou un fichier de l'utilisateur
    fs::create_symlink(entree.path(), lien, erreur);
  }
  return dossier;
}

// For /usr/bin, parent_path gives /usr and the result is /usr/lib/lumo/pilotes.
fs::path PilotesInstalles(const fs::path& dossierProgramme) {
  return dossierProgramme.parent_path() / "lib" / "lumo" / "pilotes";
}

}  // namespace programme
