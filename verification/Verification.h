// Vérification d'un pilote pour les fabricants d'interfaces (lumo-pilote verifie) : le pilote
// chargé comme Lumo le charge, ses points d'entrée, la découverte de ses voies, ses valeurs,
// ses sorties et la durée de ses appels, chaque constat avec sa gravité.
#pragma once

#include <string>
#include <vector>

namespace verification {

enum class TGravite { Erreur, Avertissement, Note };

struct TConstat {
  TGravite gravite = TGravite::Note;
  std::string point;  // point d'entrée ou genre concerné ; vide pour le pilote entier
  std::string texte;
  bool operator==(const TConstat&) const = default;
};

struct TRapport {
  std::string pilote;
  bool charge = false;  // faux : le fichier n'a pu être chargé, rien d'autre n'est vérifié
  std::vector<TConstat> constats;
  int Nombre(TGravite gravite) const;
};

// Un appel au pilote au-delà de cette durée fait manquer le tic de 200 ms : une erreur.
constexpr double kAppelMaxMs = 20;

TRapport Verifie(const std::string& chemin);

// Une ligne par constat (« erreur : stdead : … »), puis le bilan.
std::string EnTexte(const TRapport& rapport);
std::string EnJson(const TRapport& rapport);
// 0 sans erreur, 1 avec, 2 quand le fichier n'a pu être chargé.
int StatutDeSortie(const TRapport& rapport);

}  // namespace verification
