// Enregistrement de chaque marche dans la base SQLite, au fil des tics. Le fil de la fenêtre
// ne fait que copier dans une file (Decris, Ajoute ; File.h) ; un fil d'écriture la vide par
// lots, un commit au moins par période (Ecrivain.h), et décide quoi faire d'une panne
// (Pannes.h) ; les plus anciennes marches partent au-delà de la taille permise (Retention.h).
// À chaque ouverture, un autre fil construit les résumés qui manquent (Construction.h). Le fil
// d'écriture est celui de la salle (FilEcriture.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "enregistrement/Ecrivain.h"
#include "enregistrement/FilEcriture.h"
#include "enregistrement/File.h"
#include "releve/DescriptionVoies.h"
#include "releve/Releve.h"

namespace enregistrement {

class TEnregistreur {
 public:
  explicit TEnregistreur(TReglages reglages) : fil_(std::move(reglages), TEcrivain()) {}
  // Écrit ce qui reste, finit la marche en cours, ferme.
  ~TEnregistreur() = default;
  TEnregistreur(const TEnregistreur&) = delete;
  TEnregistreur& operator=(const TEnregistreur&) = delete;

  // --- Fil de la fenêtre (observateurs du panneau) : copie et revient.
  // Un nouveau numéro de chargement commence une marche ; le même note les formules changées.
  void Decris(const releve::TDescriptionVoies& description);
  void Ajoute(const releve::TReleve& releve) { fil_.File().Ajoute(releve); }
  // Message d'une panne ou d'une base mise de côté, rendu une seule fois.
  std::optional<std::string> Message() { return fil_.File().Message(); }

  // --- Essais et fin : attend qu'un passage du fil d'écriture commencé après l'appel ait fini,
  // et que la file soit écrite (ou qu'une panne l'en empêche).
  void Vide() { fil_.File().Vide(); }
  // Identifiant de la marche en cours dans la base ; 0 avant la première.
  int64_t Marche() const { return fil_.File().Bilan().marche; }
  const std::string& Chemin() const { return fil_.Reglages().chemin; }
  // Essais : ce que le fil d'écriture a fait à la fin de son dernier passage, et l'attente d'un
  // passage après lequel condition(bilan) est vraie.
  TBilan Bilan() const { return fil_.File().Bilan(); }
  TBilan Attends(const std::function<bool(const TBilan&)>& condition) { return fil_.File().Attends(condition); }
  // Essais : attend la fin de la construction des résumés lancée à l'ouverture de la base (qui
  // se fait au premier passage : Vide avant).
  void AttendsResumes() { fil_.AttendsResumes(); }

 private:
  TFilEcriture<TEcrivain> fil_;
};

}  // namespace enregistrement
