// Séquence de chargement d'un pilote.
#include "monitor/Chargement.h"

#include <optional>
#include <string>
#include <utility>

#include "common/Textes.h"

namespace monitor {

using common::TGenre;

void MontreVoies(TGenre genre, const driver::TVoiesDecouvertes& voies, IFenetre& fenetre) {
  if (!voies) return;  // page laissée telle quelle, voies actives comprises
  for (int i = 0; i < common::NbPlaces(genre); ++i) fenetre.ActiveVoie(genre, i, false);
  for (const driver::TVoieDecouverte& voie : *voies) {
    fenetre.NommeVoie(genre, voie.indice, voie.nom);
    fenetre.ActiveVoie(genre, voie.indice, true);
    // Sans relecture, l'édition garde son texte.
    if (voie.relue) fenetre.FixeTexteSA(voie.indice, common::TexteReel(*voie.relue, 5));
  }
}

void choixpiloteClick(driver::TLumoCommun& etat, IFenetre& fenetre, const TEtapesChargement& etapes,
                      std::optional<std::string> choisi) {
  if (etapes.remiseTransformations) etapes.remiseTransformations();
  // Le dialogue part du dossier de travail courant : la fenêtre s'en charge.
  fenetre.ActiveBoutonFichiers(false);
  // Une annulation garde le dernier nom choisi, qui est chargé de nouveau.
  if (!choisi) choisi = fenetre.DialogueOuvrir(etat.nomDialogue);
  if (choisi) etat.nomDialogue = std::move(*choisi);
  if (etat.nomDialogue.empty()) return;  // aucun fichier encore choisi

  etat.nomBase = driver::NomBase(etat.nomDialogue);
  // Le chemin entier va au chargeur, quelle que soit sa longueur.
  etat.pilote = driver::ChargePilote(etat.nomDialogue);
  const uint64_t derivesAvant = driver::AppelsDerives();
  fenetre.ActiveReglages(etat.pilote.stdcalibration != nullptr);
  driver::TDecouverte decouverte;
  if (etat.pilote.stddetail != nullptr) {
    decouverte.detail = driver::CopieTexte(etat.pilote.stddetail());
    fenetre.FixeTitre(decouverte.detail);
    fenetre.ActiveBoutonFichiers(true);
  }
  constexpr TGenre genres[] = {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB};
  driver::TVoiesDecouvertes (*const decouvre[])(const driver::TPilote&) = {
      driver::DecouvreEA, driver::DecouvreSA, driver::DecouvreEB, driver::DecouvreSB};
  for (int g = 0; g < 4; ++g) {
    decouverte.voies[g] = decouvre[g](etat.pilote);
    MontreVoies(genres[g], decouverte.voies[g], fenetre);
  }
  // Les voies découvertes sont scrutées pendant que la boîte attend.
  if (etapes.voiesDecouvertes) etapes.voiesDecouvertes(decouverte);
  fenetre.Confirme("chargement du pilote terminé");
  if (etapes.liaisonFichiers) etapes.liaisonFichiers();
  // Windows 32 bits : un pilote écrit en convention C a déplacé la pile, remise par la garde.
  if (driver::AppelsDerives() != derivesAvant) fenetre.MontreErreur(kConventionFautive);
}

}  // namespace monitor
