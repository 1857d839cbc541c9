// Un nom de voie que lumo-pilote laisse passer arrive sur la page octet pour octet, et ceux qu'il
// signale sont ceux qui changent : la vérification, l'entrée des textes (driver::CopieTexte), la
// fenêtre et la vue web suivent la même règle, l'UTF-8 strict. Les noms sont donnés au pilote
// d'essai « enregistreur », vérifié par la bibliothèque de lumo-pilote, chargé par le panneau,
// lus par /api/voies du vrai serveur. Sous POSIX : sous Windows, un pilote écrit dans la page de
// code ANSI, que Lumo convertit.
#include <map>
#include <string>
#include <utility>

#include "BancWeb.h"
#include "common/Utf8.h"
#include "driver/Pilote.h"
#include "support/LectureJson.h"
#include "support/Plateforme.h"
#include "verification/Verification.h"

namespace essais {
namespace {

#if LUMO_ESSAIS_POSIX

using common::TGenre;
using NomsPilotes = BancWeb;

// Vrai quand lumo-pilote dit que le nom de la voie n'est pas de l'UTF-8.
bool Signale(const verification::TRapport& rapport, TGenre genre, int indice) {
  const std::string debut = common::NomGenre(genre) + std::to_string(indice) + " : octets invalides en UTF-8";
  for (const verification::TConstat& c : rapport.constats)
    if (c.point == driver::EntreeNom(genre).nom && c.texte.rfind(debut, 0) == 0) return true;
  return false;
}

TEST_F(NomsPilotes, UnNomQueLumoPiloteLaissePasserArriveTelQuelSurLaPage) {
  const struct {
    const char* cas;
    TGenre genre;
    int indice;
    std::string nom;  // 23 octets au plus (enregistreur)
    bool valide;
  } cas[] = {
      {"2 octets", TGenre::EA, 0, "Four (°C)", true},
      {"3 octets", TGenre::EA, 1, "Ω ≤ €", true},
      {"4 octets", TGenre::EA, 2, "\xF0\x9F\x8C\xA1 sonde", true},
      {"accent combinant puis précomposé", TGenre::EA, 3, "e\xCC\x81t\xC3\xA9", true},
      {"marque d'ordre en tête", TGenre::EA, 4, "\xEF\xBB\xBFmarque", true},
      {"U+10FFFF, le dernier", TGenre::EA, 5, "\xF4\x8F\xBF\xBF fin", true},
      {"U+D7FF et U+E000, autour des demi-codes", TGenre::EA, 6, "\xED\x9F\xBF|\xEE\x80\x80", true},
      {"U+FFFD écrit par le pilote", TGenre::EA, 7, "\xEF\xBF\xBD d\xC3\xA9j\xC3\xA0", true},
      {"espace insécable, espace sans largeur", TGenre::EB, 0, "\xC2\xA0nom\xE2\x80\x8B", true},
      {"forme trop longue de « / »", TGenre::SA, 0, "\xC0\xAF trop long", false},
      {"demi-code de substitution", TGenre::SA, 1, "\xED\xA0\x80 demi-code", false},
      {"au-delà de U+10FFFF", TGenre::SA, 2, "\xF4\x90\x80\x80 hors", false},
      {"Latin-1", TGenre::SA, 3, "Temp\xE9rature", false},
      {"suite tronquée", TGenre::EB, 1, "\xE2\x82 tronqu\xC3\xA9", false},
      {"forme trop longue sur 3 octets", TGenre::EB, 2, "a\xE0\x80\xAF", false},
  };
  std::map<TGenre, int> nombres;
  for (const auto& c : cas) nombres[c.genre] = std::max(nombres[c.genre], c.indice + 1);
  for (const TGenre genre : common::kGenres) enregistreur.Voies(genre, nombres[genre]);
  for (const auto& c : cas) enregistreur.Nom(c.genre, c.indice, c.nom);

  const verification::TRapport rapport = verification::Verifie(support::CheminPilote("enregistreur"));
  ASSERT_TRUE(rapport.charge);
  Charge("enregistreur");
  const httplib::Result reponse = Get(Avec("/api/voies"));
  ASSERT_TRUE(reponse);
  ASSERT_EQ(reponse->status, 200);
  const std::optional<support::TJson> document = support::LitJson(reponse->body);
  ASSERT_TRUE(document.has_value()) << "JSON strict, donc UTF-8 valide";
  std::map<std::pair<std::string, int>, std::string> page;
  for (const support::TJson& voie : (*document)["voies"].Tableau())
    page[{voie["genre"].Texte(), static_cast<int>(voie["indice"].Nombre())}] = voie["nom"].Texte();

  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const bool signale = Signale(rapport, c.genre, c.indice);
    EXPECT_EQ(signale, !c.valide) << verification::EnTexte(rapport);
    const auto montre = page.find({common::NomGenre(c.genre), c.indice});
    ASSERT_NE(montre, page.end()) << "voie absente de la page";
    // Passé par lumo-pilote : le même octet pour octet ; signalé : remplacé, et rien d'autre.
    EXPECT_EQ(montre->second == c.nom, !signale) << montre->second;
    EXPECT_EQ(montre->second, common::Utf8Valide(c.nom));
    EXPECT_EQ(fenetre.Voie(c.genre, c.indice).nom, montre->second) << "la fenêtre montre le même nom";
  }
  enregistreur.Efface();
}

#endif

}  // namespace
}  // namespace essais
