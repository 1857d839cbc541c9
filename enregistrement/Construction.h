// Construction des résumés (Resume.h) des marches qui ne les ont pas tous : celles d'un fichier
// monté d'une version plus ancienne, les trous laissés par une reprise, les marches de la salle
// (jamais résumées par son écrivain). Un bloc n'est écrit qu'entier : celui d'une marche de la
// salle ne change plus (un tic déjà là n'est jamais réécrit). Un fil à elle, sa propre
// connexion et de petites transactions : le fil d'écriture ne l'attend qu'un instant (journal
// WAL : les lectures n'attendent personne). Une marche finie ou interrompue dont tous les blocs
// sont écrits est marquée (`resumee`) et n'est plus relue ; arrêtée en chemin, la construction
// reprend à la prochaine ouverture.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "enregistrement/Horloge.h"

namespace enregistrement {

class TBase;

class TConstruction {
 public:
  TConstruction(std::string chemin, std::shared_ptr<const THorloge> horloge);
  ~TConstruction();
  TConstruction(const TConstruction&) = delete;
  TConstruction& operator=(const TConstruction&) = delete;

  // Un passage de plus, après celui en cours ; `marche` : celle que le programme écrit, jamais
  // marquée. Sans effet après Arrete.
  void Lance(int64_t marche);
  // Arrêt au plus tard à la fin de la transaction en cours.
  void Arrete();
  // Attend la fin de tout passage lancé.
  void Attends();

  // Un passage, dans le fil de l'appelant (essais, et le fil de la construction).
  static void Passe(TBase& base, int64_t marche, const THorloge& horloge, const std::atomic<bool>& arret);

 private:
  void Boucle();

  const std::string chemin_;
  const std::shared_ptr<const THorloge> horloge_;
  std::mutex verrou_;
  std::condition_variable reveil_, fini_;
  bool demande_ = false, enCours_ = false;
  int64_t marche_ = 0;
  std::atomic<bool> arret_{false};
  std::thread fil_;
};

}  // namespace enregistrement
