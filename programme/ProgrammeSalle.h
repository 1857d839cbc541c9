// lumo-salle assemblé, sans fenêtre : l'abonné du courtier (mqtt::TAbonne) dépose chaque
// message dans la salle (salle::TSalle), dont le fil de traitement passe chaque description et
// chaque relevé lus à l'enregistrement de la salle ; le serveur web montre la page « Salle ».
// Les pannes (courtier, enregistrement) vont sur la sortie d'erreur, une fois chacune.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "enregistrement/EnregistreurSalle.h"
#include "mqtt/Abonne.h"
#include "programme/Options.h"
#include "salle/Salle.h"
#include "web/Serveur.h"

namespace programme {

class TProgrammeSalle {
 public:
  // Options lues par LitOptionsSalle, sans erreur.
  explicit TProgrammeSalle(const TOptions& options, salle::TReglagesSalle reglages = {});
  ~TProgrammeSalle();
  TProgrammeSalle(const TProgrammeSalle&) = delete;
  TProgrammeSalle& operator=(const TProgrammeSalle&) = delete;

  // Abonnement au courtier et page (--web) : l'adresse de la page sur la sortie standard. Faux,
  // la raison déjà dite, quand les identifiants sont refusés ou le port pris.
  bool Demarre();

  salle::TSalle& Salle() { return salle_; }
  mqtt::TAbonne* Abonne() { return abonne_.get(); }
  enregistrement::TEnregistreurSalle* Enregistrement() { return enregistrement_.get(); }
  web::TServeur& Serveur() { return *serveur_; }
  const std::string& Adresse() const { return adresse_; }

  // Fichier de la salle quand la ligne n'en donne pas : salle.sqlite, à côté des
  // enregistrements de lumo ; vide quand ce dossier n'est pas connu.
  static std::string CheminParDefaut();
  static void Note(const std::string& message);

 private:
  void Observe(const std::string& poste, const releve::TDescriptionRecue* d, const releve::TReleveRecu* r);

  const TOptions options_;
  std::unique_ptr<enregistrement::TEnregistreurSalle> enregistrement_;
  salle::TSalle salle_;  // après l'enregistrement, qu'il nourrit : arrêté avant lui
  std::unique_ptr<web::TServeur> serveur_;
  std::unique_ptr<mqtt::TAbonne> abonne_;  // en dernier : plus rien n'arrive à la salle arrêtée
  std::string adresse_;
};

}  // namespace programme
