// La salle : chaque poste que le courtier lui apprend, son état et depuis quand, sa
// description, ses derniers relevés (un historique de mémoire fixe par poste, comme la vue en
// direct) et les messages refusés, comptés par poste. Le fil réseau ne fait que déposer chaque
// message dans la file bornée de son poste, à la cadence permise au poste (seau de jetons) ; le fil de traitement les lit à tour de rôle, un
// poste après l'autre : un poste qui inonde ne perd que ses propres messages et ne retarde pas
// les tuiles des autres. Au-delà de postesMax postes, un nouveau nom est refusé et compté.
// Chaque changement traité monte la génération de la salle, qu'un seul fil attend (le relais du
// serveur web) pour tous les postes, au lieu d'un fil par poste.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "historique/Historique.h"
#include "releve/Messages.h"
#include "releve/Sujets.h"

namespace salle {

struct TReglagesSalle {
  std::string prefixe = "lumo";
  std::size_t postesMax = 256;
  // Octets des messages en attente d'un poste (un relevé en fait 300 à 600) ; au-delà, perdus
  // et comptés. Avec postesMax, la mémoire des files est bornée à 64 Mio.
  std::size_t octetsParPoste = 256 * 1024;
  // Relevés gardés par poste : 5 min à 5 tics par seconde, 384 000 octets (256 par relevé).
  std::size_t historique = 1500;
  // Cadence permise à un poste, en messages par seconde (un poste en direct en envoie 5), et
  // la rafale qu'il peut envoyer d'un coup : une heure de tics rattrapés après une coupure.
  double cadence = 1000;
  double rafale = 20000;
};

struct TCompteurs {
  uint64_t refuses = 0;  // messages mal formés ou hors des bornes
  uint64_t perdus = 0;   // messages arrivés file pleine, ou au-delà de la cadence permise
  std::string dernierRefus;
  bool operator==(const TCompteurs&) const = default;
};

// Ce qu'un lecteur copie d'un poste.
struct TVuePoste {
  std::string nom;
  std::optional<bool> enLigne;  // rien tant que son état n'est pas venu
  std::chrono::system_clock::time_point depuis;
  std::optional<releve::TDescriptionRecue> description;
  std::optional<releve::TReleveRecu> dernier;               // le plus récent par numéro
  std::chrono::steady_clock::time_point recuA;       // arrivée de ce dernier relevé
  TCompteurs compteurs;
  // Génération de la salle à son dernier changement traité (état, description, relevé le plus
  // récent ajouté à son historique, refus lu). Les refus comptés à l'arrivée ne la changent pas.
  uint64_t generation = 0;
};

// Ce que le fil de traitement a lu d'un poste, pour l'enregistrement de la salle.
using TObservateur = std::function<void(const std::string& poste, const releve::TDescriptionRecue*, const releve::TReleveRecu*)>;

class TSalle {
 public:
  explicit TSalle(TReglagesSalle reglages, TObservateur observateur = {});
  ~TSalle();
  TSalle(const TSalle&) = delete;
  TSalle& operator=(const TSalle&) = delete;

  // --- Fil réseau : dépose et revient.
  void Recoit(std::string_view sujet, std::string_view charge);

  // --- Lecteurs, de tout fil.
  std::vector<TVuePoste> Postes() const;  // par nom
  std::optional<TVuePoste> Poste(const std::string& nom) const;
  // L'historique du poste (relevés les plus récents par numéro), nul s'il est inconnu.
  std::shared_ptr<const historique::THistorique> Historique(const std::string& nom) const;
  uint64_t PostesRefuses() const;    // messages de noms au-delà de postesMax
  uint64_t SujetsRefuses() const;    // sujets qui ne sont d'aucun poste
  // Génération de la salle : monte à chaque changement traité d'un poste, après son historique.
  uint64_t Generation() const;
  // Attend une génération après `vue`, `arret` levé (puis Reveille) ou la fin du délai ; rend la
  // génération en cours.
  uint64_t Attends(uint64_t vue, std::chrono::milliseconds delai, const std::atomic<bool>* arret = nullptr) const;
  // Réveille les lecteurs en attente, après qu'un drapeau d'arrêt a été levé.
  void Reveille();
  // Essais : attend que tout ce qui a été reçu ait été traité.
  void Vide();
  // Essais : attend que condition soit vraie, revue après chaque message traité ; faux après
  // l'échéance.
  bool Attends(const std::function<bool()>& condition, std::chrono::milliseconds echeance);

 private:
  struct TPoste;
  struct TEnAttente {
    releve::TSorte sorte;
    std::string charge;
  };
  void Boucle();
  void Traite(TPoste& poste, const TEnAttente& message);
  void Change(TPoste& poste);  // sous le verrou

  const TReglagesSalle reglages_;
  const TObservateur observateur_;
  mutable std::mutex verrou_;
  std::condition_variable arrive_, traite_;
  mutable std::condition_variable change_;
  std::map<std::string, std::unique_ptr<TPoste>, std::less<>> postes_;
  uint64_t postesRefuses_ = 0, sujetsRefuses_ = 0;
  uint64_t recus_ = 0, traites_ = 0;
  uint64_t generation_ = 0;
  bool arret_ = false;
  std::thread fil_;
};

}  // namespace salle
