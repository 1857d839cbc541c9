// /api/flux : un événement par tic avec les valeurs du tic, reprise depuis un numéro, nouvelle
// marche annoncée, nom de voie hostile, client arrêté qui ne retient ni les tics ni les autres.
#include "BancWeb.h"
#include "LecteurFlux.h"
#include "support/LectureJson.h"
#include "Prise.h"
#include "common/Textes.h"

namespace essais {

using support::LitJson;
using support::TJson;

namespace {

using Flux = BancWeb;
using common::TGenre;

TJson Lu(const TEvenement& e) {
  std::optional<TJson> d = LitJson(e.donnees);
  EXPECT_TRUE(d.has_value()) << e.donnees;
  return d ? *d : TJson{};
}

TEST_F(Flux, UnEvenementParTicAvecCeQueLeTicAAfficheEnvoyeEtLu) {
  Charge("simulateur");
  fenetre.Tape(0, "3");  // consignes envoyées à chaque tic
  fenetre.Tape(1, "7");
  TLecteurFlux lecteur(port, Avec("/api/flux"));
  ASSERT_TRUE(lecteur.Attends(1, "voies")) << "le flux décrit d'abord les voies";
  EXPECT_EQ(lecteur.Statut(), 200);

  constexpr int kTics = 25;
  std::vector<std::vector<std::string>> affiches;
  std::vector<support::TEtatFenetre> etats;
  for (int k = 0; k < kTics; ++k) {
    affiches.push_back(Tic());
    etats.push_back(fenetre.etat);
  }
  ASSERT_TRUE(lecteur.Attends(kTics));
  const std::vector<TEvenement> evenements = lecteur.Evenements();
  ASSERT_EQ(evenements.size(), static_cast<std::size_t>(kTics)) << "un seul événement par tic";
  double secondes = -1;
  for (int k = 0; k < kTics; ++k) {
    SCOPED_TRACE("tic " + std::to_string(k));
    const TJson r = Lu(evenements[k]);
    const uint64_t numero = historique.Copie(0, kTics).entrees.at(static_cast<std::size_t>(k)).numero;
    EXPECT_EQ(evenements[k].id, std::to_string(numero));
    EXPECT_EQ(r["n"].Nombre(), static_cast<double>(numero));
    EXPECT_GE(r["secondes"].Nombre(), secondes);
    secondes = r["secondes"].Nombre();
    for (int i = 0; i < 8; ++i) {
      const bool active = i < 5;
      ASSERT_EQ(r["ea"][i].Nul(), !active) << "EA" << i;
      if (!active) continue;
      EXPECT_EQ(r["texteEA"][i].Texte(), affiches[k][i]);
      EXPECT_EQ(common::TexteReel(r["ea"][i].Nombre(), 3), etats[k].voies[0][i].valeur);
    }
    EXPECT_EQ(r["sa"][0].Nombre(), 3);
    EXPECT_EQ(r["sa"][1].Nombre(), 7);
    EXPECT_TRUE(r["sa"][2].Nul());
    for (int i = 0; i < 8; ++i) {
      for (const auto& [genre, cle, n] : {std::tuple{TGenre::EB, "eb", 5}, std::tuple{TGenre::SB, "sb", 4}}) {
        const TJson& etat = r[cle][i];
        ASSERT_EQ(etat.Nul(), i >= n) << cle << i;
        if (i < n) {
          EXPECT_EQ(etat.Nombre() == 1, etats[k].voies[static_cast<int>(genre)][i].couleur == common::TCouleur::Lime);
        }
      }
    }
  }
}

TEST_F(Flux, DepuisUnNumeroLeFluxRejoueCeQuIlGardeEtUneNouvelleMarcheEstAnnoncee) {
  Charge("simulateur");
  for (int k = 0; k < 10; ++k) Tic();
  // Depuis : 0 (tout ce qui est gardé), 3 relevés avant le dernier, ou rien (le tic suivant) ;
  // Last-Event-ID d'un navigateur qui se reconnecte l'emporte sur l'adresse.
  const struct {
    const char* cas;
    std::optional<uint64_t> recul;  // relevés à rejouer ; tous sans valeur
    bool enEntete;                  // recul donné par Last-Event-ID, l'adresse demandant tout
  } cas[] = {{"depuis=0", std::nullopt, false},
             {"depuis=dernier-3", 3, false},
             {"sans depuis", 0, false},
             {"Last-Event-ID=dernier-2", 2, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const uint64_t dernier = historique.Dernier().entrees.at(0).numero;
    const std::size_t rejoues = c.recul ? static_cast<std::size_t>(*c.recul) : historique.Taille();
    std::string chemin = "/api/flux";
    httplib::Headers entetes;
    if (c.enEntete) {
      chemin += "?depuis=0";
      entetes.emplace("Last-Event-ID", std::to_string(dernier - *c.recul));
    } else if (c.recul != 0) {
      chemin += "?depuis=" + std::to_string(c.recul ? dernier - *c.recul : 0);
    }
    TLecteurFlux lecteur(port, Avec(chemin), entetes);
    ASSERT_TRUE(lecteur.Attends(1, "voies"));
    if (rejoues > 0) {
      ASSERT_TRUE(lecteur.Attends(rejoues));
    }
    Tic();
    ASSERT_TRUE(lecteur.Attends(rejoues + 1));
    const std::vector<TEvenement> e = lecteur.Evenements();
    ASSERT_EQ(e.size(), rejoues + 1);
    EXPECT_EQ(e.back().id, std::to_string(dernier + 1));
    for (std::size_t k = 1; k < e.size(); ++k) EXPECT_EQ(std::stoull(e[k].id), std::stoull(e[k - 1].id) + 1);
  }

  // Un autre chargement : le flux décrit la nouvelle marche, puis en donne les relevés.
  TLecteurFlux lecteur(port, Avec("/api/flux?depuis=" + std::to_string(historique.Dernier().entrees.at(0).numero - 1)));
  ASSERT_TRUE(lecteur.Attends(1, "voies"));
  ASSERT_TRUE(lecteur.Attends(1));
  enregistreur.Voies(TGenre::EA, 2);
  Charge("enregistreur");
  Tic();
  ASSERT_TRUE(lecteur.Attends(2, "voies"));
  ASSERT_TRUE(lecteur.Attends(2));
  const TJson voies = Lu(lecteur.Evenements("voies").back());
  EXPECT_EQ(voies["detail"].Texte(), "Enregistreur d'appels Lumo");
  EXPECT_EQ(voies["marche"].Nombre(), 2);
  const TJson releve = Lu(lecteur.Evenements().back());
  EXPECT_EQ(releve["texteEA"][1].Texte(), "1.500");
  EXPECT_TRUE(releve["ea"][2].Nul());
}

TEST_F(Flux, UnNomDeVoieHostileArriveIntactDansLeJson) {
  const std::string hostile = "a\"b\\c;d\te\x01\x1f</x>";
  enregistreur.Voies(TGenre::EA, 1);
  enregistreur.Nom(TGenre::EA, 0, hostile);
  Charge("enregistreur");
  TLecteurFlux lecteur(port, Avec("/api/flux"));
  ASSERT_TRUE(lecteur.Attends(1, "voies"));
  const TJson voies = Lu(lecteur.Evenements("voies").front());
  EXPECT_EQ(voies["voies"][0]["nom"].Texte(), hostile);
  const std::optional<TJson> api = LitJson(Get(Avec("/api/voies"))->body);
  ASSERT_TRUE(api.has_value());
  EXPECT_EQ((*api)["voies"][0]["nom"].Texte(), hostile);
  // Une ligne « data: » par événement : le nom n'en a pas coupé.
  EXPECT_EQ(lecteur.Evenements("voies").front().donnees.find('\n'), std::string::npos);
}

TEST_F(Flux, UnClientArreteNeRetientNiLesTicsNiLesAutresClients) {
  Charge("simulateur");
  // Une heure d'historique : le rejeu pour le client arrêté dépasse de loin ce que les tampons
  // des deux prises peuvent tenir, et son fil de service reste bloqué sur l'écriture.
  for (std::size_t k = 0; k < historique.Capacite(); ++k) panneau.Timer1Timer();
  TPrise arrete("127.0.0.1", port, 2048);
  ASSERT_TRUE(arrete.Connectee());
  ASSERT_TRUE(arrete.Envoie(RequeteGet(Avec("/api/flux?depuis=0"))));  // et ne lit jamais

  TLecteurFlux lecteur(port, Avec("/api/flux"));
  ASSERT_TRUE(lecteur.Attends(1, "voies"));
  constexpr int kTics = 50;
  for (int k = 0; k < kTics; ++k) Tic();  // chacun revient : le tic n'attend personne
  ASSERT_TRUE(lecteur.Attends(kTics));
  const std::vector<TEvenement> e = lecteur.Evenements();
  EXPECT_EQ(e.size(), static_cast<std::size_t>(kTics));
  EXPECT_EQ(e.back().id, std::to_string(historique.Dernier().entrees.at(0).numero));
  EXPECT_EQ(Get(Avec("/api/voies"))->status, 200);
}

}  // namespace
}  // namespace essais
