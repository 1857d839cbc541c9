// Chargement d'un pilote par la plate-forme : vraies bibliothèques, vrais fichiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "driver/Pilote.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"

namespace {

using common::TGenre;
using driver::TPilote;
using support::CheminPilote;
using support::CheminSource;

const std::set<std::string> kTous = {
    "stddetail", "stdtitre", "stdnea", "stdea",  "stdnead", "stdead", "stdsad",        "stdnsad",
    "stdsb",     "stdnsb",   "stdeb",  "stdneb", "stdrsad", "stdrsb", "stdcalibration"};

// Chaque champ tient l'adresse exportée sous son propre nom, ou rien.
void VerifieTable(const TPilote& pilote, const std::string& origine,
                  const std::set<std::string>& presents) {
  for (const support::TChampPilote& champ : support::kChampsPilote) {
    SCOPED_TRACE(champ.nom);
    if (presents.count(champ.nom) == 0) {
      EXPECT_EQ(champ.adresse(pilote), nullptr);
    } else {
      EXPECT_NE(champ.adresse(pilote), nullptr);
      EXPECT_EQ(champ.adresse(pilote), support::PiloteEssai(origine).Symbole(champ.nom));
    }
  }
}

struct TCasChargement {
  const char* cas;
  std::string chemin;
  std::string pilote;  // pilote dont les adresses font foi, si chargeable
  std::set<std::string> presents;
};

TEST(ChargePilote, ChaqueNomExporteRemplitSonChampEtLeResteEstAbsent) {
  const TCasChargement cas[] = {
      {"les quinze noms", CheminPilote("enregistreur"), "enregistreur", kTous},
      {"simulateur",
       CheminPilote("simulateur"),
       "simulateur",
       {"stddetail", "stdnead", "stdead", "stdsad", "stdnsad", "stdsb", "stdnsb", "stdeb", "stdneb",
        "stdrsad", "stdrsb", "stdcalibration"}},
      {"pilote incomplet",
       CheminPilote("partiel"),
       "partiel",
       {"stdnead", "stdsad", "stdnsad", "stdsb", "stdnsb", "stdeb", "stdrsb"}},
      {"aucun des quinze, seulement des noms voisins", CheminPilote("vide"), "", {}},
      {"fichier texte qui n'est pas une bibliothèque",
       CheminSource("pilotes/essais/faux.so"),
       "",
       {}},
      {"fichier manquant", CheminPilote("absent"), "", {}},
      {"dossier", LUMO_DOSSIER_PILOTES, "", {}},
      {"chemin vide (serait le programme lui-même)", "", "", {}},
  };
  for (const TCasChargement& c : cas) {
    SCOPED_TRACE(c.cas);
    VerifieTable(driver::ChargePilote(c.chemin), c.pilote, c.presents);
  }
}

TEST(ChargePilote, UnChargementRateApresUnReussiNeGardeRien) {
  TPilote pilote = driver::ChargePilote(CheminPilote("enregistreur"));
  ASSERT_NE(pilote.stdnead, nullptr);
  pilote = driver::ChargePilote(CheminSource("pilotes/essais/faux.so"));
  EXPECT_EQ(support::NomsPresents(pilote), std::set<std::string>{});
}

TEST(ChargePilote, CheminLongChargeEnEntier) {
  support::DossierTemporaire dossier;
  const std::string nom = std::string(100, 'p') + ".so";
  std::filesystem::copy_file(CheminPilote("trou"), dossier.Chemin(nom));
  const std::string chemin = dossier.Chemin(nom);
  ASSERT_GT(chemin.size(), 80u);
  const TPilote pilote = driver::ChargePilote(chemin);
  ASSERT_NE(pilote.stddetail, nullptr);
  EXPECT_EQ(driver::CopieTexte(pilote.stddetail()), "Pilote à trous");
  // Une copie est une autre bibliothèque que l'original.
  EXPECT_NE(reinterpret_cast<void*>(pilote.stddetail),
            support::PiloteEssai("trou").Symbole("stddetail"));
}

TEST(ChargePilote, NomSansDossierPrisDansLeDossierCourant) {
  const std::filesystem::path avant = std::filesystem::current_path();
  std::filesystem::current_path(LUMO_DOSSIER_PILOTES);
  const TPilote pilote = driver::ChargePilote(std::string("trou") + support::kSuffixePilote);
  std::filesystem::current_path(avant);
  EXPECT_EQ(reinterpret_cast<void*>(pilote.stdnead),
            support::PiloteEssai("trou").Symbole("stdnead"));
}

#ifdef _WIN32
// Le dialogue de Windows rend des chemins à barres inverses : même bibliothèque.
TEST(ChargePilote, CheminAuxBarresInverses) {
  std::string chemin = CheminPilote("trou");
  std::replace(chemin.begin(), chemin.end(), '/', '\\');
  const TPilote pilote = driver::ChargePilote(chemin);
  ASSERT_NE(pilote.stdnead, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(pilote.stdnead),
            support::PiloteEssai("trou").Symbole("stdnead"));
}
#endif

TEST(NomVoie, TexteVideNulOuPointAbsentDonnentPasDeNom) {
  const TPilote vides = driver::ChargePilote(CheminPilote("noms_vides"));
  const TPilote partiel = driver::ChargePilote(CheminPilote("partiel"));
  struct {
    const char* cas;
    const TPilote& pilote;
    TGenre genre;
    int i;
    std::string nom;
  } const cas[] = {
      {"texte vide", vides, TGenre::EA, 0, ""},
      {"pointeur nul", vides, TGenre::EB, 0, ""},
      {"nommée", vides, TGenre::SA, 1, "sortie 1"},
      {"nommée", vides, TGenre::SB, 2, "sortie binaire 2"},
      {"point de nom absent", partiel, TGenre::EB, 0, ""},
      {"nommée", partiel, TGenre::EA, 2, "puissance"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    EXPECT_EQ(driver::NomVoie(c.pilote, c.genre, c.i), c.nom);
  }
}

}  // namespace
