// Enregistrement de chaque marche dans la base SQLite, au fil des tics. Le fil de la fenêtre
// ne fait que copier dans une file (Decris, Ajoute ; File.h) ; un fil d'écriture la vide par
// lots, un commit au moins par période (Ecrivain.h), et décide quoi faire d'une panne
// (Pannes.h) ; les plus anciennes marches partent au-delà de la taille permise (Retention.h).
// À chaque ouverture, un autre fil construit les résumés qui manquent (Construction.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "enregistrement/Construction.h"
#include "enregistrement/Ecrivain.h"
#include "enregistrement/File.h"
#include "enregistrement/Horloge.h"
#include "enregistrement/Pannes.h"
#include "enregistrement/Retention.h"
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
  std::shared_ptr<const THorloge> horloge = HorlogeSysteme();  // reprise, rétention, dates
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
  void Ajoute(const monitor::TReleve& releve) { file_.Ajoute(releve); }
  // Message d'une panne ou d'une base mise de côté, rendu une seule fois.
  std::optional<std::string> Message() { return file_.Message(); }

  // --- Essais et fin : attend qu'un passage du fil d'écriture commencé après l'appel ait fini,
  // et que la file soit écrite (ou qu'une panne l'en empêche).
  void Vide() { file_.Vide(); }
  // Identifiant de la marche en cours dans la base ; 0 avant la première.
  int64_t Marche() const { return file_.Bilan().marche; }
  const std::string& Chemin() const { return reglages_.chemin; }
  // Essais : ce que le fil d'écriture a fait à la fin de son dernier passage, et l'attente d'un
  // passage après lequel condition(bilan) est vraie.
  TBilan Bilan() const { return file_.Bilan(); }
  TBilan Attends(const std::function<bool(const TBilan&)>& condition) { return file_.Attends(condition); }
  // Essais : attend la fin de la construction des résumés lancée à l'ouverture de la base (qui
  // se fait au premier passage : Vide avant).
  void AttendsResumes() { construction_.Attends(); }

 private:
  void Boucle();
  // Écrit le lot en une transaction ; faux s'il n'a pu l'être (il sera rejoué).
  bool Ecrit(const std::vector<TElement>& lot, bool relance = false);
  // Un lot qui a échoué, l'état de la marche remis tel qu'avant lui : ce que la politique des
  // pannes décide.
  bool Echec(const TErreurSqlite& e, const std::vector<TElement>& lot, bool relance);
  bool Ouvre();
  void Finit();

  const TReglages reglages_;
  TFile file_;

  // Fil d'écriture seulement.
  std::vector<TElement> lot_;  // le lot en cours
  std::unique_ptr<TBase> base_;
  TEcrivain ecrivain_;
  TPannes pannes_;
  TRetention retention_;
  uint64_t essais_ = 0;

  TConstruction construction_;
  std::thread fil_;
};

}  // namespace enregistrement
