// Historique des tics : anneau borné des derniers relevés, numérotés, et description des voies
// de la marche en cours. Le fil de la fenêtre y ajoute sous un verrou bref ; les lecteurs (le
// serveur web) copient ce qu'il leur faut sous le même verrou et travaillent hors de lui.
//
// Mémoire fixe, prise à la construction : sizeof(TEntree) × capacité. Sur x86-64 (Linux comme
// Windows) une entrée fait 256 octets : 18 000 relevés, une heure à 5 tics par seconde, tiennent
// en 4 608 000 octets (4,4 Mio), plus les textes de la description.
//
// Un nouveau chargement commence une nouvelle marche : l'anneau est vidé. Les voies d'une autre
// marche ne sont pas les mêmes (noms, nombre, sens) : des lignes des deux dans un même tableau
// seraient fausses, et le tic qui change de pilote (pendant la confirmation) ne s'y mêle pas.
// Les numéros, eux, continuent : un lecteur qui suit par numéro ne revoit jamais un relevé.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "releve/DescriptionVoies.h"
#include "releve/Releve.h"

namespace historique {

struct TEntree {
  uint64_t numero = 0;  // 1 pour le premier relevé ; jamais réutilisé
  releve::TReleve releve;
};

// Ce qu'un lecteur copie d'un coup : la marche, et des entrées qui se suivent.
struct TLot {
  uint64_t marche = 0;
  uint64_t dernier = 0;  // numéro du dernier relevé ajouté, copié ou non
  std::vector<TEntree> entrees;
  std::optional<releve::TDescriptionVoies> description;  // celle de la marche, sur demande
};

class THistorique {
 public:
  static constexpr std::size_t kCapaciteParDefaut = 18000;  // une heure à 5 tics par seconde

  explicit THistorique(std::size_t capacite = kCapaciteParDefaut);

  // --- Fil de la fenêtre (observateurs du panneau).
  void Ajoute(const releve::TReleve& releve);
  // Un autre numéro de chargement commence une nouvelle marche ; le même ne fait que
  // remplacer la description (une formule a changé).
  void Decris(const releve::TDescriptionVoies& description);

  // --- Lecteurs, de tout fil.
  releve::TDescriptionVoies Description() const;
  uint64_t Marche() const;  // 0 jusqu'à la première description
  // Au plus `maximum` entrées de la marche en cours dont le numéro suit `apres`, dans l'ordre,
  // et sur demande la description de la même marche. Les entrées que l'anneau a déjà
  // remplacées sont perdues pour ce lecteur.
  TLot Copie(uint64_t apres, std::size_t maximum, bool avecDescription = false) const;
  // Le dernier relevé de la marche en cours, s'il y en a un (lot d'une entrée au plus).
  TLot Dernier(bool avecDescription = false) const;
  // Attend un relevé de numéro après `apres`, une autre marche que `marche`, `arret` levé
  // (puis Reveille) ou la fin du délai ; vrai s'il y a du neuf (relevé ou marche).
  bool Attends(uint64_t apres, uint64_t marche, std::chrono::milliseconds delai,
               const std::atomic<bool>* arret = nullptr) const;
  // Réveille les lecteurs en attente, après qu'un drapeau d'arrêt a été levé.
  void Reveille();

  std::size_t Capacite() const { return anneau_.size(); }
  std::size_t Taille() const;
  // Mémoire de l'anneau, fixe : sizeof(TEntree) × capacité.
  std::size_t Memoire() const { return sizeof(TEntree) * anneau_.size(); }

 private:
  TLot CopieSousVerrou(uint64_t apres, std::size_t maximum, bool avecDescription) const;
  bool Neuf(uint64_t apres, uint64_t marche) const { return dernier_ > apres || marche_ != marche; }

  mutable std::mutex verrou_;
  mutable std::condition_variable nouveau_;
  std::vector<TEntree> anneau_;  // alloué une fois
  std::size_t suivante_ = 0;     // place du prochain relevé
  std::size_t taille_ = 0;       // relevés de la marche en cours
  uint64_t dernier_ = 0;         // numéro du dernier relevé ajouté
  uint64_t marche_ = 0;
  releve::TDescriptionVoies description_;
};

}  // namespace historique
