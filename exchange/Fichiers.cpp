#include "exchange/Fichiers.h"

#include "common/Textes.h"
#include "driver/Pilote.h"

namespace exchange {

using common::TGenre;

namespace {

bool Nomme(const driver::TPilote& pilote, TGenre genre, int i) {
  return !driver::NomVoie(pilote, genre, i).empty();
}

}  // namespace

TFichiers::TFichiers(driver::TLumoCommun& etat, common::IFenetre& fenetre)
    : etat_(etat), fenetre_(fenetre) {}

void TFichiers::boutonfichiersClick() {
  etat_.fichiersActifs = !etat_.fichiersActifs;
  if (etat_.fichiersActifs)
    fenetre_.MontreBoutonFichiers("fichiers actifs", common::TCouleur::Lime);
  else
    fenetre_.MontreBoutonFichiers("fichiers inactifs", common::TCouleur::FaceBouton);
}

void TFichiers::LieFichiers() {
  const driver::TPilote& pilote = etat_.pilote;
  for (int i = 0; i < 8; ++i) {
    const std::string indice = common::TexteEntier(i);
    if (Nomme(pilote, TGenre::EA, i)) etat_.fichierEA[i] = etat_.nomBase + ".EA" + indice;
    if (Nomme(pilote, TGenre::SA, i)) etat_.fichierSA[i] = etat_.nomBase + ".SA" + indice;
    if (Nomme(pilote, TGenre::EB, i)) etat_.fichierEB[i] = etat_.nomBase + ".EB" + indice;
    if (Nomme(pilote, TGenre::SB, i)) etat_.fichierSB[i] = etat_.nomBase + ".SB" + indice;
  }
}

bool TFichiers::Blocs() {
  // Chaque bloc teste lui-même l'activation.
  return FichiersEA() && FichiersEB() && FichiersSA() && FichiersSB();
}

// Un point de valeur absent : la voie nommée n'a pas d'étape fichier, rien n'est ouvert.

bool TFichiers::FichiersEA() {
  const driver::TPilote& pilote = etat_.pilote;
  if (!etat_.fichiersActifs || pilote.stdead == nullptr) return true;
  for (int i = 0; i < 8; ++i) {
    if (!Nomme(pilote, TGenre::EA, i)) continue;
    // Valeur brute, redemandée au pilote : la transformation ne s'applique pas.
    if (!Ecrit(etat_.fichierEA[i], [&] { return common::TexteReelCourt(pilote.stdead(i)); }))
      return false;
  }
  return true;
}

bool TFichiers::FichiersEB() {
  const driver::TPilote& pilote = etat_.pilote;
  if (!etat_.fichiersActifs || pilote.stdeb == nullptr) return true;
  for (int i = 0; i < 8; ++i) {
    if (!Nomme(pilote, TGenre::EB, i)) continue;
    if (!Ecrit(etat_.fichierEB[i], [&] { return common::TexteEntier(pilote.stdeb(i)); }))
      return false;
  }
  return true;
}

bool TFichiers::FichiersSA() {
  if (!etat_.fichiersActifs) return true;
  for (int i = 0; i < 4; ++i) {
    if (!Nomme(etat_.pilote, TGenre::SA, i)) continue;
    std::string ligne;
    std::optional<TErreurES> erreur;
    {
      TLecture lecture;
      if (!lecture.Ouvre(etat_.fichierSA[i])) continue;
      erreur = lecture.LitLigne(ligne);
    }  // fermé avant la boîte, et avant que l'édition ne réécrive le fichier
    if (erreur) {
      Signale(*erreur);
      return false;
    }
    // Une ligne différente lève le changement de l'édition, qui n'écrit pas ce fichier : il
    // tient déjà la ligne, et la réécrire perdrait ce qu'un autre programme y met entre-temps.
    relue_ = i;
    fenetre_.FixeTexteSA(i, ligne);
    relue_ = -1;
  }
  return true;
}

bool TFichiers::FichiersSB() {
  const driver::TPilote& pilote = etat_.pilote;
  if (!etat_.fichiersActifs || pilote.stdsb == nullptr) return true;
  for (int i = 0; i < 8; ++i) {
    if (!Nomme(pilote, TGenre::SB, i)) continue;
    int32_t valeur = 0;
    std::optional<TErreurES> erreur;
    {
      TLecture lecture;
      if (!lecture.Ouvre(etat_.fichierSB[i])) continue;
      erreur = lecture.LitEntier(valeur);
    }
    if (erreur) {
      Signale(*erreur);  // rien n'est envoyé pour cette sortie
      return false;
    }
    pilote.stdsb(i, valeur);  // tel que lu, pas ramené à 0 ou 1
  }
  return true;
}

void TFichiers::valeurSAChange(int k, const std::string& texte) {
  // Ni l'activation de l'édition ni le nom de la sortie ne comptent : une liaison vide saute.
  if (!etat_.fichiersActifs || k < 0 || k >= 4 || k == relue_) return;
  Ecrit(etat_.fichierSA[k], [&] { return texte; });
}

void TFichiers::EcritEtatSB(int k, int32_t etat) {
  if (!etat_.fichiersActifs || k < 0 || k >= 8) return;
  Ecrit(etat_.fichierSB[k], [&] { return common::TexteEntier(etat); });
}

template <class FTexte>
bool TFichiers::Ecrit(const driver::TLiaison& liaison, FTexte texte) {
  TEcriture ecriture;
  if (!ecriture.Ouvre(liaison)) return true;  // ouverture ratée : voie sautée sans message
  // En cas d'erreur le fichier est déjà fermé et le temporaire supprimé.
  const std::optional<TErreurES> erreur = ecriture.EcritLigne(texte());
  if (!erreur) return true;
  Signale(*erreur);
  return false;
}

void TFichiers::Signale(const TErreurES& erreur) {
  ++boites_;
  fenetre_.MontreErreur(erreur.texte + ".");
  --boites_;
}

}  // namespace exchange
