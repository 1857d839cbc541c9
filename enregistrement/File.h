// La file entre le fil de la fenêtre et le fil d'écriture. Le tic y copie son relevé sous un
// verrou bref et revient ; le fil d'écriture la prend par lots, au plus tard à chaque période.
// Pendant une panne elle garde les tics les plus récents, au plus ticsMax ; un lot qui n'a pu
// être écrit y revient en tête. Elle porte aussi ce que le fil d'écriture dit aux autres : le
// message d'une panne et le bilan de son dernier passage. La même file sert le poste (une
// marche, ses relevés) et la salle (chaque poste, ses marches, ses tics numérotés).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "releve/DescriptionVoies.h"
#include "releve/Releve.h"

namespace enregistrement {

struct TDescriptionDatee {
  releve::TDescriptionVoies description;
  std::chrono::system_clock::time_point instant;
};
using TElement = std::variant<TDescriptionDatee, releve::TReleve>;

// Ce que la salle reçoit d'un poste : sa marche (son identifiant chez lui) et, pour un relevé,
// le numéro du tic depuis son chargement.
struct TDescriptionPoste {
  std::string poste;
  int64_t marche = 0;
  releve::TDescriptionVoies description;
  std::chrono::system_clock::time_point instant;  // réception
  // Début de la marche chez le poste (µs) ; 0 s'il ne le dit pas. Le même identifiant avec un
  // autre début est une autre marche (le fichier du poste remplacé recompte depuis 1).
  int64_t debut = 0;
};
struct TRelevePoste {
  std::string poste;
  int64_t marche = 0;
  uint64_t numero = 0;
  releve::TReleve releve;
};
using TElementSalle = std::variant<TDescriptionPoste, TRelevePoste>;

// Ce que le fil d'écriture a fait, publié à la fin de chaque passage.
struct TBilan {
  uint64_t passages = 0;  // passages finis
  uint64_t essais = 0;    // passages qui ont tenté d'écrire (ouverture ou transaction)
  int64_t marche = 0;     // marche en cours dans la base ; 0 avant la première
  int64_t tics = 0;       // ses tics écrits
  uint64_t chargement = 0;  // le chargement qui l'a commencée
  bool panne = false;
};

// Le bilan de l'enregistrement de la salle.
struct TBilanSalle {
  uint64_t passages = 0;
  uint64_t essais = 0;
  int64_t creees = 0;           // marches de la salle créées dans la base depuis le départ
  int64_t tics = 0;             // lignes de tics écrites (un doublon n'en est pas une)
  int64_t doublons = 0;         // relevés déjà là, laissés
  int64_t enAttente = 0;        // relevés qui attendent la description de leur marche
  int64_t sansDescription = 0;  // relevés laissés faute de description
  bool panne = false;
};

// TDescription commence ou décrit une marche ; TTic est ce que la file borne pendant une panne.
template <class TDescription, class TTic, class TBilanFile>
class TFileDe {
 public:
  using TElementFile = std::variant<TDescription, TTic>;
  explicit TFileDe(std::size_t ticsMax) : ticsMax_(ticsMax) {}

  // --- Fil de la fenêtre (ou de la salle).
  void Ajoute(TDescription description);
  void Ajoute(const TTic& tic);
  void Ajoute(TTic&& tic);
  std::optional<std::string> Message();
  // Attend qu'un passage commencé après l'appel ait fini, et que la file soit écrite ou
  // qu'une panne l'en empêche.
  void Vide();
  void Arrete();
  TBilanFile Bilan() const;
  // Attend la fin d'un passage après lequel condition(bilan) est vraie.
  TBilanFile Attends(const std::function<bool(const TBilanFile&)>& condition);

  // --- Fil d'écriture.
  // Attend la période (ou Vide, ou l'arrêt) et met la file dans lot ; vrai à l'arrêt.
  bool Prends(std::vector<TElementFile>& lot, std::chrono::milliseconds periode);
  // Fin du passage : un lot non écrit revient en tête de la file.
  void Rends(std::vector<TElementFile>& lot, bool ecrit, TBilanFile bilan);
  void Annonce(std::string message);
  // Tics partis de la file pleine depuis le dernier appel.
  std::size_t PrendsPerdus();

 private:
  void Borne();  // sous le verrou

  const std::size_t ticsMax_;
  mutable std::mutex verrou_;
  std::condition_variable reveil_, passe_;
  std::vector<TElementFile> file_;
  std::size_t ticsEnFile_ = 0;
  std::size_t enCours_ = 0;  // éléments pris par le fil, pas encore écrits
  bool arret_ = false;
  bool presse_ = false;        // Vide : écrire sans attendre la période
  uint64_t demandes_ = 0;      // appels de Vide
  uint64_t servies_ = 0;       // demandes vues par un passage fini
  uint64_t prises_ = 0;        // demandes vues par le passage en cours
  std::size_t perdus_ = 0;
  std::optional<std::string> message_;
  std::atomic<bool> messageEnAttente_{false};  // lu sans le verrou à chaque tic
  TBilanFile bilan_;
};

using TFile = TFileDe<TDescriptionDatee, releve::TReleve, TBilan>;
using TFileSalle = TFileDe<TDescriptionPoste, TRelevePoste, TBilanSalle>;

}  // namespace enregistrement
