// Lecture des marches enregistrées, pour la vue web et les essais : la base ouverte en lecture
// seule, à côté des programmes qui y écrivent (journal WAL : personne n'attend personne). Un
// fichier d'avant la version 4 se lit de même, ses marches sans poste.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Voies.h"
#include "enregistrement/Horloge.h"
#include "enregistrement/Sqlite.h"
#include "releve/Releve.h"

namespace enregistrement {

struct TMarche {
  int64_t id = 0;
  int64_t debut = 0;  // µs depuis 1970
  int64_t fin = 0;    // µs ; 0 quand elle n'est pas écrite (en cours, ou interrompue)
  int64_t vu = 0;     // dernier commit
  std::string pilote, detail;
  int64_t tics = 0;
  bool enCours = false;  // fin non écrite et revue il y a moins de kEnCoursUs
  std::string poste;     // le poste dont la salle a enregistré la marche ; vide : celle du programme
};

struct TVoieEnregistree {
  common::TGenre genre = common::TGenre::EA;
  int indice = 0;
  std::string nom;
};

struct TFormuleDatee {
  int64_t instant = 0;
  int indice = 0;
  std::string texte;
};

class TLecture {
 public:
  // Lève TErreurSqlite si le fichier ne peut être lu, TSchemaPlusRecent (Schema.h) s'il vient
  // d'un Lumo plus récent ; un fichier plus ancien se lit tel quel. L'horloge dit si une marche
  // est encore en cours.
  explicit TLecture(const std::string& chemin, std::shared_ptr<const THorloge> horloge = HorlogeSysteme());

  // Les marches, de la plus récente à la plus ancienne.
  std::vector<TMarche> Marches();
  std::optional<TMarche> Marche(int64_t id);
  std::vector<TVoieEnregistree> Voies(int64_t id);  // EA, SA, EB puis SB, par indice
  std::vector<TFormuleDatee> Formules(int64_t id);  // dans l'ordre du temps
  // Instants du premier et du dernier tic de la marche ; faux sans tic.
  bool Bornes(int64_t id, int64_t& debut, int64_t& fin);
  // Numéro du dernier tic de la marche (une marche de la salle peut avoir des trous : ce n'est
  // pas toujours son nombre de tics) ; 0 sans tic.
  int64_t DernierNumero(int64_t id);
  // Le plus petit numéro de tic dont l'instant est au moins `instant` ; 0 sans un tel tic.
  int64_t NumeroDepuis(int64_t id, int64_t instant);
  // Le dernier tic lisible à `instant` ou avant, de numéro au plus `haut` : son numéro, le relevé
  // (l'instant remis) ; rien sans lui.
  std::optional<std::pair<int64_t, releve::TReleve>> TicAvant(int64_t id, int64_t instant, int64_t haut);
  // Chaque tic de la marche dont le numéro suit `apres`, dans l'ordre, l'instant remis dans
  // le relevé ; f rend faux pour arrêter. Un tic illisible est sauté. Rend le nombre parcouru.
  int64_t Parcourt(int64_t id, const std::function<bool(int64_t n, const releve::TReleve&)>& f,
                   int64_t apres = 0);
  // La base, pour l'aperçu, qui y lit tics et résumés à sa façon.
  TBase& Base() { return base_; }

  // Le plus petit numéro de [bas, haut] dont le tic est à `instant` ou après, par dichotomie
  // (les instants croissent avec les numéros ; des numéros peuvent manquer) ; haut + 1 s'il n'y
  // en a pas. depuis : sql::kTicDepuis, sa marche liée.
  static int64_t PremierDepuis(TRequete& depuis, int64_t bas, int64_t haut, int64_t instant);

 private:
  int64_t Maintenant() const;

  TBase base_;
  std::shared_ptr<const THorloge> horloge_;
};

}  // namespace enregistrement
