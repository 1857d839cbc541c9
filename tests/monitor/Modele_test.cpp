// Le modèle des voies tenu par le panneau : la fenêtre en mémoire en est le reflet exact, d'un
// chargement à l'autre (genres sans point de nom, voies qui disparaissent, consignes posées
// ou tapées), et le dernier tic y reste.
#include <string>

#include "Banc.h"
#include "common/Textes.h"

namespace essais {
namespace {

using common::TGenre;

constexpr TGenre kGenres[] = {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB};

class Modele : public BancPanneau {
 protected:
  // Chaque place : la voie existe dans le modèle exactement quand la fenêtre l'active, sous le
  // nom qu'elle montre ; chaque consigne est le texte de l'édition.
  void FenetreReflete(const std::string& etape) const {
    SCOPED_TRACE(etape);
    const monitor::TModeleVoies& modele = panneau.Modele();
    for (TGenre genre : kGenres)
      for (int i = 0; i < common::NbPlaces(genre); ++i) {
        SCOPED_TRACE(std::string(support::NomGenre(genre)) + std::to_string(i));
        EXPECT_EQ(modele.Existe(genre, i), fenetre.VoieActive(genre, i));
        // Une voie jamais nommée n'a pas de nom au modèle ; la fenêtre garde sa légende.
        if (modele.Existe(genre, i)) {
          EXPECT_FALSE(modele.Nom(genre, i).empty());
        }
        if (!modele.Nom(genre, i).empty()) {
          EXPECT_EQ(modele.Nom(genre, i), fenetre.Voie(genre, i).nom);
        }
      }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(modele.Consigne(k), fenetre.TexteSA(k)) << "SA" << k;
    EXPECT_FALSE(modele.Existe(TGenre::EA, -1));
    EXPECT_FALSE(modele.Existe(TGenre::SA, 4));
    EXPECT_FALSE(modele.Existe(TGenre::SB, 8));
  }
};

TEST_F(Modele, LaFenetreMontreLeModeleDUnChargementALAutre) {
  FenetreReflete("départ");
  pilote.Voies(TGenre::EB, 8);
  pilote.Valeur(TGenre::SA, 1, 1.5);
  Charge();
  FenetreReflete("huit entrées binaires");
  EXPECT_EQ(panneau.Modele().Detail(), "Enregistreur d'appels Lumo");
  EXPECT_EQ(panneau.Modele().Nom(TGenre::EB, 7), "contact 7");

  // Cinq entrées binaires : 5 à 7 disparaissent et gardent leur nom.
  pilote.Voies(TGenre::EB, 5);
  pilote.Nom(TGenre::SA, 0, "");  // un trou : la liste des sorties finit là
  Charge();
  FenetreReflete("cinq entrées binaires");
  EXPECT_FALSE(panneau.Modele().Existe(TGenre::EB, 5));
  EXPECT_EQ(panneau.Modele().Nom(TGenre::EB, 7), "contact 7");
  EXPECT_FALSE(panneau.Modele().Existe(TGenre::SA, 1));

  // Consignes tapées, posées par la page des sorties, relues des fichiers : même règle.
  pilote.Efface();
  Charge();
  fenetre.Tape(0, "12");
  FenetreReflete("consigne tapée");
  panneau.TabSAShow();
  FenetreReflete("page des sorties montrée");

  // Un pilote sans aucun des quinze noms laisse toutes les pages telles quelles, détail vide.
  const releve::TDescriptionVoies avant = panneau.DescriptionVoies();
  Charge("vide");
  FenetreReflete("pilote vide");
  EXPECT_EQ(panneau.Modele().Detail(), "");
  EXPECT_EQ(panneau.DescriptionVoies().voies, avant.voies);
}

TEST_F(Modele, LeDernierTicResteDansLeModeleSansObservateur) {
  pilote.Valeur(TGenre::EA, 2, 0.75);
  pilote.Valeur(TGenre::EB, 1, 1);
  Charge();
  fenetre.Tape(1, "7");
  Formule(2, "2*x");
  Tic();
  const releve::TReleve& dernier = panneau.Modele().dernier;
  EXPECT_EQ(dernier.ea[2], 1.5);
  EXPECT_EQ(dernier.sa[1], 7);
  EXPECT_EQ(dernier.eb[1], 1);
  EXPECT_TRUE(dernier.Scrutee(TGenre::SB, 7));
  EXPECT_EQ(ValeurEA(2), common::TexteReel(dernier.ea[2], 3));

  // Un observateur reçoit ce même relevé.
  releve::TReleve recu;
  panneau.ObserveReleves([&](const releve::TReleve& r) { recu = r; });
  pilote.Valeur(TGenre::EA, 2, -1);
  Tic();
  EXPECT_EQ(recu.ea, panneau.Modele().dernier.ea);
  EXPECT_EQ(recu.ea[2], -2);
}

}  // namespace
}  // namespace essais
