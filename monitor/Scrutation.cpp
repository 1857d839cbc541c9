#include "monitor/Scrutation.h"

#include "common/Textes.h"

namespace monitor {

using common::TGenre;

void ScruteEA(const driver::TPilote& pilote, TModeleVoies& modele, monitor::IFenetre& fenetre) {
  TTransformations& t = modele.transformations;
  if (pilote.stdead == nullptr) return;  // les étiquettes gardent leur légende
  for (int i = 0; i < 8; ++i) {
    if (!modele.Existe(TGenre::EA, i)) continue;
    const double x = pilote.stdead(i);
    // Une erreur de calcul ici est fatale (ModeFatal est vrai hors compilation).
    const double y = expression::Evalue1(t.fonctionEA[i], x);
    ++t.evaluations;
    fenetre.AfficheValeurEA(i, common::TexteReel(y, 3));
    modele.dernier.NoteEA(i, y, x);
  }
}

void ScruteSA(const driver::TPilote& pilote, TModeleVoies& modele) {
  TTransformations& t = modele.transformations;
  if (pilote.stdsad == nullptr) return;  // rien à envoyer : rien n'est évalué
  for (int i = 0; i < 4; ++i) {
    if (!modele.Existe(TGenre::SA, i)) continue;
    const double v = common::EntierDeTexte(modele.Consigne(i));
    const double w = expression::Evalue1(t.fonctionSA[i], v);
    ++t.evaluations;
    pilote.stdsad(i, w);  // le réel rendu n'est pas employé
    modele.dernier.NoteSA(i, w);
  }
}

void ScruteEB(const driver::TPilote& pilote, TModeleVoies& modele, monitor::IFenetre& fenetre) {
  if (pilote.stdeb == nullptr) return;  // couleurs inchangées
  for (int i = 0; i < 8; ++i) {
    if (!modele.Existe(TGenre::EB, i)) continue;
    const int32_t etat = pilote.stdeb(i);
    fenetre.ColoreVoie(TGenre::EB, i, common::CouleurEtat(etat));
    modele.dernier.NoteEB(i, etat);
  }
}

void ScruteSB(const driver::TPilote& pilote, TModeleVoies& modele, monitor::IFenetre& fenetre) {
  if (pilote.stdrsb == nullptr) return;  // sans relecture, ni couleur ni renvoi
  for (int i = 0; i < 8; ++i) {
    if (!modele.Existe(TGenre::SB, i)) continue;
    int32_t etat = pilote.stdrsb(i);
    fenetre.ColoreVoie(TGenre::SB, i, common::CouleurEtat(etat));
    // Relu une seconde fois pour l'envoi, et renvoyé sans être ramené à 0 ou 1.
    if (pilote.stdsb != nullptr) {
      etat = pilote.stdrsb(i);
      pilote.stdsb(i, etat);
    }
    modele.dernier.NoteSB(i, etat);
  }
}

}  // namespace monitor
