// Chargement d'un pilote par la plate-forme : vraies bibliothèques, vrais fichiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "driver/Pilote.h"
#include "support/CheminsUtf8.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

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

// Un réel traverse la frontière bit pour bit dans les deux sens : passé sur la pile, rendu par
// le registre du x87 en stdcall 32 bits, lu par le programme en SSE2. NaN (signe et charge),
// infinis, sous-normaux, extrêmes et zéro négatif n'y survivent que si rien ne l'arrondit.
TEST(ChargePilote, LesReelsPassentLaFrontiereBitPourBit) {
  const support::PiloteEssai enregistreur("enregistreur");
  enregistreur.Efface();
  enregistreur.Voies(TGenre::EA, 1);
  enregistreur.Voies(TGenre::SA, 1);
  const TPilote pilote = driver::ChargePilote(CheminPilote("enregistreur"));
  ASSERT_NE(pilote.stdead, nullptr);
  ASSERT_NE(pilote.stdsad, nullptr);
  ASSERT_NE(pilote.stdrsad, nullptr);
  using Limites = std::numeric_limits<double>;
  const double valeurs[] = {
      Limites::quiet_NaN(), -Limites::quiet_NaN(), std::bit_cast<double>(0x7ff8000000012345ull),
      std::bit_cast<double>(0xfff0000000000001ull | 0x0008000000000000ull), Limites::infinity(),
      -Limites::infinity(), Limites::denorm_min(), -Limites::denorm_min(),
      std::bit_cast<double>(0x000fffffffffffffull), Limites::min(), Limites::max(), Limites::lowest(),
      -0.0, 0.1, 1.0 / 3.0};
  for (const double v : valeurs) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    SCOPED_TRACE(testing::Message() << "0x" << std::hex << bits);
    enregistreur.Valeur(TGenre::EA, 0, v);
    EXPECT_EQ(std::bit_cast<uint64_t>(pilote.stdead(0)), bits) << "rendu par stdead";
    EXPECT_EQ(std::bit_cast<uint64_t>(pilote.stdsad(0, v)), bits) << "passé à stdsad et rendu";
    EXPECT_EQ(std::bit_cast<uint64_t>(pilote.stdrsad(0)), bits) << "gardé par le pilote, relu";
  }
  enregistreur.Efface();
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
  EXPECT_NE(reinterpret_cast<void*>(pilote.stddetail.Fonction()),
            support::PiloteEssai("trou").Symbole("stddetail"));
}

TEST(ChargePilote, NomSansDossierPrisDansLeDossierCourant) {
  const std::filesystem::path avant = std::filesystem::current_path();
  std::filesystem::current_path(LUMO_DOSSIER_PILOTES);
  const TPilote pilote = driver::ChargePilote(std::string("trou") + support::kSuffixePilote);
  std::filesystem::current_path(avant);
  EXPECT_EQ(reinterpret_cast<void*>(pilote.stdnead.Fonction()),
            support::PiloteEssai("trou").Symbole("stdnead"));
}

#ifdef _WIN32
// Le dialogue de Windows rend des chemins à barres inverses : même bibliothèque.
TEST(ChargePilote, CheminAuxBarresInverses) {
  std::string chemin = CheminPilote("trou");
  std::replace(chemin.begin(), chemin.end(), '/', '\\');
  const TPilote pilote = driver::ChargePilote(chemin);
  ASSERT_NE(pilote.stdnead, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(pilote.stdnead.Fonction()),
            support::PiloteEssai("trou").Symbole("stdnead"));
}
#endif

// Lumo tient les chemins en UTF-8 ; sous Windows ils passent à LoadLibraryW.
TEST(ChargePilote, CheminsHorsAsciiChargent) {
  support::DossierTemporaire dossier;
  const std::string suffixe = support::kSuffixePilote;
  const struct {
    const char* cas;
    std::string relatif;
  } cas[] = {
      {"dossier accentué", "pilotes é/trou" + suffixe},
      {"fichier accentué", "trou é" + suffixe},
      {"hors Latin-1, hors du plan de base", "Σ €/essai 😀" + suffixe},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const std::filesystem::path copie = support::CheminFs(dossier.Chemin(c.relatif));
    std::filesystem::create_directories(copie.parent_path());
    std::filesystem::copy_file(support::CheminFs(CheminPilote("trou")), copie);
    const TPilote pilote = driver::ChargePilote(dossier.Chemin(c.relatif));
    ASSERT_NE(pilote.stddetail, nullptr);
    EXPECT_EQ(driver::CopieTexte(pilote.stddetail()), "Pilote à trous");
    EXPECT_NE(reinterpret_cast<void*>(pilote.stddetail.Fonction()),
              support::PiloteEssai("trou").Symbole("stddetail"));
  }
}

// Un chemin qui n'en est pas un ne charge rien, même quand un fichier porte le nom qu'il
// désignerait une fois mal lu.
TEST(ChargePilote, CheminCoupeOuMalEncodeNeChargeRien) {
  support::DossierTemporaire dossier;
  const std::string suffixe = support::kSuffixePilote;
  for (const char* nom : {"trou", "troué"})
    std::filesystem::copy_file(support::CheminFs(CheminPilote("trou")),
                               support::CheminFs(dossier.Chemin(nom + suffixe)));
  const struct {
    const char* cas;
    std::string chemin;
  } cas[] = {
      {"octet nul avant la fin", dossier.Chemin("trou" + suffixe) + std::string(1, '\0') + "x"},
      // Sous Windows, la page de code 1252 y lirait « troué » ; ailleurs, un autre nom.
      {"« é » en page de code 1252, pas en UTF-8", dossier.Chemin("trou\xE9" + suffixe)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    EXPECT_EQ(support::NomsPresents(driver::ChargePilote(c.chemin)), std::set<std::string>{});
  }
}

// Textes du pilote « ansi », écrits en page de code 1252 : en UTF-8 sous Windows (les essais y
// tournent en page de code 1252) ; ailleurs, chaque octet qui n'est pas de l'UTF-8 devient
// U+FFFD dès l'entrée, le reste gardé tel quel ; kTexteMax octets lus au plus.
TEST(CopieTexte, TexteDuPiloteEnUtf8SousWindowsRemplaceAilleurs) {
#ifdef _WIN32
  ASSERT_EQ(::GetACP(), 1252u) << "page de code ANSI des essais (tests/wine/lance.sh)";
#endif
  const TPilote pilote = driver::ChargePilote(CheminPilote("ansi"));
  ASSERT_NE(pilote.stddetail, nullptr);
  const std::string kFFFD = "\xEF\xBF\xBD";
  std::string longUtf8, longRemplace;
  for (std::size_t i = 0; i < driver::kTexteMax; ++i) longUtf8 += "é";
  for (std::size_t i = 0; i + 1 < driver::kTexteMax; ++i) longRemplace += kFFFD;
  const struct {
    const char* cas;
    std::string copie;
    std::string windows;
    std::string ailleurs;
  } cas[] = {
      {"titre", driver::CopieTexte(pilote.stddetail()), "Thermomètre à résistance",
       "Thermom" + kFFFD + "tre " + kFFFD + " r" + kFFFD + "sistance"},
      {"é", driver::NomVoie(pilote, TGenre::EA, 0), "Température", "Temp" + kFFFD + "rature"},
      {"€, l'octet 80 en page 1252", driver::NomVoie(pilote, TGenre::EA, 1), "Coût €/h",
       "Co" + kFFFD + "t " + kFFFD + "/h"},
      // E9 est aussi la tête d'un caractère UTF-8 de 3 octets : la coupe recule d'un octet,
      // puis chacun des 254 octets restants devient U+FFFD.
      {"300 « é », coupé", driver::NomVoie(pilote, TGenre::EA, 2), longUtf8, longRemplace},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
#ifdef _WIN32
    EXPECT_EQ(c.copie, c.windows);
#else
    EXPECT_EQ(c.copie, c.ailleurs);
#endif
  }
}

#ifdef _WIN32
// Texte en page de code 1252 (un octet par caractère) récrit en UTF-8, pour les octets des
// textes UTF-8 du pilote « ansi » : ce qu'en lit Windows.
std::string Cp1252EnUtf8(std::string_view octets) {
  std::string utf8;
  for (char c : octets) {
    const unsigned char o = static_cast<unsigned char>(c);
    if (o < 0x80) {
      utf8 += c;
    } else if (o >= 0xA0) {  // comme Latin-1
      utf8 += static_cast<char>(0xC0 | o >> 6);
      utf8 += static_cast<char>(0x80 | (o & 0x3F));
    } else {
      utf8 += o == 0x82 ? "‚" : o == 0x8C ? "Œ" : o == 0x9F ? "Ÿ" : "?";
    }
  }
  return utf8;
}
#endif

// Textes UTF-8 plus longs que la borne : sous Linux, la coupe recule au début du caractère
// qu'elle séparerait ; sous Windows (page de code 1252, un octet par caractère), les kTexteMax
// octets sont gardés et lus en 1252.
TEST(CopieTexte, LaCoupeNeSeparePasUnCaractereUtf8) {
  const TPilote pilote = driver::ChargePilote(CheminPilote("ansi"));
  ASSERT_NE(pilote.stdnead, nullptr);
  const struct {
    int ea;
    std::string prefixe;
    std::string caractere;
    std::size_t gardes;  // caractères entiers gardés sous Linux
    std::size_t octets;  // leur longueur, préfixe compris
  } cas[] = {
      {3, "a", "é", 127, 255},     // borne entre deux caractères
      {4, "ab", "é", 126, 254},    // après l'octet de tête
      {5, "", "€", 85, 255},       // entre deux
      {6, "ab", "€", 84, 254},     // après la tête
      {7, "a", "€", 84, 253},      // après deux octets sur trois
      {8, "", "🌡", 63, 252},      // après trois octets sur quatre
      {9, "a", "🌡", 63, 253},     // après deux
      {10, "ab", "🌡", 63, 254},   // après la tête
      {11, "abc", "🌡", 63, 255},  // entre deux
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ea);
    std::string texte = c.prefixe;  // tel que le pilote le rend
    while (texte.size() < 300) texte += c.caractere;
    const std::string copie = driver::NomVoie(pilote, TGenre::EA, c.ea);
#ifdef _WIN32
    EXPECT_EQ(copie, Cp1252EnUtf8(std::string_view(texte).substr(0, driver::kTexteMax)));
#else
    // Fait de caractères entiers, donc de l'UTF-8 valide.
    std::string attendu = c.prefixe;
    for (std::size_t i = 0; i < c.gardes; ++i) attendu += c.caractere;
    EXPECT_EQ(copie.size(), c.octets);
    EXPECT_EQ(copie, attendu);
#endif
  }
}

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
