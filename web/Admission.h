// Admission des connexions : un nombre borné en tout et par adresse, pour qu'aucun client ne
// prenne toute la place ni tous les descripteurs du programme. Une connexion de trop n'attend
// pas : elle prend la place de la plus ancienne connexion libre (qui n'envoie encore qu'une
// requête, ou n'en envoie pas), d'abord parmi celles de l'adresse qui en tient le plus ; sans
// connexion libre à reprendre, elle est refusée. Une requête qui arrive est ainsi lue même
// quand un client garde des centaines de connexions muettes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace web {

class TAdmission {
 public:
  TAdmission(std::size_t total, std::size_t parAdresse);

  struct TDecision {
    uint64_t id = 0;       // la connexion admise, 0 si elle est refusée
    uint64_t evincee = 0;  // la connexion à fermer pour lui faire place, 0 sans elle
  };
  // Une connexion de `adresse` arrive ; admise, elle est libre (elle n'a pas encore de requête).
  // L'évincée est déjà retirée.
  TDecision Admets(const std::string& adresse);
  // Occupée : sa requête est lue et servie (réponse, flux, téléchargement) ; libre sinon.
  void Occupe(uint64_t id, bool occupee);
  void Retire(uint64_t id);  // sans effet pour une connexion déjà retirée
  std::size_t Nombre() const { return places_.size(); }
  std::size_t Total() const { return total_; }

 private:
  struct TPlace {
    std::string adresse;
    bool occupee = false;
  };
  std::size_t Nombre(const std::string& adresse) const;

  std::size_t total_, parAdresse_;
  std::map<uint64_t, TPlace> places_;  // par ordre d'arrivée
  uint64_t suivant_ = 1;
};

}  // namespace web
