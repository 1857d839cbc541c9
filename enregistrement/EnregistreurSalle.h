// L'enregistrement de la salle : chaque poste reçu du courtier écrit dans le fichier de la
// salle, avec le schéma des marches du programme (une marche de la salle par marche de poste,
// EcrivainSalle.h), que les lecteurs (vue web, lumo-marches) lisent de même. Le fil de la salle
// ne fait que copier dans la file et revient ; le fil d'écriture, les pannes, la rétention et
// la construction des résumés sont ceux de l'enregistreur d'un poste (FilEcriture.h), avec les
// mêmes messages.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "enregistrement/EcrivainSalle.h"
#include "enregistrement/FilEcriture.h"
#include "enregistrement/File.h"

namespace enregistrement {

class TEnregistreurSalle {
 public:
  explicit TEnregistreurSalle(TReglages reglages) : fil_(std::move(reglages), TEcrivainSalle()) {}
  // Écrit ce qui reste, finit les marches ouvertes, ferme.
  ~TEnregistreurSalle() = default;
  TEnregistreurSalle(const TEnregistreurSalle&) = delete;
  TEnregistreurSalle& operator=(const TEnregistreurSalle&) = delete;

  // --- Fil de la salle : copie et revient.
  void Decris(TDescriptionPoste d) { fil_.File().Ajoute(std::move(d)); }
  void Ajoute(TRelevePoste r) { fil_.File().Ajoute(std::move(r)); }
  // Message d'une panne ou d'une base mise de côté, rendu une seule fois.
  std::optional<std::string> Message() { return fil_.File().Message(); }

  // --- Essais et fin : attend qu'un passage commencé après l'appel ait fini, et que la file
  // soit écrite (ou qu'une panne l'en empêche).
  void Vide() { fil_.File().Vide(); }
  const std::string& Chemin() const { return fil_.Reglages().chemin; }
  TBilanSalle Bilan() const { return fil_.File().Bilan(); }
  TBilanSalle Attends(const std::function<bool(const TBilanSalle&)>& condition) {
    return fil_.File().Attends(condition);
  }
  // Essais : la construction des résumés lancée à l'ouverture de la base (Vide avant).
  void AttendsResumes() { fil_.AttendsResumes(); }

 private:
  TFilEcriture<TEcrivainSalle> fil_;
};

}  // namespace enregistrement
