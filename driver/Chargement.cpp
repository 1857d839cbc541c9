// Séquence de chargement d'un pilote et découverte des voies.
#include "driver/Chargement.h"

#include <string_view>
#include <utility>

#include "common/Textes.h"

namespace driver {

using common::TGenre;

namespace {

// Une découverte, la même pour les quatre genres : le nom de chaque indice est demandé une
// fois pour le tester, une seconde fois pour le texte affiché quand l'indice a une place.
void Decouvre(TGenre genre, TLumoCommun& etat, common::IFenetre& fenetre) {
  const TNomVoie nom = PointNom(etat.pilote, genre);
  if (nom == nullptr) return;  // page laissée telle quelle, voies actives comprises
  const int places = common::NbPlaces(genre);
  for (int i = 0; i < places; ++i) fenetre.ActiveVoie(genre, i, false);
  for (int32_t i = 0; i < kLimiteParcours; ++i) {
    if (CopieTexte(nom(i)).empty()) return;
    if (i >= places) continue;  // nommée mais sans place : ignorée
    fenetre.NommeVoie(genre, i, CopieTexte(nom(i)));
    fenetre.ActiveVoie(genre, i, true);
    // Sans relecture, l'édition garde son texte.
    if (genre == TGenre::SA && etat.pilote.stdrsad != nullptr)
      fenetre.FixeTexteSA(i, common::TexteReel(etat.pilote.stdrsad(i), 5));
  }
}

}  // namespace

void DecouvreEA(TLumoCommun& etat, common::IFenetre& fenetre) {
  Decouvre(TGenre::EA, etat, fenetre);
}
void DecouvreSA(TLumoCommun& etat, common::IFenetre& fenetre) {
  Decouvre(TGenre::SA, etat, fenetre);
}
void DecouvreEB(TLumoCommun& etat, common::IFenetre& fenetre) {
  Decouvre(TGenre::EB, etat, fenetre);
}
void DecouvreSB(TLumoCommun& etat, common::IFenetre& fenetre) {
  Decouvre(TGenre::SB, etat, fenetre);
}

void choixpiloteClick(TLumoCommun& etat, common::IFenetre& fenetre,
                      const TEtapesChargement& etapes) {
  if (etapes.remiseTransformations) etapes.remiseTransformations();
  // Le dialogue part du dossier de travail courant : la fenêtre s'en charge.
  fenetre.ActiveBoutonFichiers(false);
  // Une annulation garde le dernier nom choisi, qui est chargé de nouveau.
  if (std::optional<std::string> choix = fenetre.DialogueOuvrir(etat.nomDialogue))
    etat.nomDialogue = std::move(*choix);
  if (etat.nomDialogue.empty()) return;  // aucun fichier encore choisi

  etat.nomBase = NomBase(etat.nomDialogue);
  // Le chemin entier va au chargeur, quelle que soit sa longueur.
  etat.pilote = ChargePilote(etat.nomDialogue);
  fenetre.ActiveReglages(etat.pilote.stdcalibration != nullptr);
  if (etat.pilote.stddetail != nullptr) {
    fenetre.FixeTitre(CopieTexte(etat.pilote.stddetail()));
    fenetre.ActiveBoutonFichiers(true);
  }
  DecouvreEA(etat, fenetre);
  DecouvreSA(etat, fenetre);
  DecouvreEB(etat, fenetre);
  DecouvreSB(etat, fenetre);
  fenetre.Confirme("chargement du pilote terminé");
  if (etapes.liaisonFichiers) etapes.liaisonFichiers();
}

std::string NomBase(const std::string& chemin) {
  const std::string_view separateurs = "\\:/";
  const size_t debutNom = chemin.find_last_of(separateurs);
  const size_t point = chemin.rfind('.');
  if (point == std::string::npos || (debutNom != std::string::npos && point < debutNom))
    return chemin;
  return chemin.substr(0, point);
}

}  // namespace driver
