// Chargement d'un pilote par la plate-forme : une bibliothèque, quinze noms cherchés.
#include "driver/Pilote.h"

#include <cstring>
#include <type_traits>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "common/NomLarge.h"
#else
#include <dlfcn.h>
#endif

namespace driver {

namespace {

using TAffecte = void (*)(TPilote&, void*);

template <auto membre>
void Affecte(TPilote& pilote, void* adresse) {
  using TPoint = std::remove_reference_t<decltype(pilote.*membre)>;
  pilote.*membre = reinterpret_cast<TPoint>(adresse);
}

struct TEntree {
  const char* nom;
  TAffecte affecte;
};

// Les quinze noms, dans l'ordre où ils sont cherchés.
constexpr TEntree kEntrees[] = {
    {"stddetail", Affecte<&TPilote::stddetail>},
    {"stdtitre", Affecte<&TPilote::stdtitre>},
    {"stdnea", Affecte<&TPilote::stdnea>},
    {"stdea", Affecte<&TPilote::stdea>},
    {"stdnead", Affecte<&TPilote::stdnead>},
    {"stdead", Affecte<&TPilote::stdead>},
    {"stdsad", Affecte<&TPilote::stdsad>},
    {"stdnsad", Affecte<&TPilote::stdnsad>},
    {"stdsb", Affecte<&TPilote::stdsb>},
    {"stdnsb", Affecte<&TPilote::stdnsb>},
    {"stdeb", Affecte<&TPilote::stdeb>},
    {"stdneb", Affecte<&TPilote::stdneb>},
    {"stdrsad", Affecte<&TPilote::stdrsad>},
    {"stdrsb", Affecte<&TPilote::stdrsb>},
    {"stdcalibration", Affecte<&TPilote::stdcalibration>},
};

}  // namespace

void* OuvreBibliotheque(const std::string& chemin) {
  // Un chemin vide désignerait le programme lui-même, un octet nul couperait le chemin : pas
  // de bibliothèque.
  if (chemin.empty() || chemin.find('\0') != std::string::npos) return nullptr;
#ifdef _WIN32
  // Sans séparateur, LoadLibraryW chercherait aussi dans les dossiers du système : le
  // fichier choisi est celui du dossier courant.
  const bool nu = chemin.find_first_of("\\/:") == std::string::npos;
  // Un nom que Windows ne peut pas recevoir ne charge rien.
  const std::optional<std::wstring> nom = common::NomLarge(nu ? ".\\" + chemin : chemin);
  if (!nom) return nullptr;
  // Un échec n'est pas signalé : pas de boîte du système pour une DLL manquante ou abîmée.
  DWORD ancien = 0;
  const bool mode = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &ancien);
  const HMODULE module = LoadLibraryW(nom->c_str());
  if (mode) SetThreadErrorMode(ancien, nullptr);
  return reinterpret_cast<void*>(module);
#else
  const std::string complet = chemin.find('/') == std::string::npos ? "./" + chemin : chemin;
  return dlopen(complet.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void* ChercheSymbole(void* bibliotheque, const char* nom) {
  if (bibliotheque == nullptr) return nullptr;
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(bibliotheque), nom));
#else
  return dlsym(bibliotheque, nom);
#endif
}

TPilote ChargePilote(const std::string& chemin) {
  TPilote pilote;
  // Jamais déchargée : les points d'entrée restent valables jusqu'à la fin du programme.
  void* const module = OuvreBibliotheque(chemin);
  if (module == nullptr) return pilote;
  for (const TEntree& entree : kEntrees)
    entree.affecte(pilote, ChercheSymbole(module, entree.nom));
  return pilote;
}

std::string CopieTexte(const char* texte) {
  if (texte == nullptr) return std::string();
  // Jamais plus de kTexteMax octets lus : un texte sans fin n'emmène pas la lecture au loin.
  const std::size_t n = ::strnlen(texte, kTexteMax);
#ifdef _WIN32
  // Le pilote écrit dans la page de code ANSI de la machine ; Lumo travaille en UTF-8.
  if (n == 0) return std::string();
  const int octets = static_cast<int>(n);
  const int unites = ::MultiByteToWideChar(CP_ACP, 0, texte, octets, nullptr, 0);
  if (unites <= 0) return std::string();
  std::wstring large(static_cast<std::size_t>(unites), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, texte, octets, large.data(), unites);
  const int taille = ::WideCharToMultiByte(CP_UTF8, 0, large.data(), unites, nullptr, 0,
                                           nullptr, nullptr);
  if (taille <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(taille), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, large.data(), unites, utf8.data(), taille, nullptr, nullptr);
  return utf8;
#else
  return std::string(texte, n);
#endif
}

TNomVoie PointNom(const TPilote& pilote, common::TGenre genre) {
  switch (genre) {
    case common::TGenre::EA:
      return pilote.stdnead;
    case common::TGenre::SA:
      return pilote.stdnsad;
    case common::TGenre::EB:
      return pilote.stdneb;
    case common::TGenre::SB:
      return pilote.stdnsb;
  }
  return nullptr;
}

std::string NomVoie(const TPilote& pilote, common::TGenre genre, int32_t i) {
  const TNomVoie nom = PointNom(pilote, genre);
  return nom == nullptr ? std::string() : CopieTexte(nom(i));
}

}  // namespace driver
