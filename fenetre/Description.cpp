/*
 * Describes the window as constant data: the tabs, and one table of controls with their page,
 * starting state, event and channel. Two constexpr builders fill every row but the last, one for
 * controls outside the pages and one for channels, where the event is derived instead of written
 * by hand. The lookups scan that table from the top and return pointers into it, or nullptr, so a
 * name, an identifier or a channel leads to the same shared read-only row, valid for the whole
 * run.
 */
#include "fenetre/Description.h"

#include "monitor/ModeleVoies.h"

namespace fenetre {

using common::TGenre;

// Rows follow the order of TPage, so a page's numeric value is also its index here; a page added
// to the enum needs its row at the same position and a new kNbPages.
const std::array<TPageDecrite, kNbPages> kPages = {{
    {TPage::tabEA, "tabEA", "Entrées analogiques"},
    {TPage::TabSA, "TabSA", "Sorties analogiques"},
    {TPage::tabEB, "tabEB", "Entrées binaires"},
    {TPage::tabSB, "tabSB", "sorties binaires"},
    {TPage::Aide, "Aide", "Aide"},
}};

namespace {

using enum TSorte;
using enum TRole;
using TEvenement::Clic, TEvenement::DoubleClic, TEvenement::Change;
// TRole and TEvenement both have an Aucun. The using enum above brings in the one from TRole, so
// the event needs another name for use in the table.
constexpr TEvenement Rien = TEvenement::Aucun;

constexpr TControle Fenetre(int id, std::string_view nom, TSorte sorte, std::string_view legende,
                            bool actif, TEvenement evenement) {
  // Page Aide, genre EA and indice 0 only fill the fields. surPage is false and the role is Aucun,
  // which keeps these rows out of channel searches: looking up EA 0 compares genre and indice
  // equal here, then fails on the role.
  return {id, nom, sorte, false, TPage::Aide, legende, actif, TRole::Aucun, TGenre::EA, 0, evenement};
}

// L'événement d'une voie suit sa sorte : l'étiquette EA se double-clique, l'édition SA change,
// le panneau SB se clique ; les noms et les étiquettes EB n'en ont pas.
constexpr TControle Voie(int id, std::string_view nom, TSorte sorte, TPage page,
                         std::string_view legende, TRole role, TGenre genre, int indice) {
  // The order of the tests matters. Role and genre come first because names and EB channels are
  // labels too and would otherwise get DoubleClic. So labelEA0 gives Rien, valeurEA0 gives
  // DoubleClic, valeurSA0 gives Change, and boutonsb0, a panel, falls through to Clic.
  const TEvenement evenement = role == Nom || genre == TGenre::EB ? Rien
                               : sorte == Etiquette               ? DoubleClic
                               : sorte == Edition                 ? Change
                                                                  : Clic;
  return {id, nom, sorte, true, page, legende, false, role, genre, indice, evenement};
}
// Short names for the pages, to keep the rows narrow. A bare EA in the table is therefore the
// page, and the genre has to be written TGenre::EA.
constexpr TPage EA = TPage::tabEA, SA = TPage::TabSA, EB = TPage::tabEB, SB = TPage::tabSB;

// Les voies sont désactivées au départ : une découverte les active.
constexpr TControle kControles[] = {
    // « reglages » et SpinEdit1 ne sont reliés à rien.
    Fenetre(kIdChoixpilote, "choixpilote", Bouton, "choixpilote", true, Clic),
    Fenetre(kIdReglages, "reglages", Bouton, "reglages", false, Rien),
    Fenetre(kIdBoutonfichiers, "boutonfichiers", Panneau, "fichiers inactifs", false, Clic),
    Fenetre(kIdLabel1, "Label1", Etiquette, "intervalle (ms)", true, Rien),
    Fenetre(kIdSpinEdit1, "SpinEdit1", SpinEdit, "100", true, Rien),
    Fenetre(kIdPagecontrol1, "pagecontrol1", Classeur, "", true, Rien),

    Voie(kIdValeurEA + 0, "valeurEA0", Etiquette, EA, "valeurEA0", Valeur, TGenre::EA, 0),
    Voie(kIdValeurEA + 1, "valeurEA1", Etiquette, EA, "valeurEA1", Valeur, TGenre::EA, 1),
    Voie(kIdValeurEA + 2, "valeurEA2", Etiquette, EA, "valeurEA2", Valeur, TGenre::EA, 2),
    Voie(kIdValeurEA + 3, "valeurEA3", Etiquette, EA, "valeurEA3", Valeur, TGenre::EA, 3),
    Voie(kIdValeurEA + 4, "valeurEA4", Etiquette, EA, "valeurEA4", Valeur, TGenre::EA, 4),
    Voie(kIdValeurEA + 5, "valeurEA5", Etiquette, EA, "valeurEA5", Valeur, TGenre::EA, 5),
    Voie(kIdValeurEA + 6, "valeurEA6", Etiquette, EA, "valeurEA6", Valeur, TGenre::EA, 6),
    Voie(kIdValeurEA + 7, "valeurEA7", Etiquette, EA, "valeurEA7", Valeur, TGenre::EA, 7),
    Voie(kIdNomEA + 0, "labelEA0", Etiquette, EA, "  ea0", Nom, TGenre::EA, 0),
    Voie(kIdNomEA + 1, "Labelea1", Etiquette, EA, " ea1", Nom, TGenre::EA, 1),
    Voie(kIdNomEA + 2, "Labelea2", Etiquette, EA, " ea2", Nom, TGenre::EA, 2),
    Voie(kIdNomEA + 3, "Labelea3", Etiquette, EA, " ea3", Nom, TGenre::EA, 3),
    Voie(kIdNomEA + 4, "Labelea4", Etiquette, EA, " ea4", Nom, TGenre::EA, 4),
    Voie(kIdNomEA + 5, "Labelea5", Etiquette, EA, " ea5", Nom, TGenre::EA, 5),
    Voie(kIdNomEA + 6, "Labelea6", Etiquette, EA, " ea6", Nom, TGenre::EA, 6),
    Voie(kIdNomEA + 7, "Labelea7", Etiquette, EA, " ea7", Nom, TGenre::EA, 7),

    Voie(kIdNomSA + 0, "labelsa0", Etiquette, SA, "labelsa0", Nom, TGenre::SA, 0),
    Voie(kIdNomSA + 1, "labelsa1", Etiquette, SA, "labelsa1", Nom, TGenre::SA, 1),
    Voie(kIdNomSA + 2, "labelsa2", Etiquette, SA, "labelsa2", Nom, TGenre::SA, 2),
    Voie(kIdNomSA + 3, "Labelsa3", Etiquette, SA, "labelsa3", Nom, TGenre::SA, 3),
    // Les éditions montrent la consigne de départ du modèle.
    Voie(kIdValeurSA + 0, "valeurSA0", Edition, SA, monitor::kConsignesDepart[0], Valeur, TGenre::SA, 0),
    Voie(kIdValeurSA + 1, "valeursA1", Edition, SA, monitor::kConsignesDepart[1], Valeur, TGenre::SA, 1),
    Voie(kIdValeurSA + 2, "valeurSA2", Edition, SA, monitor::kConsignesDepart[2], Valeur, TGenre::SA, 2),
    Voie(kIdValeurSA + 3, "valeurSA3", Edition, SA, monitor::kConsignesDepart[3], Valeur, TGenre::SA, 3),

    Voie(kIdEtiquetteEB + 0, "Labeleb0", Etiquette, EB, "eb0", ValeurEtNom, TGenre::EB, 0),
    Voie(kIdEtiquetteEB + 1, "labeleb1", Etiquette, EB, "eb1", ValeurEtNom, TGenre::EB, 1),
    Voie(kIdEtiquetteEB + 2, "labeleb2", Etiquette, EB, "eb2", ValeurEtNom, TGenre::EB, 2),
    Voie(kIdEtiquetteEB + 3, "labeleb3", Etiquette, EB, "eb3", ValeurEtNom, TGenre::EB, 3),
    Voie(kIdEtiquetteEB + 4, "labeleb4", Etiquette, EB, "eb4", ValeurEtNom, TGenre::EB, 4),
    Voie(kIdEtiquetteEB + 5, "labeleb5", Etiquette, EB, "eb5", ValeurEtNom, TGenre::EB, 5),
    Voie(kIdEtiquetteEB + 6, "labeleb6", Etiquette, EB, "eb6", ValeurEtNom, TGenre::EB, 6),
    Voie(kIdEtiquetteEB + 7, "labeleb7", Etiquette, EB, "eb7", ValeurEtNom, TGenre::EB, 7),

    Voie(kIdPanneauSB + 0, "boutonsb0", Panneau, SB, "(sb0)", ValeurEtNom, TGenre::SB, 0),
    Voie(kIdPanneauSB + 1, "boutonsb1", Panneau, SB, "(sb1)", ValeurEtNom, TGenre::SB, 1),
    Voie(kIdPanneauSB + 2, "boutonsb2", Panneau, SB, "(sb2)", ValeurEtNom, TGenre::SB, 2),
    Voie(kIdPanneauSB + 3, "boutonsb3", Panneau, SB, "(sb3)", ValeurEtNom, TGenre::SB, 3),
    Voie(kIdPanneauSB + 4, "boutonsb4", Panneau, SB, "(sb4)", ValeurEtNom, TGenre::SB, 4),
    Voie(kIdPanneauSB + 5, "boutonsb5", Panneau, SB, "(sb5)", ValeurEtNom, TGenre::SB, 5),
    Voie(kIdPanneauSB + 6, "boutonsb6", Panneau, SB, "(sb6)", ValeurEtNom, TGenre::SB, 6),
    Voie(kIdPanneauSB + 7, "boutonsb7", Panneau, SB, "(sb7)", ValeurEtNom, TGenre::SB, 7),

    {kIdLabel2, "Label2", Etiquette, true, TPage::Aide, "Label2", true, TRole::Aucun, TGenre::EA, 0,
     Rien},
};
// Rang loops up to kNbControles, not to the array's own size, so the two must agree. The count is
// 6 window controls, 16 for EA, 8 each for SA, EB and SB, and Label2: 47.
static_assert(std::size(kControles) == kNbControles);

// Shared search behind ControleValeur and ControleNom. A ValeurEtNom row satisfies either wish, so
// for EB 3 both return the control with identifier 243, while for EA 3 they return 203 and 213.
const TControle* Cherche(TGenre genre, int i, TRole voulu) {
  // An index outside the genre's places, negative ones included, is refused before the scan.
  if (i < 0 || i >= common::NbPlaces(genre)) return nullptr;
  for (const TControle& controle : kControles)
    if (controle.genre == genre && controle.indice == i &&
        (controle.role == voulu || controle.role == ValeurEtNom))
      return &controle;
  return nullptr;
}

}  // namespace

std::span<const TControle> Controles() { return kControles; }

const TControle* Controle(std::string_view nom) {
  // The comparison is exact, and the spelling of the names is uneven: "Labelsa3" beside
  // "labelsa2", "valeursA1" beside "valeurSA0". A name must be passed with the same case as in the
  // table.
  for (const TControle& controle : kControles)
    if (controle.nom == nom) return &controle;
  return nullptr;
}

const TControle* Controle(int id) {
  // The -1 for an unknown identifier must be tested before it is used as an index.
  const int rang = Rang(id);
  return rang >= 0 ? &kControles[rang] : nullptr;
}

int Rang(int id) {
  // A rank is a position in the table, unrelated to the identifier's value: 231 is the second SA
  // edit, after 6 window rows, 16 EA rows, 4 SA names and one edit, hence rank 27. Moving a row
  // changes the ranks.
  for (int rang = 0; rang < kNbControles; ++rang)
    if (kControles[rang].id == id) return rang;
  return -1;
}

const TControle* ControleValeur(TGenre genre, int i) { return Cherche(genre, i, Valeur); }
const TControle* ControleNom(TGenre genre, int i) { return Cherche(genre, i, Nom); }

}  // namespace fenetre
