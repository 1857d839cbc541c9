/*
 * Plays a fixed scenario of calls on a window through IFenetre, reads the result back through the
 * witness and collects each mismatch as text instead of stopping at the first. The usual step
 * takes a snapshot of the places, makes one call, checks its target, then compares with a fresh
 * snapshot to catch side effects elsewhere. The steps share one window and run in order: later
 * ones count on the places being disabled again and on the pending changes having been read by
 * earlier ones.
 */
#include "support/ContratFenetre.h"

#include <array>
#include <sstream>

#include "fenetre/Description.h"

namespace support {
namespace {

using common::TCouleur;
using common::TGenre;

constexpr TGenre kGenres[] = {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB};

const char* Genre(TGenre genre) {
  // Indexed by the enum value, so the table holds only while EA, SA, EB and SB are numbered 0 to 3
  // in this order.
  constexpr const char* noms[] = {"EA", "SA", "EB", "SB"};
  return noms[static_cast<int>(genre)];
}

struct TVue {
  std::string nom, valeur;
  bool actif = false, nomActif = false;
  TCouleur couleur = TCouleur::FaceBouton;
  // Compares field by field: a difference in text, state or colour is enough to make two snapshots
  // differ.
  bool operator==(const TVue&) const = default;
};
using TCliche = std::array<std::array<TVue, 8>, 4>;

TCliche Cliche(const TTemoinFenetre& t) {
  // Slots past the last place of a kind, such as SA 4 to 7, keep their default value in each
  // snapshot and so never count as a change.
  TCliche c;
  for (TGenre g : kGenres)
    for (int i = 0; i < common::NbPlaces(g); ++i)
      c[static_cast<int>(g)][i] = {t.Nom(g, i), t.Valeur(g, i), t.Active(g, i), t.NomActif(g, i),
                                   t.Couleur(g, i)};
  return c;
}

class TFautes {
 public:
  void Si(bool faute, const std::string& texte) {
    if (faute) fautes_.push_back(texte);
  }
  // Voies qui ont changé entre deux clichés, sauf celle qu'on attend.
  void SeuleChange(const TCliche& avant, const TCliche& apres, TGenre genre, int i,
                   const std::string& appel) {
    // The expected place is left out of the comparison, since the caller checks it separately.
    // With SA 1 expected, a difference at SA 1 is ignored while one at SA 2 adds « … a changé SA2
    // ».
    for (TGenre g : kGenres)
      for (int j = 0; j < common::NbPlaces(g); ++j)
        if ((g != genre || j != i) && avant[static_cast<int>(g)][j] != apres[static_cast<int>(g)][j])
          fautes_.push_back(appel + " a changé " + Genre(g) + std::to_string(j));
  }
  std::vector<std::string> fautes_;
};

std::string Liste(const std::vector<std::string>& v) {
  std::ostringstream flux;
  // An empty list gives « { } », so a message still shows that no change was raised; one change
  // gives « { « 1:12 » } ».
  flux << "{";
  for (const std::string& s : v) flux << " « " << s << " »";
  flux << " }";
  return flux.str();
}

}  // namespace

std::vector<std::string> FautesDuContrat(TTemoinFenetre& t) {
  TFautes f;
  monitor::IFenetre& fenetre = t.Fenetre();
  // Reading empties the list: changes raised before the contract starts are dropped here and
  // cannot be blamed on its calls.
  t.Changements();

  // Départ : les légendes de la description, tout désactivé.
  for (TGenre g : kGenres)
    for (int i = 0; i < common::NbPlaces(g); ++i) {
      const std::string voie = std::string(Genre(g)) + std::to_string(i);
      f.Si(t.Active(g, i) || t.NomActif(g, i), voie + " active au départ");
      f.Si(t.Nom(g, i) != fenetre::ControleNom(g, i)->legende,
           voie + " : nom de départ « " + t.Nom(g, i) + " »");
      f.Si(t.Valeur(g, i) != fenetre::ControleValeur(g, i)->legende,
           voie + " : valeur de départ « " + t.Valeur(g, i) + " »");
    }

  // Nommer, activer : la voie elle-même, et elle seule.
  for (TGenre g : kGenres)
    for (int i = 0; i < common::NbPlaces(g); ++i) {
      const std::string voie = std::string(Genre(g)) + std::to_string(i);
      TCliche avant = Cliche(t);
      // The name is different for each place, so a text landing on the wrong one shows, and the é
      // also puts a non-ASCII character through the window.
      const std::string nom = "voie " + voie + " é";
      fenetre.NommeVoie(g, i, nom);
      f.Si(t.Nom(g, i) != nom, "NommeVoie(" + voie + ") montre « " + t.Nom(g, i) + " »");
      f.SeuleChange(avant, Cliche(t), g, i, "NommeVoie(" + voie + ")");
      avant = Cliche(t);
      fenetre.ActiveVoie(g, i, true);
      f.Si(!t.Active(g, i) || !t.NomActif(g, i), "ActiveVoie(" + voie + ", vrai) sans effet");
      f.SeuleChange(avant, Cliche(t), g, i, "ActiveVoie(" + voie + ")");
      // Disabling again is both a check and a return to the starting state: the typing step
      // further down needs SA 2 to be disabled.
      fenetre.ActiveVoie(g, i, false);
      f.Si(t.Active(g, i) || t.NomActif(g, i), "ActiveVoie(" + voie + ", faux) sans effet");
    }

  // Hors des places : rien ne change.
  {
    // One snapshot covers the whole block, because none of these calls may have an effect. The
    // indices tried are one below the range, the first one above it, and one far beyond.
    const TCliche avant = Cliche(t);
    for (TGenre g : kGenres)
      for (int i : {-1, common::NbPlaces(g), 100}) {
        fenetre.NommeVoie(g, i, "hors");
        fenetre.ActiveVoie(g, i, true);
        fenetre.ColoreVoie(g, i, TCouleur::Lime);
      }
    // 8 and 4 are the first indices past the end for EA and SA; these two calls take no kind, so
    // they stay out of the loop.
    fenetre.AfficheValeurEA(8, "hors");
    fenetre.FixeTexteSA(4, "hors");
    f.Si(Cliche(t) != avant, "un indice hors des places a changé la fenêtre");
    // The list was last read at the very start, so a change raised by the naming and enabling
    // steps above would show up here too.
    f.Si(!t.Changements().empty(), "un indice hors des places a levé un changement");
  }

  // Valeur d'une entrée analogique ; couleurs des binaires seulement.
  {
    const TCliche avant = Cliche(t);
    // The leading spaces are part of the expected text: a window that trimmed or realigned the
    // value would fail the next check.
    fenetre.AfficheValeurEA(3, "     1.500");
    f.Si(t.Valeur(TGenre::EA, 3) != "     1.500", "AfficheValeurEA montre « " + t.Valeur(TGenre::EA, 3) + " »");
    f.SeuleChange(avant, Cliche(t), TGenre::EA, 3, "AfficheValeurEA(3)");
  }
  for (TGenre g : {TGenre::EB, TGenre::SB}) {
    const TCliche avant = Cliche(t);
    fenetre.ColoreVoie(g, 2, TCouleur::Lime);
    f.Si(t.Couleur(g, 2) != TCouleur::Lime, std::string("ColoreVoie(") + Genre(g) + "2, vert) sans effet");
    f.SeuleChange(avant, Cliche(t), g, 2, std::string("ColoreVoie(") + Genre(g) + "2)");
    // Going back to the face colour proves that the call can also remove a colour, not just set
    // one.
    fenetre.ColoreVoie(g, 2, TCouleur::FaceBouton);
    f.Si(t.Couleur(g, 2) != TCouleur::FaceBouton, std::string("ColoreVoie(") + Genre(g) + "2, face) sans effet");
  }
  {
    // The snapshot reads the colour of analogue places as well, so a window that coloured EA 1 or
    // SA 1 would differ here.
    const TCliche avant = Cliche(t);
    fenetre.ColoreVoie(TGenre::EA, 1, TCouleur::Lime);
    fenetre.ColoreVoie(TGenre::SA, 1, TCouleur::Lime);
    f.Si(Cliche(t) != avant, "ColoreVoie a changé une voie analogique");
  }

  // Éditions : un texte posé différent lève un changement avec ce texte, le même rien ; une
  // édition désactivée ne lève rien sur une frappe, qui ne la change pas.
  fenetre.FixeTexteSA(1, "12");
  f.Si(t.Valeur(TGenre::SA, 1) != "12", "FixeTexteSA montre « " + t.Valeur(TGenre::SA, 1) + " »");
  std::vector<std::string> changements = t.Changements();
  // The whole list is compared, so the text must be announced exactly once; a second « 1:12 »
  // would be a fault.
  f.Si(changements != std::vector<std::string>{"1:12"}, "FixeTexteSA a levé " + Liste(changements));
  fenetre.FixeTexteSA(1, "12");
  changements = t.Changements();
  f.Si(!changements.empty(), "le même texte a levé " + Liste(changements));
  t.Tape(2, "7");
  changements = t.Changements();
  f.Si(!changements.empty(), "une frappe dans une édition désactivée a levé " + Liste(changements));
  // No earlier step within range set the text of SA 2, so it must still show the legend from the
  // description.
  f.Si(t.Valeur(TGenre::SA, 2) != fenetre::ControleValeur(TGenre::SA, 2)->legende,
       "une frappe a changé une édition désactivée");
  fenetre.ActiveVoie(TGenre::SA, 2, true);
  t.Tape(2, "7");
  changements = t.Changements();
  // Only the last change counts. A window that replaces the text in several steps, raising « 2: »
  // and then « 2:7 », still passes.
  f.Si(changements.empty() || changements.back() != "2:7", "la frappe « 7 » a levé " + Liste(changements));
  f.Si(t.Valeur(TGenre::SA, 2) != "7", "après la frappe, l'édition montre « " + t.Valeur(TGenre::SA, 2) + " »");
  fenetre.ActiveVoie(TGenre::SA, 2, false);

  // Colonne : inactive au départ ; chaque appel sur son contrôle, aucune voie touchée.
  {
    const TCliche avant = Cliche(t);
    f.Si(t.ReglagesActif() || t.FichiersActif(), "colonne active au départ");
    fenetre.ActiveReglages(true);
    // Checked while only the settings are enabled, which proves that the two controls of the
    // column are switched independently.
    f.Si(!t.ReglagesActif() || t.FichiersActif(), "ActiveReglages(vrai) : reglages " +
                                                      std::to_string(t.ReglagesActif()) +
                                                      ", boutonfichiers " +
                                                      std::to_string(t.FichiersActif()));
    fenetre.ActiveBoutonFichiers(true);
    f.Si(!t.FichiersActif(), "ActiveBoutonFichiers(vrai) sans effet");
    fenetre.MontreBoutonFichiers("fichiers actifs", TCouleur::Lime);
    f.Si(t.LegendeFichiers() != "fichiers actifs" || t.CouleurFichiers() != TCouleur::Lime,
         "MontreBoutonFichiers(actifs, vert) montre « " + t.LegendeFichiers() + " »");
    fenetre.MontreBoutonFichiers("fichiers inactifs", TCouleur::FaceBouton);
    f.Si(t.LegendeFichiers() != "fichiers inactifs" || t.CouleurFichiers() != TCouleur::FaceBouton,
         "MontreBoutonFichiers(inactifs, face) montre « " + t.LegendeFichiers() + " »");
    fenetre.ActiveReglages(false);
    fenetre.ActiveBoutonFichiers(false);
    f.Si(t.ReglagesActif() || t.FichiersActif(), "la colonne reste active");
    // The column was switched on, relabelled, coloured and switched off since the snapshot, so one
    // comparison covers all those calls.
    f.Si(Cliche(t) != avant, "la colonne a changé une voie");
  }

  // Titre de la fenêtre.
  fenetre.FixeTitre("Simulateur d'interface é");
  f.Si(t.Titre() != "Simulateur d'interface é", "FixeTitre montre « " + t.Titre() + " »");
  return f.fautes_;
}

}  // namespace support
