// Logique de la fenêtre, sans Qt : chaque gestionnaire de TForm1 appelle la méthode de même nom.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/ulumocommun.h"
#include "exchange/Fichiers.h"
#include "monitor/Fenetre.h"
#include "monitor/ModeleVoies.h"
#include "monitor/Transformations.h"
#include "releve/DescriptionVoies.h"
#include "releve/Releve.h"

namespace monitor {

// Observateurs, appelés dans le fil de la fenêtre : ils ne doivent ni attendre ni appeler le
// pilote ou la fenêtre (l'historique copie et revient).
using TObservateurReleves = std::function<void(const releve::TReleve&)>;
using TObservateurVoies = std::function<void(const releve::TDescriptionVoies&)>;

class TPanneau {
 public:
  explicit TPanneau(monitor::IFenetre& fenetre);

  void choixpiloteClick();
  // Le même chargement, ce pilote choisi sans dialogue d'ouverture (ligne de commande).
  void Charge(const std::string& chemin);
  void Timer1Timer();
  void valeurEADblClick(int i);
  void TabSAShow();
  void boutonsbClick(int k);
  void boutonfichiersClick();
  // Texte de l'édition de la sortie analogique k changé (frappe, ou texte posé par le
  // programme, que la fenêtre rapporte de même).
  void valeurSAChange(int k, const std::string& texte);

  // Consignes venues d'ailleurs (le courtier MQTT), données comme par l'utilisateur : le texte
  // posé dans l'édition de la sortie analogique k, puis jugé au tic comme une frappe ; la
  // sortie binaire k basculée si son état relu n'est pas celui demandé. Faux pour une voie que
  // le chargement n'a pas placée.
  bool ConsigneSA(int k, const std::string& texte);
  bool ConsigneSB(int k, int32_t etat);
  // Appelé au début de chaque tic qui scrute, dans le fil de la fenêtre : il peut y donner des
  // consignes. Un seul ; vide, il est retiré.
  void AvantTic(std::function<void()> avant) { avantTic_ = std::move(avant); }

  // Un observateur de chaque sorte par clé (les courbes, l'enregistrement…), appelés dans
  // l'ordre où ils ont été attachés ; un observateur vide détache celui de sa clé. Celui des
  // relevés est appelé à chaque tic qui a scruté ; celui des voies à la fin de chaque
  // chargement (voies découvertes, avant la boîte de confirmation), après chaque formule
  // changée, et dès qu'il est attaché si un chargement a déjà eu lieu.
  void ObserveReleves(TObservateurReleves observateur, const void* cle = nullptr);
  void ObserveVoies(TObservateurVoies observateur, const void* cle = nullptr);
  // Voies existantes, noms et titre du dernier chargement, formules en vigueur.
  releve::TDescriptionVoies DescriptionVoies() const;
  const TModeleVoies& Modele() const { return modele_; }

  driver::TLumoCommun& Etat() { return etat_; }
  exchange::TFichiers& Fichiers() { return fichiers_; }
  const TTransformations& Transformations() const { return modele_.transformations; }
  const std::string& formuleEA(int i) const { return modele_.transformations.formuleEA.at(i); }
  const std::string& formuleSA(int i) const { return modele_.transformations.formuleSA.at(i); }
  const expression::TDefFonction& fonctionEA(int i) const { return modele_.transformations.fonctionEA.at(i); }
  const expression::TDefFonction& fonctionSA(int i) const { return modele_.transformations.fonctionSA.at(i); }

 private:
  void Chargement(std::optional<std::string> choisi);
  void ChargementTermine(const driver::TDecouverte& decouverte);
  void SignaleVoies();
  // Une erreur de fichier d'échange dans sa boîte ; les tics attendent qu'elle se ferme.
  void MontreEchec(const exchange::TEchec& echec);

  monitor::IFenetre& fenetre_;
  TModeleVoies modele_;
  driver::TLumoCommun etat_;
  exchange::TFichiers fichiers_;
  int boites_ = 0;  // boîtes d'erreur de fichier ouvertes

  uint64_t chargements_ = 0;  // chargements terminés
  std::chrono::steady_clock::time_point debutMarche_ = std::chrono::steady_clock::now();
  std::vector<std::pair<const void*, TObservateurReleves>> observateursReleves_;
  std::function<void()> avantTic_;
  std::vector<std::pair<const void*, TObservateurVoies>> observateursVoies_;
  std::string cheminPilote_;  // pilote du dernier chargement terminé
};

}  // namespace monitor
