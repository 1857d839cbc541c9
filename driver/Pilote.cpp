// Chargement d'un pilote par la plate-forme : une bibliothèque, quinze noms cherchés.
#include "driver/Pilote.h"

#include <type_traits>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace driver {

namespace {

#ifdef _WIN32
using TModule = HMODULE;
using TAdresse = FARPROC;

TModule Ouvre(const std::string& chemin) { return LoadLibraryA(chemin.c_str()); }
TAdresse Cherche(TModule module, const char* nom) { return GetProcAddress(module, nom); }
#else
using TModule = void*;
using TAdresse = void*;

TModule Ouvre(const std::string& chemin) {
  // Sans « / », dlopen chercherait dans les dossiers du système : le fichier choisi est
  // celui du dossier courant.
  const std::string complet = chemin.find('/') == std::string::npos ? "./" + chemin : chemin;
  return dlopen(complet.c_str(), RTLD_NOW | RTLD_LOCAL);
}
TAdresse Cherche(TModule module, const char* nom) { return dlsym(module, nom); }
#endif

using TAffecte = void (*)(TPilote&, TAdresse);

template <auto membre>
void Affecte(TPilote& pilote, TAdresse adresse) {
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

TPilote ChargePilote(const std::string& chemin) {
  TPilote pilote;
  // Un chemin vide désignerait le programme lui-même (dlopen) : pas de bibliothèque.
  if (chemin.empty()) return pilote;
  // Jamais déchargée : les points d'entrée restent valables jusqu'à la fin du programme.
  const TModule module = Ouvre(chemin);
  if (module == nullptr) return pilote;
  for (const TEntree& entree : kEntrees) entree.affecte(pilote, Cherche(module, entree.nom));
  return pilote;
}

std::string CopieTexte(const char* texte) {
  return texte == nullptr ? std::string() : std::string(texte);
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
