// /api/voies après le chargement du vrai simulateur par le panneau : forme du document, noms
// et formules de la découverte, dernières valeurs égales à ce que la fenêtre montre.
#include "BancWeb.h"
#include "LecteurFlux.h"
#include "common/Textes.h"
#include "support/LectureJson.h"
#include "tableaux/Voies.h"

namespace essais {

using support::LitJson;
using support::TJson;

namespace {

using Voies = BancWeb;
using common::TGenre;

// Returns nothing when the request failed, when the status is not 200 or when the body is not
// readable JSON, so callers check `has_value()` once for the three. A wrong content type marks the
// test as failed but still lets the body be read.
std::optional<TJson> Document(const httplib::Result& r) {
  if (!r || r->status != 200) return std::nullopt;
  EXPECT_EQ(r->get_header_value("Content-Type"), "application/json; charset=utf-8");
  return LitJson(r->body);
}

TEST_F(Voies, AvantToutChargementLeDocumentEstVide) {
  const std::optional<TJson> d = Document(Get(Avec("/api/voies")));
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ((*d)["detail"].Texte(), "");
  EXPECT_TRUE((*d)["voies"].Tableau().empty());
  EXPECT_TRUE((*d)["dernier"].Nul());
  EXPECT_EQ((*d)["capacite"].Nombre(), 18000);
  // Le flux le dit aussi d'emblée, puis donne les tics, même sans voie.
  TLecteurFlux lecteur(port, Avec("/api/flux"));
  // The "voies" event is awaited before the tic is played: receiving it shows that the stream is
  // established, so the tic that follows cannot be missed.
  ASSERT_TRUE(lecteur.Attends(1, "voies"));
  const std::optional<TJson> voies = LitJson(lecteur.Evenements("voies").front().donnees);
  ASSERT_TRUE(voies.has_value());
  EXPECT_TRUE((*voies)["voies"].Tableau().empty());
  Tic();
  ASSERT_TRUE(lecteur.Attends(1));
  // A tic without any loaded voice still has its place in the stream, and its first analogue input
  // reads as null.
  EXPECT_TRUE((*LitJson(lecteur.Evenements().front().donnees))["ea"][0].Nul());
}

TEST_F(Voies, LeSimulateurChargeDonneSesVoiesSesFormulesEtSesDernieresValeurs) {
  Charge("simulateur");
  fenetre.Tape(0, "4");
  fenetre.Tape(1, "-2");
  fenetre.RepondTexte("2*x+1");
  panneau.valeurEADblClick(1);
  Tic();
  // Only the texts of the second tic are kept, since the document describes the latest values and
  // some of them change from one tic to the next.
  const std::vector<std::string> affiches = Tic();

  const std::optional<TJson> d = Document(Get(Avec("/api/voies")));
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ((*d)["detail"].Texte(), "Simulateur Lumo : interface de mesure simulée");
  EXPECT_EQ((*d)["marche"].Nombre(), 1);
  // The number is compared with the latest entry of the history itself rather than with a
  // constant, so the test does not depend on how tics are numbered.
  EXPECT_EQ((*d)["dernier"].Nombre(), static_cast<double>(historique.Dernier().entrees.at(0).numero));

  struct Attendue {
    TGenre genre;
    int indice;
    const char* nom;
  };
  // The order counts: voices are compared position by position, by kind EA, SA, EB then SB, with
  // rising indices within each kind.
  const Attendue attendues[] = {
      {TGenre::EA, 0, "Sinus (V)"},  {TGenre::EA, 1, "Rampe (V)"},    {TGenre::EA, 2, "Bruit (V)"},
      {TGenre::EA, 3, "Four (°C)"},  {TGenre::EA, 4, "Retour SA0"},   {TGenre::SA, 0, "Consigne 0"},
      {TGenre::SA, 1, "Consigne 1"}, {TGenre::EB, 0, "Retour R0"},    {TGenre::EB, 1, "Retour R1"},
      {TGenre::EB, 2, "Horloge"},    {TGenre::EB, 3, "Sinus > 0"},    {TGenre::EB, 4, "Four > 30 °C"},
      {TGenre::SB, 0, "Relais 0"},   {TGenre::SB, 1, "Relais 1"},     {TGenre::SB, 2, "Chauffage"},
      {TGenre::SB, 3, "Voyant"},
  };
  const TJson::TTableau& voies = (*d)["voies"].Tableau();
  // The sizes must agree before the loop, which uses the same index in both lists.
  ASSERT_EQ(voies.size(), std::size(attendues));
  for (std::size_t k = 0; k < voies.size(); ++k) {
    const TJson& v = voies[k];
    const Attendue& a = attendues[k];
    SCOPED_TRACE(a.nom);
    EXPECT_EQ(v["genre"].Texte(), common::NomGenre(a.genre));
    EXPECT_EQ(v["indice"].Nombre(), a.indice);
    EXPECT_EQ(v["nom"].Texte(), a.nom);
    switch (a.genre) {
      case TGenre::EA:
        // Only input 1 received a formula, so the others must still carry the identity "x".
        EXPECT_EQ(v["transformation"].Texte(), a.indice == 1 ? "2*x+1" : "x");
        // Le texte est celui de la fenêtre ; la valeur, le réel qu'elle a mis en texte.
        EXPECT_EQ(v["texte"].Texte(), affiches[static_cast<std::size_t>(a.indice)]);
        // The number goes back through the same three-decimal formatting as the window's text, as
        // comparing it with a parsed text would run into rounding.
        EXPECT_EQ(common::TexteReel(v["valeur"].Nombre(), 3), fenetre.Voie(TGenre::EA, a.indice).valeur);
        // Exactly six keys are expected: genre, indice, nom, transformation, texte and valeur.
        // Adding a key to the document for analogue inputs means changing this number.
        EXPECT_EQ(v.Objet().size(), 6u);
        break;
      case TGenre::SA:
        EXPECT_EQ(v["valeur"].Nombre(), a.indice == 0 ? 4 : -2) << "entier de l'édition, envoyé";
        // Outputs have no formula, and the key must be absent rather than null or empty.
        EXPECT_EQ(v.Objet().count("transformation"), 0u);
        break;
      case TGenre::EB:
      case TGenre::SB: {
        const double etat = v["etat"].Nombre();
        // The button face colour is expected for every state other than 1.
        EXPECT_EQ(fenetre.Voie(a.genre, a.indice).couleur,
                  etat == 1 ? common::TCouleur::Lime : common::TCouleur::FaceBouton);
        break;
      }
    }
  }
}

}  // namespace
}  // namespace essais
