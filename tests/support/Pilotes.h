// Pilotes construits avec le projet, vus des essais : chemins, et fonctions propres aux pilotes
// d'essai (journal des appels, réglages) cherchées dans la bibliothèque.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "common/Voies.h"
#include "driver/Pilote.h"

namespace support {

// Suffixe des bibliothèques de la plate-forme : « .so », « .dll ».
extern const char* const kSuffixePilote;

// Chemin du pilote construit : CheminPilote("simulateur") → <construction>/pilotes/simulateur.so.
std::string CheminPilote(const std::string& nom);

// Chemin d'un fichier des sources : CheminSource("pilotes/essais/faux.so").
std::string CheminSource(const std::string& relatif);

// Les quinze champs de TPilote, chacun vu par son nom exporté.
struct TChampPilote {
  const char* nom;
  void* (*adresse)(const driver::TPilote& pilote);
};
extern const std::array<TChampPilote, 15> kChampsPilote;

// Noms des points d'entrée présents dans la table.
std::set<std::string> NomsPresents(const driver::TPilote& pilote);

// Un pilote d'essai, chargé (ou retrouvé s'il l'est déjà : même bibliothèque que celle de
// ChargePilote, jamais déchargée). Un point d'essai manquant est une faute de l'essai.
class PiloteEssai {
 public:
  explicit PiloteEssai(const std::string& nom);
  // Le même, pris à un autre chemin (une copie du pilote construit, par exemple).
  PiloteEssai(const std::string& nom, const std::string& chemin);

  // Appels reçus depuis le chargement ou le dernier Efface, « stdsad(1,2.5) », dans l'ordre.
  std::vector<std::string> Journal() const;
  // Vide le journal et remet le pilote dans son état de départ.
  void Efface() const;

  // Réglages de l'enregistreur : nombre de voies d'un genre (0 à 16), valeur rendue pour
  // une voie (EA lue, SA relue, EB lue, SB relue), nom d'une voie (vide : un trou).
  void Voies(common::TGenre genre, int n) const;
  void Valeur(common::TGenre genre, int i, double v) const;
  void Nom(common::TGenre genre, int i, const std::string& nom) const;

  // Adresse d'un nom exporté par le pilote, nullptr s'il ne l'exporte pas.
  void* Symbole(const char* nom) const;

 private:
  void* Requis(const char* nom) const;

  std::string nom_;
  void* module_ = nullptr;
};

}  // namespace support
