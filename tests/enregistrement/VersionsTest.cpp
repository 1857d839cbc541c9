// Versions du fichier des enregistrements, sur de vrais fichiers : un fichier de la version 1
// monte à kVersionSchema en une transaction et se relit tel qu'il était ; un fichier d'un Lumo
// plus récent n'est ni écrit (octet pour octet) ni lu.
//
// marches-v1.sqlite a été écrit par l'enregistreur de la version 1 du schéma, attaché au
// panneau comme dans le programme (banc de EnregistreurTest) : le pilote d'appels chargé avec
// trois entrées binaires, la formule de EA1 changée en « 2*x+1 », six tics (EA i = 1,25 × tic − i,
// EB tic % 3 à tic % 2), EA0 changée en « x/4 » au quatrième ; puis un second chargement et
// trois tics ; l'enregistreur détruit (les deux marches finies), le fichier copié tel quel.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "Marches.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Paquet.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "support/DossierTemporaire.h"

namespace {

using enregistrement::kVersionSchema;
using enregistrement::TBase;
using enregistrement::TEnregistreur;
using enregistrement::TLecture;
using enregistrement::TReglages;
using enregistrement::TRequete;

constexpr const char* kNom = "enregistrements.sqlite";

std::string Fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string FichierV1() { return Fichier(std::string(LUMO_DOSSIER_SOURCES) + "/tests/enregistrement/marches-v1.sqlite"); }

int64_t Pragma(TBase& base, const char* pragma) {
  TRequete r(base, pragma);
  return r.Pas() ? r.Entier(0) : -1;
}

// Tout ce qu'un lecteur voit du fichier : marches, voies, formules, tics (valeurs serrées).
struct TContenu {
  using TMarche = std::tuple<int64_t, int64_t, int64_t, int64_t, std::string, std::string, int64_t>;
  std::vector<TMarche> marches;
  std::vector<std::tuple<int64_t, int, int, std::string>> voies;
  std::vector<std::tuple<int64_t, int64_t, int, std::string>> formules;
  std::vector<std::tuple<int64_t, int64_t, int64_t, std::vector<uint8_t>>> tics;
  bool operator==(const TContenu&) const = default;
};

TContenu Contenu(const std::string& chemin) {
  TLecture lecture(chemin);
  TContenu c;
  for (const auto& m : lecture.Marches()) {
    c.marches.emplace_back(m.id, m.debut, m.fin, m.vu, m.pilote, m.detail, m.tics);
    for (const auto& v : lecture.Voies(m.id)) c.voies.emplace_back(m.id, static_cast<int>(v.genre), v.indice, v.nom);
    for (const auto& f : lecture.Formules(m.id)) c.formules.emplace_back(m.id, f.instant, f.indice, f.texte);
    lecture.Parcourt(m.id, [&](int64_t n, const releve::TReleve& r) {
      c.tics.emplace_back(m.id, n, enregistrement::Microsecondes(r.instant), enregistrement::Serre(r));
      return true;
    });
  }
  return c;
}

TEST(Versions, UnFichierDeLaVersion1MonteEtSeRelitTelQuIlEtait) {
  support::DossierTemporaire dossier;
  dossier.Ecrit(kNom, FichierV1());
  const std::string chemin = dossier.Chemin(kNom);
  {
    TBase base(chemin, TBase::TMode::LectureSeule);
    ASSERT_EQ(Pragma(base, enregistrement::sql::kVersion), 1) << "un vrai fichier de la version 1";
  }
  // Lu par cette version avant de monter : ce qu'il tient.
  const TContenu avant = Contenu(chemin);
  ASSERT_EQ(avant.marches.size(), 2u);
  EXPECT_EQ(std::get<5>(avant.marches[0]), "Enregistreur d'appels Lumo");
  EXPECT_EQ(std::get<6>(avant.marches[0]), 3);
  EXPECT_EQ(std::get<6>(avant.marches[1]), 6);
  EXPECT_NE(std::get<2>(avant.marches[1]), 0) << "finie";
  EXPECT_EQ(avant.voies.size(), 2u * (8 + 4 + 3 + 8));
  EXPECT_EQ(avant.tics.size(), 9u);
  std::vector<std::string> changees;
  for (const auto& f : avant.formules)
    if (std::get<3>(f) != "x") changees.push_back(std::get<3>(f));
  EXPECT_EQ(changees, (std::vector<std::string>{"2*x+1", "x/4"}));

  // Ouvert par l'enregistreur : monté, sans message, rien d'écrit de plus.
  {
    TReglages r;
    r.chemin = chemin;
    TEnregistreur e(r);
    e.Vide();
    const std::optional<std::string> message = e.Message();
    EXPECT_FALSE(message) << *message;
    EXPECT_EQ(e.Bilan().essais, 1u);
  }
  TBase base(chemin, TBase::TMode::LectureSeule);
  EXPECT_EQ(Pragma(base, enregistrement::sql::kVersion), kVersionSchema);
  EXPECT_EQ(Pragma(base, enregistrement::sql::kApplication), enregistrement::kApplicationLumo);
  // La liste des marches suit l'index de leur début, sans tri.
  TRequete plan(base, std::string("EXPLAIN QUERY PLAN ") + enregistrement::sql::kMarches);
  std::string etapes;
  while (plan.Pas()) etapes += plan.Texte(3) + "\n";
  EXPECT_NE(etapes.find("marches_debut"), std::string::npos) << etapes;
  EXPECT_EQ(etapes.find("TEMP B-TREE"), std::string::npos) << etapes;
  EXPECT_EQ(Contenu(chemin), avant);
}

// Une étape qui échoue défait les autres : le fichier reste de la version 1, sans application_id.
TEST(Versions, LaMonteeSeFaitEnUneTransaction) {
  support::DossierTemporaire dossier;
  dossier.Ecrit(kNom, FichierV1());
  TBase base(dossier.Chemin(kNom), TBase::TMode::Ecriture);
  base.Execute("CREATE TABLE marches_debut (x)");  // le nom de l'index de l'étape 1 → 2 est pris
  EXPECT_THROW(enregistrement::PrepareSchema(base), enregistrement::TErreurSqlite);
  EXPECT_EQ(Pragma(base, enregistrement::sql::kVersion), 1);
  EXPECT_EQ(Pragma(base, enregistrement::sql::kApplication), 0);
}

// Un fichier d'un Lumo plus récent, journal WAL ou non : l'enregistreur le dit et n'y touche
// pas, même pour son journal ; le lecteur le refuse en le disant.
TEST(Versions, UnFichierPlusRecentEstRefuseEtLaisseIntact) {
  for (const bool wal : {true, false}) {
    SCOPED_TRACE(wal ? "WAL" : "journal");
    support::DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin(kNom);
    {
      TBase base(chemin, TBase::TMode::Ecriture);
      base.Execute(wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE");
      base.Execute("CREATE TABLE marches (id INTEGER PRIMARY KEY, futur BLOB)");
      base.Execute("PRAGMA user_version = " + std::to_string(kVersionSchema + 1));
    }
    const std::string octets = dossier.Lit(kNom);
    ASSERT_FALSE(octets.empty());
    {
      TReglages r;
      r.chemin = chemin;
      TEnregistreur e(r);
      e.Decris(essais::Description(1));
      e.Ajoute(essais::Releve(1));
      e.Vide();
      const std::optional<std::string> message = e.Message();
      ASSERT_TRUE(message);
      EXPECT_EQ(*message, "Enregistrement suspendu : fichier écrit par une version plus récente de Lumo (" + chemin +
                              "). Les mesures continuent ; l'enregistrement reprendra dès que possible.");
      e.Vide();
      EXPECT_EQ(e.Bilan().essais, 1u) << "pas d'autre essai";
    }
    EXPECT_EQ(dossier.Lit(kNom), octets);
    try {
      TLecture lecture(chemin);
      ADD_FAILURE() << "lu";
    } catch (const enregistrement::TSchemaPlusRecent& e) {
      EXPECT_EQ(e.version, kVersionSchema + 1);
      EXPECT_STREQ(e.what(), "fichier écrit par une version plus récente de Lumo");
    }
    EXPECT_EQ(dossier.Lit(kNom), octets);
  }
}

}  // namespace
