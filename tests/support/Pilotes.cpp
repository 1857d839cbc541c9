// Pilotes construits avec le projet, vus des essais.
#include "support/Pilotes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "driver/lumo_pilote.h"

namespace support {

namespace {

// The member is a template argument, so each instantiation is an ordinary function without state,
// which fits the plain function pointer held in TChampPilote.
template <auto membre>
void* Adresse(const driver::TPilote& pilote) {
  return reinterpret_cast<void*>((pilote.*membre).Fonction());
}

}  // namespace

#if defined(_WIN32)
const char* const kSuffixePilote = ".dll";
#elif defined(__APPLE__)
const char* const kSuffixePilote = ".dylib";
#else
const char* const kSuffixePilote = ".so";
#endif

// The size is fixed at 15: an extra row does not compile, but a missing one would leave a last
// entry with null pointers, which NomsPresents would call.
const std::array<TChampPilote, 15> kChampsPilote = {{
    {"stddetail", Adresse<&driver::TPilote::stddetail>},
    {"stdtitre", Adresse<&driver::TPilote::stdtitre>},
    {"stdnea", Adresse<&driver::TPilote::stdnea>},
    {"stdea", Adresse<&driver::TPilote::stdea>},
    {"stdnead", Adresse<&driver::TPilote::stdnead>},
    {"stdead", Adresse<&driver::TPilote::stdead>},
    {"stdsad", Adresse<&driver::TPilote::stdsad>},
    {"stdnsad", Adresse<&driver::TPilote::stdnsad>},
    {"stdsb", Adresse<&driver::TPilote::stdsb>},
    {"stdnsb", Adresse<&driver::TPilote::stdnsb>},
    {"stdeb", Adresse<&driver::TPilote::stdeb>},
    {"stdneb", Adresse<&driver::TPilote::stdneb>},
    {"stdrsad", Adresse<&driver::TPilote::stdrsad>},
    {"stdrsb", Adresse<&driver::TPilote::stdrsb>},
    {"stdcalibration", Adresse<&driver::TPilote::stdcalibration>},
}};

// A null address means the entry point is absent. The set sorts the names, so comparing two
// results does not depend on the order of the table.
std::set<std::string> NomsPresents(const driver::TPilote& pilote) {
  std::set<std::string> noms;
  for (const TChampPilote& champ : kChampsPilote)
    if (champ.adresse(pilote) != nullptr) noms.insert(champ.nom);
  return noms;
}

std::string CheminPilote(const std::string& nom) {
  return std::string(LUMO_DOSSIER_PILOTES) + "/" + nom + kSuffixePilote;
}

std::string CheminSource(const std::string& relatif) {
  return std::string(LUMO_DOSSIER_SOURCES) + "/" + relatif;
}

PiloteEssai::PiloteEssai(const std::string& nom) : PiloteEssai(nom, CheminPilote(nom)) {}

// ADD_FAILURE marks the test as failed but does not stop it: the object is still built, with
// module_ null.
PiloteEssai::PiloteEssai(const std::string& nom, const std::string& chemin) : nom_(nom) {
  module_ = driver::OuvreBibliotheque(chemin);
  if (module_ == nullptr) ADD_FAILURE() << "pilote d'essai " << nom << " introuvable : " << chemin;
}

void* PiloteEssai::Symbole(const char* nom) const {
  return driver::ChercheSymbole(module_, nom);
}

// The failure recorded here does not interrupt the test either, so each caller checks for null
// before calling through the address.
void* PiloteEssai::Requis(const char* nom) const {
  void* adresse = Symbole(nom);
  if (adresse == nullptr) ADD_FAILURE() << "le pilote " << nom_ << " n'exporte pas " << nom;
  return adresse;
}

// The driver returns its journal as one text, one call per line. It is cut into separate strings:
// "a\nb\n" gives two entries, with no empty one after the final newline.
std::vector<std::string> PiloteEssai::Journal() const {
  using TJournal = const char*(LUMO_APPEL*)(void);
  std::vector<std::string> lignes;
  auto journal = reinterpret_cast<TJournal>(Requis("essai_journal"));
  // The list is empty here too, but Requis has already failed the test, so a missing entry point
  // cannot pass for an empty journal.
  if (journal == nullptr) return lignes;
  std::istringstream flux(journal());
  for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
  return lignes;
}

void PiloteEssai::Efface() const {
  using TEfface = void(LUMO_APPEL*)(void);
  if (auto efface = reinterpret_cast<TEfface>(Requis("essai_efface"))) efface();
}

// The genre crosses the library boundary as an int32_t. The cast from void* checks nothing, so
// this signature and its calling convention must match those of the exported function.
void PiloteEssai::Voies(common::TGenre genre, int n) const {
  using TVoies = void(LUMO_APPEL*)(int32_t, int32_t);
  if (auto voies = reinterpret_cast<TVoies>(Requis("essai_voies")))
    voies(static_cast<int32_t>(genre), n);
}

void PiloteEssai::Valeur(common::TGenre genre, int i, double v) const {
  using TValeur = void(LUMO_APPEL*)(int32_t, int32_t, double);
  if (auto valeur = reinterpret_cast<TValeur>(Requis("essai_valeur")))
    valeur(static_cast<int32_t>(genre), i, v);
}

void PiloteEssai::Nom(common::TGenre genre, int i, const std::string& texte) const {
  using TNom = void(LUMO_APPEL*)(int32_t, int32_t, const char*);
  // The driver receives a pointer into texte, valid only as long as that string lives and is not
  // modified.
  if (auto nom = reinterpret_cast<TNom>(Requis("essai_nom")))
    nom(static_cast<int32_t>(genre), i, texte.c_str());
}

}  // namespace support
