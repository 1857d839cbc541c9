// Relais des réveils vers le serveur : le tic (ou le fil de traitement de la salle) ne réveille
// que le fil du relais, qui prévient à son tour le fil du serveur. Le tic ne fait ainsi
// qu'ajouter sous un verrou bref, quel que soit le nombre de clients. En mode salle, un seul
// relais attend la génération de la salle pour tous ses postes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "historique/Historique.h"
#include "salle/Salle.h"

namespace web {

class TRelais {
 public:
  // `reveil` est appelé dans le fil du relais à chaque relevé ou marche nouvelle (plusieurs
  // tics proches peuvent n'en faire qu'un) ; son fil part aussitôt.
  TRelais(historique::THistorique& historique, std::function<void()> reveil);
  // De même à chaque changement d'un poste de la salle.
  TRelais(salle::TSalle& salle, std::function<void()> reveil);
  ~TRelais();  // arrête et attend son fil, aussitôt
  TRelais(const TRelais&) = delete;
  TRelais& operator=(const TRelais&) = delete;

 private:
  void Relaie(uint64_t dernier, uint64_t marche);
  void RelaieSalle(uint64_t generation);

  historique::THistorique* historique_ = nullptr;
  salle::TSalle* salle_ = nullptr;
  std::function<void()> reveil_;
  std::atomic<bool> ferme_{false};
  std::thread fil_;
};

}  // namespace web
