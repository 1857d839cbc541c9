// La documentation de driver/lumo_pilote.h, celle des auteurs de pilotes, dit ce que dit la table
// des points d'entrée (driver::kPointsEntree), que lisent le chargement et lumo-pilote : chaque
// point avec son contrat et ce que fait Lumo sans lui, dans l'ordre de la table ; chaque genre
// avec son nom long ; aucun autre nom de point.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "common/Voies.h"
#include "driver/Pilote.h"
#include "support/CheminsUtf8.h"
#include "support/Pilotes.h"

namespace {

using driver::kPointsEntree;
using driver::TPointEntree;

// Le commentaire de tête de l'en-tête, en une ligne : « * » de marge et blancs ramenés à une
// espace, pour que la mise en page ne compte pas.
std::string Documentation() {
  std::ifstream fichier(support::CheminFs(support::CheminSource("driver/lumo_pilote.h")));
  std::stringstream tout;
  tout << fichier.rdbuf();
  const std::string texte = tout.str();
  const std::size_t fin = texte.find("*/");
  EXPECT_NE(fin, std::string::npos) << "pas de commentaire de tête";
  std::string doc = std::regex_replace(texte.substr(0, fin), std::regex(R"(\n\s*\*?)"), " ");
  return std::regex_replace(doc, std::regex(R"(\s+)"), " ");
}

TEST(EntetePilote, ChaquePointEstDocumenteCommeLaTableLeDitEtDansSonOrdre) {
  const std::string doc = Documentation();
  std::size_t avant = 0;
  for (const TPointEntree& point : kPointsEntree) {
    SCOPED_TRACE(point.nom);
    const std::string attendu =
        std::string(" ") + point.nom + " : " + point.contrat + ". Sans lui : " + driver::SansLui(point) + ".";
    const std::size_t place = doc.find(attendu);
    ASSERT_NE(place, std::string::npos) << "attendu dans lumo_pilote.h :" << attendu;
    EXPECT_GT(place, avant) << "dans l'ordre de la table";
    avant = place;
  }
  for (const common::TGenre genre : common::kGenres) {
    const std::string attendu = std::string(common::NomGenre(genre)) + " " + common::NomLongGenre(genre) + " (";
    EXPECT_NE(doc.find(attendu), std::string::npos) << attendu;
  }
}

TEST(EntetePilote, LEnTeteNeNommeAucunAutrePoint) {
  std::ifstream fichier(support::CheminFs(support::CheminSource("driver/lumo_pilote.h")));
  std::stringstream tout;
  tout << fichier.rdbuf();
  const std::string texte = tout.str();
  std::set<std::string> nommes;
  const std::regex nom(R"(\bstd[a-z]+)");
  for (auto it = std::sregex_iterator(texte.begin(), texte.end(), nom); it != std::sregex_iterator(); ++it)
    nommes.insert(it->str());
  nommes.erase("stdcall");  // la convention d'appel
  nommes.erase("stdint");   // <stdint.h>
  std::set<std::string> table;
  for (const TPointEntree& point : kPointsEntree) table.insert(point.nom);
  EXPECT_EQ(nommes, table);
}

// La table elle-même : noms distincts, un point de nom par genre, chaque texte complet.
TEST(PointsEntree, LaTableEstCoherente) {
  std::set<std::string> noms;
  for (const TPointEntree& point : kPointsEntree) {
    SCOPED_TRACE(point.nom);
    EXPECT_TRUE(noms.insert(point.nom).second) << "nom en double";
    const std::string sansLui = driver::SansLui(point);
    EXPECT_EQ(sansLui.find("{}"), std::string::npos) << "genre manquant : " << sansLui;
    if (point.nomDeVoie != nullptr) {
      EXPECT_TRUE(point.genre.has_value());
    }
  }
  for (const common::TGenre genre : common::kGenres) {
    SCOPED_TRACE(common::NomGenre(genre));
    const TPointEntree& nom = driver::EntreeNom(genre);
    EXPECT_EQ(nom.genre, genre);
    EXPECT_NE(nom.nomDeVoie, nullptr);
  }
}

// Le point de nom de chaque genre, pris par la table, est celui que le pilote exporte sous ce
// nom : stdnead pour EA…
TEST(PointsEntree, LePointDeNomDUnGenreEstSonMembre) {
  const driver::TPilote pilote = driver::ChargePilote(support::CheminPilote("enregistreur"));
  const support::PiloteEssai enregistreur("enregistreur");
  for (const common::TGenre genre : common::kGenres) {
    SCOPED_TRACE(common::NomGenre(genre));
    const driver::TPointNom& nom = driver::PointNom(pilote, genre);
    ASSERT_FALSE(nom == nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(nom.Fonction()), enregistreur.Symbole(driver::EntreeNom(genre).nom));
  }
  const char* attendus[] = {"stdnead", "stdnsad", "stdneb", "stdnsb"};
  for (std::size_t g = 0; g < std::size(common::kGenres); ++g)
    EXPECT_STREQ(driver::EntreeNom(common::kGenres[g]).nom, attendus[g]);
}

}  // namespace
