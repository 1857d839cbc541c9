// Enregistrement de chaque marche dans la base SQLite, au fil des tics. Le fil de la fenêtre
// ne fait que copier dans une file (Decris, Ajoute) ; un fil d'écriture la vide par lots, un
// commit au moins par seconde. Une panne (disque plein, dossier en lecture seule, base
// verrouillée) donne un message, une fois, et l'écriture reprend d'elle-même quand elle peut ;
// une base abîmée est mise de côté sous un autre nom, jamais écrasée, et une neuve commence.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <vector>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "monitor/DescriptionVoies.h"
#include "monitor/Releve.h"

namespace enregistrement {

class TBase;
class TErreurSqlite;

struct TReglages {
  std::string chemin;                          // fichier de la base
  int64_t tailleMax = int64_t{2} << 30;        // au-delà, les plus anciennes marches partent
  std::chrono::milliseconds periode{1000};     // un commit au moins par période
  std::chrono::milliseconds reprise{5000};     // après une panne, essai suivant
  std::size_t fileMax = 18000;                 // tics gardés en mémoire pendant une panne
  std::chrono::milliseconds retention{60000};  // taille vérifiée au plus une fois par période
};

class TEnregistreur {
 public:
  explicit TEnregistreur(TReglages reglages);
  // Écrit ce qui reste, finit la marche en cours, ferme.
  ~TEnregistreur();
  TEnregistreur(const TEnregistreur&) = delete;
  TEnregistreur& operator=(const TEnregistreur&) = delete;

  // --- Fil de la fenêtre (observateurs du panneau) : copie et revient.
  // Un nouveau numéro de chargement commence une marche ; le même note les formules changées.
  void Decris(const monitor::TDescriptionVoies& description);
  void Ajoute(const monitor::TReleve& releve);
  // Message d'une panne ou d'une base mise de côté, rendu une seule fois.
  std::optional<std::string> Message();

  // --- Essais et fin : attend que la file soit écrite (ou qu'une panne l'en empêche).
  void Vide();
  // Identifiant de la marche en cours dans la base ; 0 avant la première.
  int64_t Marche() const;
  const std::string& Chemin() const { return reglages_.chemin; }

 private:
  struct TDescriptionDatee {
    monitor::TDescriptionVoies description;
    std::chrono::system_clock::time_point instant;
  };
  using TElement = std::variant<TDescriptionDatee, monitor::TReleve>;

  void Boucle();
  void Borne();  // sous le verrou
  // Écrit le lot en une transaction ; faux s'il n'a pu l'être (il sera rejoué).
  bool Ecrit(std::vector<TElement>& lot, bool relance = false);
  // Un lot qui a échoué : l'état du fil remis tel qu'avant lui ; base abîmée mise de côté,
  // base tenue par un autre réessayée en silence, sinon la panne dite.
  bool Echec(const TErreurSqlite& e, std::vector<TElement>& lot, bool relance,
             const std::optional<TDescriptionDatee>& description,
             const std::map<int, std::string>& formules, int64_t marche, int64_t tics);
  void Annonce(std::string message);
  bool Ouvre();
  void Panne(const std::string& raison);
  bool MetDeCote();
  void Note(const TDescriptionDatee& d);
  void NoteTic(const monitor::TReleve& releve);
  void CommenceMarche();
  void Retention();
  void Finit();

  const TReglages reglages_;
  mutable std::mutex verrou_;
  std::condition_variable reveil_, ecrit_;
  std::vector<TElement> file_;
  std::size_t ticsEnFile_ = 0;
  std::vector<TElement> lot_;  // fil d'écriture : le lot en cours
  std::size_t enCours_ = 0;  // éléments pris par le fil, pas encore écrits
  bool arret_ = false;
  bool presse_ = false;  // Vide : écrire sans attendre la période
  bool panne_ = false;   // copie de enPanne_, pour Vide
  std::size_t perdus_ = 0;
  std::optional<std::string> message_;
  std::atomic<bool> messageEnAttente_{false};

  // Fil d'écriture seulement.
  std::unique_ptr<TBase> base_;
  bool enPanne_ = false;
  std::optional<std::chrono::steady_clock::time_point> occupeeDepuis_;  // base tenue par un autre
  std::chrono::steady_clock::time_point prochainEssai_{};
  std::optional<TDescriptionDatee> description_;  // marche en cours
  std::map<int, std::string> formules_;            // formules EA notées pour la marche
  int64_t marche_ = 0;                             // son identifiant en base ; 0 : à écrire
  int64_t tics_ = 0;
  int64_t dernierInstant_ = 0;
  std::chrono::steady_clock::time_point prochaineRetention_{};
  std::atomic<int64_t> marcheVue_{0};

  std::thread fil_;
};

}  // namespace enregistrement
