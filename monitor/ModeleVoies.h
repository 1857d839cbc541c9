// Modèle des voies, tenu par le panneau : ce que le dernier chargement a découvert (détail,
// existence et nom de chaque voie), les consignes des sorties analogiques, les transformations
// et le relevé du dernier tic. Les fenêtres le montrent ; la scrutation, les contrôles,
// l'historique et la vue web le lisent, jamais une fenêtre.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/Voies.h"
#include "driver/Decouverte.h"
#include "monitor/Transformations.h"
#include "releve/Releve.h"

namespace monitor {

// Consignes des sorties analogiques au départ, que leurs éditions montrent d'abord.
inline constexpr std::array<std::string_view, 4> kConsignesDepart = {"valeurSA0", "valeurSA1",
                                                                     "valeurSA2", "valeurSA3"};

struct TVoieModele {
  bool existe = false;  // découverte ; seules les voies existantes sont scrutées
  std::string nom;      // dernier nom donné par un pilote, gardé quand la voie disparaît
};

class TModeleVoies {
 public:
  TModeleVoies();

  // Fin de la découverte d'un chargement. Un genre sans point de nom reste tel qu'il était,
  // voies existantes comprises ; sinon ses voies disparaissent, puis chaque voie découverte
  // existe sous son nom. Une voie qu'un nouveau chargement ne nomme plus garde son nom.
  void Place(const driver::TDecouverte& decouverte);

  bool Existe(common::TGenre genre, int i) const;
  const std::string& Nom(common::TGenre genre, int i) const;
  // Consigne de la sortie analogique k : le texte de son édition, tel que tapé ou posé (un
  // texte posé différent vaut une frappe : la fenêtre rapporte l'un et l'autre). Au départ,
  // le texte de départ de l'édition.
  const std::string& Consigne(int k) const { return consignes_.at(k); }
  // Vrai quand le texte change la consigne.
  bool FixeConsigne(int k, const std::string& texte);
  // Texte de stddetail du dernier chargement, vide sans lui.
  const std::string& Detail() const { return detail_; }

  // Formules et fonctions compilées des voies analogiques.
  TTransformations transformations;
  // Ce que le dernier tic a lu, calculé et envoyé (états des sorties binaires compris).
  releve::TReleve dernier;

 private:
  std::string detail_;
  std::array<std::string, 4> consignes_;
  std::array<std::array<TVoieModele, 8>, 4> voies_;  // [genre][indice] ; SA : 0 à 3
};

}  // namespace monitor
