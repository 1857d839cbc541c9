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

TFichiers::TFichiers(const driver::TLumoCommun& etat) : etat_(etat) {}

bool TFichiers::boutonfichiersClick() {
  fichiersActifs = !fichiersActifs;
  return fichiersActifs;
}

void TFichiers::LieFichiers() {
  const driver::TPilote& pilote = etat_.pilote;
  for (int i = 0; i < 8; ++i) {
    const std::string indice = common::TexteEntier(i);
    if (Nomme(pilote, TGenre::EA, i)) fichierEA[i] = etat_.nomBase + ".EA" + indice;
    if (Nomme(pilote, TGenre::SA, i)) fichierSA[i] = etat_.nomBase + ".SA" + indice;
    if (Nomme(pilote, TGenre::EB, i)) fichierEB[i] = etat_.nomBase + ".EB" + indice;
    if (Nomme(pilote, TGenre::SB, i)) fichierSB[i] = etat_.nomBase + ".SB" + indice;
  }
}

TEchec TFichiers::Blocs(const TLigneSA& ligneSA) {
  // Chaque bloc teste lui-même l'activation.
  if (TEchec e = FichiersEA()) return e;
  if (TEchec e = FichiersEB()) return e;
  if (TEchec e = FichiersSA(ligneSA)) return e;
  return FichiersSB();
}

// Un point de valeur absent : la voie nommée n'a pas d'étape fichier, rien n'est ouvert.

TEchec TFichiers::FichiersEA() {
  const driver::TPilote& pilote = etat_.pilote;
  if (!fichiersActifs || pilote.stdead == nullptr) return std::nullopt;
  for (int i = 0; i < 8; ++i) {
    if (!Nomme(pilote, TGenre::EA, i)) continue;
    // Valeur brute, redemandée au pilote : la transformation ne s'applique pas.
    if (TEchec e = Ecrit(fichierEA[i], [&] { return common::TexteReelCourt(pilote.stdead(i)); }))
      return e;
  }
  return std::nullopt;
}

TEchec TFichiers::FichiersEB() {
  const driver::TPilote& pilote = etat_.pilote;
  if (!fichiersActifs || pilote.stdeb == nullptr) return std::nullopt;
  for (int i = 0; i < 8; ++i) {
    if (!Nomme(pilote, TGenre::EB, i)) continue;
    if (TEchec e = Ecrit(fichierEB[i], [&] { return common::TexteEntier(pilote.stdeb(i)); }))
      return e;
  }
  return std::nullopt;
}

TEchec TFichiers::FichiersSA(const TLigneSA& ligneSA) {
  if (!fichiersActifs) return std::nullopt;
  for (int i = 0; i < 4; ++i) {
    if (!Nomme(etat_.pilote, TGenre::SA, i)) continue;
    std::string ligne;
    std::optional<TErreurES> erreur;
    {
      TLectureFichier lecture;
      if (!lecture.Ouvre(fichierSA[i])) continue;
      erreur = lecture.LitLigne(ligne);
    }  // fermé avant la boîte, et avant que la consigne ne change
    if (erreur) return erreur->texte + ".";
    // La ligne devient la consigne sans réécrire ce fichier : il la tient déjà, et la réécrire
    // perdrait ce qu'un autre programme y met entre-temps.
    if (ligneSA) ligneSA(i, ligne);
  }
  return std::nullopt;
}

TEchec TFichiers::FichiersSB() {
  const driver::TPilote& pilote = etat_.pilote;
  if (!fichiersActifs || pilote.stdsb == nullptr) return std::nullopt;
  for (int i = 0; i < 8; ++i) {
    if (!Nomme(pilote, TGenre::SB, i)) continue;
    int32_t valeur = 0;
    std::optional<TErreurES> erreur;
    {
      TLectureFichier lecture;
      if (!lecture.Ouvre(fichierSB[i])) continue;
      erreur = lecture.LitEntier(valeur);
    }
    if (erreur) return erreur->texte + ".";  // rien n'est envoyé pour cette sortie
    pilote.stdsb(i, valeur);  // tel que lu, pas ramené à 0 ou 1
  }
  return std::nullopt;
}

TEchec TFichiers::EcritConsigneSA(int k, const std::string& texte) {
  // Ni l'activation de l'édition ni le nom de la sortie ne comptent : une liaison vide saute.
  if (!fichiersActifs || k < 0 || k >= 4) return std::nullopt;
  return Ecrit(fichierSA[k], [&] { return texte; });
}

TEchec TFichiers::EcritEtatSB(int k, int32_t etat) {
  if (!fichiersActifs || k < 0 || k >= 8) return std::nullopt;
  return Ecrit(fichierSB[k], [&] { return common::TexteEntier(etat); });
}

template <class FTexte>
TEchec TFichiers::Ecrit(const TLiaison& liaison, FTexte texte) {
  TEcriture ecriture;
  if (!ecriture.Ouvre(liaison)) return std::nullopt;  // ouverture ratée : voie sautée sans message
  // En cas d'erreur le fichier est déjà fermé et le temporaire supprimé.
  if (const std::optional<TErreurES> erreur = ecriture.EcritLigne(texte())) return erreur->texte + ".";
  return std::nullopt;
}

}  // namespace exchange
