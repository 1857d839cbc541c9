#include "monitor/Panneau.h"

#include "driver/Chargement.h"
#include "monitor/Controles.h"
#include "monitor/Scrutation.h"
#include "runtime/Module.h"

namespace monitor {

// Les tables du moteur sont remplies au démarrage (main), avant toute compilation.
TPanneau::TPanneau(common::IFenetre& fenetre) : fenetre_(fenetre), fichiers_(etat_, fenetre) {}

void TPanneau::choixpiloteClick() {
  driver::choixpiloteClick(etat_, fenetre_,
                           {[this] { RemiseTransformations(transformations_); },
                            [this] { fichiers_.LieFichiers(); }});
}

void TPanneau::Timer1Timer() {
  // Pendant une boîte d'erreur (de fichier, ou fatale) les tics attendent : un défaut qui
  // dure n'empile pas une boîte par tic. Chaque tic relit tout, rien n'est perdu. Les autres
  // dialogues (ouverture, confirmation, saisie) laissent l'affichage vivre.
  if (fichiers_.BoiteOuverte() || runtime::ArretEnCours()) return;
  const driver::TPilote& pilote = etat_.pilote;
  ScruteEA(pilote, transformations_, fenetre_);
  ScruteSA(pilote, transformations_, fenetre_);
  ScruteEB(pilote, fenetre_);
  ScruteSB(pilote, fenetre_);
  fichiers_.Blocs();  // une erreur y finit le tic
}

void TPanneau::valeurEADblClick(int i) { monitor::valeurEADblClick(transformations_, fenetre_, i); }

void TPanneau::TabSAShow() { monitor::TabSAShow(etat_.pilote, fenetre_); }

void TPanneau::boutonsbClick(int k) {
  if (const std::optional<int32_t> nouveau = BasculeSB(etat_.pilote, fenetre_, k))
    fichiers_.EcritEtatSB(k, *nouveau);
}

void TPanneau::boutonfichiersClick() { fichiers_.boutonfichiersClick(); }

void TPanneau::valeurSAChange(int k) { fichiers_.valeurSAChange(k); }

}  // namespace monitor
