// La file entre le fil de la fenêtre et le fil d'écriture. Le tic y copie son relevé sous un
// verrou bref et revient ; le fil d'écriture la prend par lots, au plus tard à chaque période.
// Pendant une panne elle garde les tics les plus récents, au plus ticsMax ; un lot qui n'a pu
// être écrit y revient en tête. Elle porte aussi ce que le fil d'écriture dit aux autres : le
// message d'une panne et le bilan de son dernier passage.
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

#include "monitor/DescriptionVoies.h"
#include "monitor/Releve.h"

namespace enregistrement {

struct TDescriptionDatee {
  monitor::TDescriptionVoies description;
  std::chrono::system_clock::time_point instant;
};
using TElement = std::variant<TDescriptionDatee, monitor::TReleve>;

// Ce que le fil d'écriture a fait, publié à la fin de chaque passage.
struct TBilan {
  uint64_t passages = 0;  // passages finis
  uint64_t essais = 0;    // passages qui ont tenté d'écrire (ouverture ou transaction)
  int64_t marche = 0;     // marche en cours dans la base ; 0 avant la première
  int64_t tics = 0;       // ses tics écrits
  uint64_t chargement = 0;  // le chargement qui l'a commencée
  bool panne = false;
};

class TFile {
 public:
  explicit TFile(std::size_t ticsMax) : ticsMax_(ticsMax) {}

  // --- Fil de la fenêtre.
  void Ajoute(TDescriptionDatee description);
  void Ajoute(const monitor::TReleve& releve);
  std::optional<std::string> Message();
  // Attend qu'un passage commencé après l'appel ait fini, et que la file soit écrite ou
  // qu'une panne l'en empêche.
  void Vide();
  void Arrete();
  TBilan Bilan() const;
  // Attend la fin d'un passage après lequel condition(bilan) est vraie.
  TBilan Attends(const std::function<bool(const TBilan&)>& condition);

  // --- Fil d'écriture.
  // Attend la période (ou Vide, ou l'arrêt) et met la file dans lot ; vrai à l'arrêt.
  bool Prends(std::vector<TElement>& lot, std::chrono::milliseconds periode);
  // Fin du passage : un lot non écrit revient en tête de la file.
  void Rends(std::vector<TElement>& lot, bool ecrit, TBilan bilan);
  void Annonce(std::string message);
  // Tics partis de la file pleine depuis le dernier appel.
  std::size_t PrendsPerdus();

 private:
  void Borne();  // sous le verrou

  const std::size_t ticsMax_;
  mutable std::mutex verrou_;
  std::condition_variable reveil_, passe_;
  std::vector<TElement> file_;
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
  TBilan bilan_;
};

}  // namespace enregistrement
