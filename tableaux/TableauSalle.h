// « Tableau de la salle » : les postes côte à côte sur une grille de temps commune, lus dans le
// fichier des enregistrements de la salle (les marches qui ont un poste, enregistrement/Salle.h).
//
// GET /api/salle.csv?de=T0&a=T1[&pas=MS] : T0 et T1 en µs depuis 1970 (comme l'aperçu), pas en
// millisecondes (1000 sans lui). Une ligne par instant T0, T0 + pas … jusqu'à T1 ; une colonne
// par voie de chaque poste (celles de ses marches qui touchent la plage, nommées par la
// première), titrée « banc-1 · Sinus (V) », les postes par nom, leurs voies EA, SA, EB puis SB
// par indice. Cellule : la valeur du dernier tic du poste à l'instant de la ligne
// ou avant, à moins d'un pas, sinon vide (ou vide si la voie n'est pas scrutée à ce tic) ; EA la
// valeur affichée (après formule), SA l'envoyée, EB et SB l'état, comme le tableau d'une marche.
// Format de TableauCsv.h : marque d'ordre des octets, « ; », virgule décimale, CR LF ; colonnes
// « Heure » (heure locale ISO 8601 de la ligne) et « Secondes » (depuis T0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "enregistrement/Lecture.h"
#include "tableaux/Telechargement.h"

namespace tableaux {

inline constexpr int64_t kPasSalleDefautMs = 1000;
inline constexpr int64_t kPasSalleMinMs = 10;
inline constexpr int64_t kPasSalleMaxMs = 86'400'000;  // un jour
inline constexpr int64_t kLignesSalleMax = 100'000;

struct TGrilleSalle {
  int64_t de = 0, a = 0;  // µs depuis 1970, a compris
  int64_t pas = 0;        // µs
  int64_t Lignes() const { return (a - de) / pas + 1; }
};

// La grille des paramètres de l'adresse (textes tels que reçus, absents : nullopt), ou le texte
// du refus (400).
std::variant<TGrilleSalle, std::string> LitGrille(const std::optional<std::string>& de,
                                                  const std::optional<std::string>& a,
                                                  const std::optional<std::string>& pas);

// Le tableau, lu morceau par morceau dans un fil de lecture : quelques centaines de lignes à la
// fois, chaque marche lue jusqu'au dernier tic présent à la construction.
class TTableauSalle : public TTableau {
 public:
  // Lève enregistrement::TErreurSqlite si la base ne peut être lue (TSchemaPlusRecent si elle
  // vient d'un Lumo plus récent).
  TTableauSalle(const std::string& base, TGrilleSalle grille);
  std::optional<std::string> Morceau() override;
  bool Lent() const override { return true; }
  // Colonnes de voies (sans Heure ni Secondes).
  std::size_t Colonnes() const { return colonnes_; }
  // La base est devenue illisible pendant la lecture : le tableau s'est arrêté là.
  bool Coupe() const { return coupe_; }

 private:
  struct TMarcheLue {
    int64_t id = 0;
    int64_t dernier = 0;                     // numéro du dernier tic présent à la construction
    std::vector<char> voies;                 // par colonne du poste : la marche a-t-elle cette voie ?
  };
  struct TPosteLu {
    std::vector<std::pair<common::TGenre, int>> voies;  // ses colonnes
    std::vector<TMarcheLue> marches;
  };
  // Les cellules du poste pour les lignes [k0, k1], chacune précédée de « ; ».
  void Cellules(TPosteLu& poste, int64_t k0, int64_t k1, std::vector<std::string>& lignes);

  enregistrement::TLecture lecture_;
  const TGrilleSalle grille_;
  std::vector<TPosteLu> postes_;
  std::string entete_;
  std::size_t colonnes_ = 0;
  int64_t parMorceau_ = 1;
  int64_t prochaine_ = 0;  // prochaine ligne de la grille
  bool entete_envoyee_ = false, fini_ = false, coupe_ = false;
};

}  // namespace tableaux
