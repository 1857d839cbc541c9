// Séquence de chargement d'un pilote et découverte des voies.
#include "driver/Chargement.h"

#include <string_view>
#include <utility>

#include "common/Textes.h"

namespace driver {

using common::TGenre;

namespace {

TVoiesDecouvertes Decouvre(TGenre genre, const TPilote& pilote) {
  const TPointNom& nom = PointNom(pilote, genre);
  if (nom == nullptr) return std::nullopt;
  const int places = common::NbPlaces(genre);
  std::vector<TVoieDecouverte> voies;
  for (int32_t i = 0; i < kLimiteParcours; ++i) {
    if (CopieTexte(nom(i)).empty()) break;
    if (i >= places) continue;  // nommée mais sans place : ignorée
    TVoieDecouverte voie{i, CopieTexte(nom(i)), std::nullopt};
    if (genre == TGenre::SA && pilote.stdrsad != nullptr) voie.relue = pilote.stdrsad(i);
    voies.push_back(std::move(voie));
  }
  return voies;
}

}  // namespace

TVoiesDecouvertes DecouvreEA(const TPilote& pilote) { return Decouvre(TGenre::EA, pilote); }
TVoiesDecouvertes DecouvreSA(const TPilote& pilote) { return Decouvre(TGenre::SA, pilote); }
TVoiesDecouvertes DecouvreEB(const TPilote& pilote) { return Decouvre(TGenre::EB, pilote); }
TVoiesDecouvertes DecouvreSB(const TPilote& pilote) { return Decouvre(TGenre::SB, pilote); }

void MontreVoies(TGenre genre, const TVoiesDecouvertes& voies, common::IFenetre& fenetre) {
  if (!voies) return;  // page laissée telle quelle, voies actives comprises
  for (int i = 0; i < common::NbPlaces(genre); ++i) fenetre.ActiveVoie(genre, i, false);
  for (const TVoieDecouverte& voie : *voies) {
    fenetre.NommeVoie(genre, voie.indice, voie.nom);
    fenetre.ActiveVoie(genre, voie.indice, true);
    // Sans relecture, l'édition garde son texte.
    if (voie.relue) fenetre.FixeTexteSA(voie.indice, common::TexteReel(*voie.relue, 5));
  }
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
  const uint64_t derivesAvant = AppelsDerives();
  fenetre.ActiveReglages(etat.pilote.stdcalibration != nullptr);
  TDecouverte decouverte;
  if (etat.pilote.stddetail != nullptr) {
    decouverte.detail = CopieTexte(etat.pilote.stddetail());
    fenetre.FixeTitre(decouverte.detail);
    fenetre.ActiveBoutonFichiers(true);
  }
  constexpr TGenre genres[] = {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB};
  TVoiesDecouvertes (*const decouvre[])(const TPilote&) = {DecouvreEA, DecouvreSA, DecouvreEB,
                                                            DecouvreSB};
  for (int g = 0; g < 4; ++g) {
    decouverte.voies[g] = decouvre[g](etat.pilote);
    MontreVoies(genres[g], decouverte.voies[g], fenetre);
  }
  // Les voies découvertes sont scrutées pendant que la boîte attend.
  if (etapes.voiesDecouvertes) etapes.voiesDecouvertes(decouverte);
  fenetre.Confirme("chargement du pilote terminé");
  if (etapes.liaisonFichiers) etapes.liaisonFichiers();
  // Windows 32 bits : un pilote écrit en convention C a déplacé la pile, remise par la garde.
  if (AppelsDerives() != derivesAvant) fenetre.MontreErreur(kConventionFautive);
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
