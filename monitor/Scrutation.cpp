#include "monitor/Scrutation.h"

#include "common/Textes.h"

namespace monitor {

using common::TGenre;

void ScruteEA(const driver::TPilote& pilote, TTransformations& t, common::IFenetre& fenetre) {
  if (pilote.stdead == nullptr) return;  // les étiquettes gardent leur légende
  for (int i = 0; i < 8; ++i) {
    if (!fenetre.VoieActive(TGenre::EA, i)) continue;
    const double x = pilote.stdead(i);
    // Une erreur de calcul ici est fatale (ModeFatal est vrai hors compilation).
    const double y = expression::Evalue1(t.fonctionEA[i], x);
    ++t.evaluations;
    fenetre.AfficheValeurEA(i, common::TexteReel(y, 3));
  }
}

void ScruteSA(const driver::TPilote& pilote, TTransformations& t, common::IFenetre& fenetre) {
  if (pilote.stdsad == nullptr) return;  // rien à envoyer : rien n'est évalué
  for (int i = 0; i < 4; ++i) {
    if (!fenetre.VoieActive(TGenre::SA, i)) continue;
    const double v = common::EntierDeTexte(fenetre.TexteSA(i));
    const double w = expression::Evalue1(t.fonctionSA[i], v);
    ++t.evaluations;
    pilote.stdsad(i, w);  // le réel rendu n'est pas employé
  }
}

void ScruteEB(const driver::TPilote& pilote, common::IFenetre& fenetre) {
  if (pilote.stdeb == nullptr) return;  // couleurs inchangées
  for (int i = 0; i < 8; ++i) {
    if (!fenetre.VoieActive(TGenre::EB, i)) continue;
    fenetre.ColoreVoie(TGenre::EB, i, common::CouleurEtat(pilote.stdeb(i)));
  }
}

void ScruteSB(const driver::TPilote& pilote, common::IFenetre& fenetre) {
  if (pilote.stdrsb == nullptr) return;  // sans relecture, ni couleur ni renvoi
  for (int i = 0; i < 8; ++i) {
    if (!fenetre.VoieActive(TGenre::SB, i)) continue;
    fenetre.ColoreVoie(TGenre::SB, i, common::CouleurEtat(pilote.stdrsb(i)));
    // Relu une seconde fois pour l'envoi, et renvoyé sans être ramené à 0 ou 1.
    if (pilote.stdsb != nullptr) pilote.stdsb(i, pilote.stdrsb(i));
  }
}

}  // namespace monitor
