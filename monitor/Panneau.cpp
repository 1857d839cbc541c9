#include "monitor/Panneau.h"

#include <utility>

#include "monitor/Chargement.h"
#include "monitor/Controles.h"
#include "monitor/Scrutation.h"
#include "runtime/Module.h"

namespace monitor {

TPanneau::TPanneau(IFenetre& fenetre) : fenetre_(fenetre), fichiers_(etat_) {}

void TPanneau::choixpiloteClick() { Chargement(std::nullopt); }
void TPanneau::Charge(const std::string& chemin) { Chargement(chemin); }

void TPanneau::Chargement(std::optional<std::string> choisi) {
  monitor::choixpiloteClick(etat_, fenetre_,
                           {[this] { RemiseTransformations(modele_.transformations); },
                            [this](const driver::TDecouverte& d) { ChargementTermine(d); },
                            [this] { fichiers_.LieFichiers(); }},
                           std::move(choisi));
}

// La nouvelle marche part quand les voies sont découvertes, avant la boîte de confirmation :
// un pilote chargé au démarrage montre ses courbes sans attendre qu'on y réponde.
void TPanneau::ChargementTermine(const driver::TDecouverte& decouverte) {
  modele_.Place(decouverte);
  ++chargements_;
  cheminPilote_ = etat_.nomDialogue;
  debutMarche_ = std::chrono::steady_clock::now();
  SignaleVoies();
}

void TPanneau::Timer1Timer() {
  // Pendant une boîte d'erreur (de fichier, ou fatale) les tics attendent : un défaut qui
  // dure n'empile pas une boîte par tic. Chaque tic relit tout, rien n'est perdu. Les autres
  // dialogues (ouverture, confirmation, saisie) laissent l'affichage vivre.
  if (boites_ > 0 || runtime::ArretEnCours()) return;
  if (avantTic_) avantTic_();
  const driver::TPilote& pilote = etat_.pilote;
  // Le relevé du tic reste dans le modèle ; l'observateur en reçoit une copie.
  releve::TReleve& releve = modele_.dernier;
  releve = releve::TReleve{};
  releve.instant = std::chrono::system_clock::now();
  releve.secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debutMarche_).count();
  ScruteEA(pilote, modele_, fenetre_);
  ScruteSA(pilote, modele_);
  ScruteEB(pilote, modele_, fenetre_);
  ScruteSB(pilote, modele_, fenetre_);
  // Le relevé part avant les fichiers : une boîte d'erreur de fichier ne le retient pas, et
  // les fichiers ne changent rien à ce que le tic a scruté.
  for (const auto& [cle, observateur] : observateursReleves_) observateur(releve);
  // Une erreur y finit le tic. Une ligne lue devient la consigne puis le texte de l'édition,
  // dont le changement ne réécrit donc pas le fichier.
  MontreEchec(fichiers_.Blocs([this](int k, const std::string& ligne) {
    modele_.FixeConsigne(k, ligne);
    fenetre_.FixeTexteSA(k, ligne);
  }));
}

void TPanneau::MontreEchec(const exchange::TEchec& echec) {
  if (!echec) return;
  ++boites_;
  fenetre_.MontreErreur(*echec);
  --boites_;
}

void TPanneau::valeurEADblClick(int i) {
  const std::string avant = i >= 0 && i < 8 ? modele_.transformations.formuleEA[i] : std::string();
  monitor::valeurEADblClick(modele_, fenetre_, i);
  if (i >= 0 && i < 8 && modele_.transformations.formuleEA[i] != avant) SignaleVoies();
}

void TPanneau::TabSAShow() { monitor::TabSAShow(etat_.pilote, modele_, fenetre_); }

void TPanneau::boutonsbClick(int k) {
  if (const std::optional<int32_t> nouveau = BasculeSB(etat_.pilote, modele_, k))
    MontreEchec(fichiers_.EcritEtatSB(k, *nouveau));
}

void TPanneau::boutonfichiersClick() {
  if (fichiers_.boutonfichiersClick())
    fenetre_.MontreBoutonFichiers("fichiers actifs", common::TCouleur::Lime);
  else
    fenetre_.MontreBoutonFichiers("fichiers inactifs", common::TCouleur::FaceBouton);
}

void TPanneau::valeurSAChange(int k, const std::string& texte) {
  if (modele_.FixeConsigne(k, texte)) MontreEchec(fichiers_.EcritConsigneSA(k, texte));
}

bool TPanneau::ConsigneSA(int k, const std::string& texte) {
  if (!modele_.Existe(common::TGenre::SA, k)) return false;
  // La fenêtre rapporte le texte posé par valeurSAChange ; l'appel qui suit est alors sans effet.
  fenetre_.FixeTexteSA(k, texte);
  valeurSAChange(k, texte);
  return true;
}

bool TPanneau::ConsigneSB(int k, int32_t etat) {
  const driver::TPilote& pilote = etat_.pilote;
  if (!modele_.Existe(common::TGenre::SB, k) || pilote.stdrsb == nullptr || pilote.stdsb == nullptr) return false;
  if ((pilote.stdrsb(k) == 1) != (etat == 1)) boutonsbClick(k);
  return true;
}

namespace {

// Remplace l'observateur de la clé, l'ajoute à la fin, ou le retire s'il est vide.
template <class F>
void Attache(std::vector<std::pair<const void*, F>>& observateurs, const void* cle, F observateur) {
  std::erase_if(observateurs, [cle](const auto& o) { return o.first == cle; });
  if (observateur) observateurs.emplace_back(cle, std::move(observateur));
}

}  // namespace

void TPanneau::ObserveReleves(TObservateurReleves observateur, const void* cle) {
  Attache(observateursReleves_, cle, std::move(observateur));
}

void TPanneau::ObserveVoies(TObservateurVoies observateur, const void* cle) {
  const bool attache = static_cast<bool>(observateur);
  Attache(observateursVoies_, cle, std::move(observateur));
  if (attache && chargements_ > 0) observateursVoies_.back().second(DescriptionVoies());
}

void TPanneau::SignaleVoies() {
  if (observateursVoies_.empty()) return;
  const releve::TDescriptionVoies description = DescriptionVoies();
  for (const auto& [cle, observateur] : observateursVoies_) observateur(description);
}

releve::TDescriptionVoies TPanneau::DescriptionVoies() const {
  releve::TDescriptionVoies description;
  description.chargement = chargements_;
  if (chargements_ == 0) return description;  // aucune voie n'a encore été placée
  description.detail = modele_.Detail();
  description.pilote = cheminPilote_;
  for (common::TGenre genre : {common::TGenre::EA, common::TGenre::SA, common::TGenre::EB, common::TGenre::SB}) {
    for (int i = 0; i < common::NbPlaces(genre); ++i) {
      if (!modele_.Existe(genre, i)) continue;
      releve::TVoieDecrite voie{genre, i, modele_.Nom(genre, i), {}};
      if (genre == common::TGenre::EA) voie.formule = modele_.transformations.formuleEA[i];
      description.voies.push_back(std::move(voie));
    }
  }
  return description;
}

}  // namespace monitor
