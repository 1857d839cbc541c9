// Fichiers d'une ligne : écriture par remplacement, lecture d'une ligne ou d'un entier,
// erreurs de la plate-forme et leurs textes ; de vrais fichiers dans un dossier temporaire.
#include "exchange/FichierTexte.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "support/CheminsUtf8.h"
#include "support/DossierTemporaire.h"
#include "support/PlaceDisque.h"
#include "support/Plateforme.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace essais {
namespace {

using exchange::TEcriture;
using exchange::TLecture;
namespace fs = std::filesystem;

TEST(ErreursES, LesErreursDeLaPlateFormeDonnentLesTextesDuTableau) {
  struct Cas {
    int erreur;
    int code;
    const char* texte;
  };
  const Cas cas[] = {
#ifdef _WIN32
      {ERROR_FILE_NOT_FOUND, 2, "Fichier introuvable"},
      {ERROR_PATH_NOT_FOUND, 3, "Nom de fichier incorrect"},
      {ERROR_INVALID_NAME, 3, "Nom de fichier incorrect"},
      {ERROR_FILENAME_EXCED_RANGE, 3, "Nom de fichier incorrect"},
      {ERROR_TOO_MANY_OPEN_FILES, 4, "Trop de fichiers ouverts"},
      {ERROR_ACCESS_DENIED, 5, "Accès au fichier refusé"},
      {ERROR_HANDLE_DISK_FULL, 101, "Disque plein"},
      {ERROR_DISK_FULL, 101, "Disque plein"},
      // Hors tableau, le numéro de Windows.
      {ERROR_SHARING_VIOLATION, 32, "Erreur E/S 32"},
      {ERROR_WRITE_PROTECT, 19, "Erreur E/S 19"},
#else
      {ENOENT, 2, "Fichier introuvable"},         {ENAMETOOLONG, 3, "Nom de fichier incorrect"},
      {EINVAL, 3, "Nom de fichier incorrect"},    {EMFILE, 4, "Trop de fichiers ouverts"},
      {ENFILE, 4, "Trop de fichiers ouverts"},    {EACCES, 5, "Accès au fichier refusé"},
      {EPERM, 5, "Accès au fichier refusé"},      {EROFS, 5, "Accès au fichier refusé"},
      {ENOSPC, 101, "Disque plein"},              {EDQUOT, 101, "Disque plein"},
      // Hors tableau, le numéro de la plate-forme, même quand il vaut un code du tableau.
      {EIO, EIO, "Erreur E/S 5"},                 {ESRCH, ESRCH, "Erreur E/S 3"},
      {EISDIR, EISDIR, "Erreur E/S 21"},          {EFBIG, EFBIG, "Erreur E/S 27"},
#endif
  };
  for (const Cas& c : cas) {
    const exchange::TErreurES e = exchange::ErreurSysteme(c.erreur);
    EXPECT_EQ(e.code, c.code) << "errno " << c.erreur;
    EXPECT_EQ(e.texte, c.texte) << "errno " << c.erreur;
  }
  EXPECT_EQ(exchange::ErreurCode(100).texte, "Lecture au-delà de la fin de fichier");
  EXPECT_EQ(exchange::ErreurCode(106).texte, "Saisie numérique incorrecte");
  EXPECT_EQ(exchange::ErreurCode(103).texte, "Erreur E/S 103");
}

TEST(EntierDeMot, SigneChiffresEtHexadecimalDansLIntervalleSigne32Bits) {
  struct Cas {
    const char* mot;
    std::optional<int32_t> valeur;
  };
  const std::optional<int32_t> refuse;
  const Cas cas[] = {
      {"0", 0},           {"12", 12},          {"+7", 7},          {"-7", -7},          {"007", 7},
      {"$1F", 31},        {"$ff", 255},        {"x1f", 31},        {"X10", 16},         {"0x10", 16},
      {"0X1a", 26},       {"-$10", -16},       {"+0x10", 16},      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},              {"$7FFFFFFF", INT32_MAX},                {"-$80000000", INT32_MIN},
      {"2147483648", refuse},                  {"-2147483649", refuse},                 {"$80000000", refuse},
      {"99999999999999999999", refuse},        {"1.5", refuse},    {"on", refuse},      {"$", refuse},
      {"0x", refuse},     {"x", refuse},       {"+", refuse},      {"-", refuse},       {"1e3", refuse},
      {"12a", refuse},    {"0x1G", refuse},    {"$-1", refuse},    {"--1", refuse},     {"", refuse},
  };
  for (const Cas& c : cas) EXPECT_EQ(exchange::EntierDeMot(c.mot), c.valeur) << "« " << c.mot << " »";
}

class FichierTexte : public ::testing::Test {
 protected:
  std::optional<std::string> Lie(const std::string& nom) const { return dossier.Chemin(nom); }
  // Noms du dossier, pour voir qu'aucun fichier temporaire ne reste.
  std::vector<std::string> Noms() const {
    std::vector<std::string> noms;
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier.Chemin()))
      noms.push_back(support::Utf8(entree.path().filename()));
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  std::optional<exchange::TErreurES> Ecrit(const std::string& nom, const std::string& ligne) const {
    TEcriture ecriture;
    if (!ecriture.Ouvre(Lie(nom))) return exchange::TErreurES{-1, "ouverture ratée"};
    return ecriture.EcritLigne(ligne);
  }

  support::DossierTemporaire dossier;
};

TEST_F(FichierTexte, UneEcritureRemplaceLeFichierParUneLigneFinieParCRLF) {
  EXPECT_FALSE(Ecrit("capteur.EA0", "1.50000000"));
  EXPECT_EQ(dossier.Lit("capteur.EA0"), "1.50000000\r\n");
  dossier.Ecrit("capteur.SA0", "une longue ligne\r\net une autre\r\n");
  EXPECT_FALSE(Ecrit("capteur.SA0", "7"));
  EXPECT_EQ(dossier.Lit("capteur.SA0"), "7\r\n");
  EXPECT_FALSE(Ecrit("capteur.SA1", "é\xe9"));  // octets gardés tels quels
  EXPECT_EQ(dossier.Lit("capteur.SA1"), "é\xe9\r\n");
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur.EA0", "capteur.SA0", "capteur.SA1"}));
}

#if LUMO_ESSAIS_POSIX
TEST_F(FichierTexte, UnLienPoseSousLeNomEstRemplaceSansToucherSaCible) {
  dossier.Ecrit("precieux", "ne pas écraser\n");
  fs::create_symlink(dossier.Chemin("precieux"), dossier.Chemin("capteur.EB0"));
  EXPECT_FALSE(Ecrit("capteur.EB0", "1"));
  EXPECT_EQ(dossier.Lit("precieux"), "ne pas écraser\n");
  EXPECT_FALSE(fs::is_symlink(dossier.Chemin("capteur.EB0")));
  EXPECT_EQ(dossier.Lit("capteur.EB0"), "1\r\n");
}

TEST_F(FichierTexte, LeFichierRemplaceGardeSesDroits) {
  dossier.Ecrit("capteur.EA1", "0\r\n");
  ::chmod(dossier.Chemin("capteur.EA1").c_str(), 0640);
  EXPECT_FALSE(Ecrit("capteur.EA1", "2"));
  struct stat etat;
  ASSERT_EQ(::stat(dossier.Chemin("capteur.EA1").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, 0640u);
}
#endif

TEST_F(FichierTexte, UneOuvertureQuiEchoueSauteSansRienLaisser) {
  fs::create_directory(dossier.Chemin("capteur.EA2"));
  TEcriture ecriture;
  EXPECT_FALSE(ecriture.Ouvre(std::nullopt));                      // jamais liée
  EXPECT_FALSE(ecriture.Ouvre(Lie("absent/capteur.EA0")));         // dossier absent
  EXPECT_FALSE(ecriture.Ouvre(Lie("capteur.EA2")));                // un dossier
  EXPECT_FALSE(ecriture.Ouvre(Lie(std::string(300, 'n') + ".EA0")));  // nom trop long
  // Un octet nul couperait le nom : ni « capteur.EA1 » écrit, ni « capteur.EA3 » lu.
  EXPECT_FALSE(ecriture.Ouvre(Lie(std::string("capteur.EA1\0x", 13))));
  dossier.Ecrit("capteur.EA3", "0\r\n");
  TLecture lecture;
  EXPECT_FALSE(lecture.Ouvre(Lie(std::string("capteur.EA3\0x", 13))));
  EXPECT_FALSE(lecture.Ouvre(std::nullopt));
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.SB0")));  // absent
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.EA2")));  // un dossier
#if LUMO_ESSAIS_POSIX
  ASSERT_EQ(::mkfifo(dossier.Chemin("capteur.SB1").c_str(), 0600), 0);
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.SB1")));  // un tube nommé : ni blocage ni lecture
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur.EA2", "capteur.EA3", "capteur.SB1"}));
#else
  // Un fichier en lecture seule n'est pas remplacé ; un périphérique n'est pas lu.
  ASSERT_TRUE(::SetFileAttributesA(dossier.Chemin("capteur.EA3").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(ecriture.Ouvre(Lie("capteur.EA3")));
  EXPECT_EQ(dossier.Lit("capteur.EA3"), "0\r\n");
  ::SetFileAttributesA(dossier.Chemin("capteur.EA3").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(lecture.Ouvre(std::string("NUL")));
  // Un nom qui n'est pas de l'UTF-8 (« é » en page de code 1252) n'est pas un nom.
  EXPECT_FALSE(ecriture.Ouvre(Lie("capteur\xE9.EA1")));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur.EA2", "capteur.EA3"}));
#endif
}

// Les noms sont en UTF-8 : sous Windows ils passent aux fonctions W, et chaque fichier garde
// son nom, lettres hors ASCII comprises, vu de Lumo comme de la machine.
TEST_F(FichierTexte, LesNomsHorsAsciiSontEcritsRemplacesEtLusSousLeurNom) {
  const struct {
    const char* cas;
    std::string nom;
  } cas[] = {
      {"dossier accentué", "dossier é/capteur.EA0"},
      {"fichier accentué", "capteur é.EA1"},
      {"hors Latin-1, hors du plan de base", "Σ €/mesure 😀.SB0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    fs::create_directories(support::CheminFs(dossier.Chemin(c.nom)).parent_path());
    EXPECT_FALSE(Ecrit(c.nom, "1.5"));
    EXPECT_EQ(dossier.Lit(c.nom), "1.5\r\n");
    EXPECT_FALSE(Ecrit(c.nom, "2"));  // la cible existe : remplacée
    EXPECT_EQ(dossier.Lit(c.nom), "2\r\n");
    TLecture lecture;
    ASSERT_TRUE(lecture.Ouvre(Lie(c.nom)));
    std::string ligne;
    EXPECT_FALSE(lecture.LitLigne(ligne));
    EXPECT_EQ(ligne, "2");
  }
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur é.EA1", "dossier é", "Σ €"}));
  EXPECT_EQ(dossier.Lit("dossier é/capteur.EA0"), "2\r\n");
}

TEST_F(FichierTexte, LaPremiereLigneVaJusquAuRetourChariotAuCtrlZOuALaFin) {
  struct Cas {
    std::string contenu;
    std::string ligne;
  };
  const Cas cas[] = {
      {"7\r\n8\r\n", "7"},  {"abc", "abc"},        {"", ""},           {"\r\n", ""},
      {"a\nb\r\n", "a\nb"},  // un LF seul ne finit pas la ligne
      {"ab\x1a" "cd\r\n", "ab"}, {std::string(2000, 'z') + "\r", std::string(2000, 'z')},
  };
  for (const Cas& c : cas) {
    dossier.Ecrit("capteur.SA0", c.contenu);
    TLecture lecture;
    ASSERT_TRUE(lecture.Ouvre(Lie("capteur.SA0")));
    std::string ligne = "avant";
    EXPECT_FALSE(lecture.LitLigne(ligne));
    EXPECT_EQ(ligne, c.ligne);
  }
}

TEST_F(FichierTexte, LEntierDUnFichierSauteBlancsEtFinsDeLigneEtRefuseCeQuiNEnEstPasUn) {
  struct Cas {
    std::string contenu;
    std::optional<int32_t> valeur;  // rien : « Saisie numérique incorrecte »
  };
  const std::optional<int32_t> refuse;
  const Cas cas[] = {
      {"", 0},                     {"  \r\n\r\n\t ", 0},         {"5\r\n", 5},
      {"\r\n  -12 suite\r\n", -12}, {"$10\r\n", 16},              {"0x1f\r\n9\r\n", 31},
      {"7\x1a", 7},                {"\x1a" "9", 0},               {"+2147483647", INT32_MAX},
      {"1.5\r\n", refuse},         {"on\r\n", refuse},            {"2147483648", refuse},
      {std::string(31, '0') + "1", 1},  // 32 caractères
      {std::string(32, '0') + "1", refuse},  // 33 : pas tronqué en un autre nombre
  };
  for (const Cas& c : cas) {
    dossier.Ecrit("capteur.SB0", c.contenu);
    TLecture lecture;
    ASSERT_TRUE(lecture.Ouvre(Lie("capteur.SB0")));
    int32_t valeur = -99;
    const std::optional<exchange::TErreurES> erreur = lecture.LitEntier(valeur);
    if (c.valeur) {
      EXPECT_FALSE(erreur) << "« " << c.contenu << " »";
      EXPECT_EQ(valeur, *c.valeur) << "« " << c.contenu << " »";
    } else {
      ASSERT_TRUE(erreur) << "« " << c.contenu << " »";
      EXPECT_EQ(erreur->code, 106);
      EXPECT_EQ(erreur->texte, "Saisie numérique incorrecte");
    }
  }
}

#if LUMO_ESSAIS_POSIX
TEST_F(FichierTexte, UneErreurDeLectureApresLOuvertureEstRapportee) {
  // /proc/self/mem s'ouvre, mais sa lecture à l'adresse 0 échoue (EIO).
  fs::create_symlink("/proc/self/mem", dossier.Chemin("capteur.SB2"));
  for (int essai = 0; essai < 2; ++essai) {
    TLecture lecture;
    ASSERT_TRUE(lecture.Ouvre(Lie("capteur.SB2")));
    std::string ligne;
    int32_t valeur = 0;
    const std::optional<exchange::TErreurES> erreur = essai == 0 ? lecture.LitLigne(ligne) : lecture.LitEntier(valeur);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->texte, "Erreur E/S 5");
  }
}


TEST_F(FichierTexte, UneErreurDEcritureApresLOuvertureLaisseLaCibleIntacte) {
  dossier.Ecrit("capteur.EA3", "ancien\r\n");
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        support::SansPlaceDansLesFichiers();
        const std::optional<exchange::TErreurES> erreur = Ecrit("capteur.EA3", "nouveau");
        support::PlaceRendue();
        std::fprintf(stderr, "[%s]\n", erreur ? erreur->texte.c_str() : "aucune erreur");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[Erreur E/S 27\\]");
  EXPECT_EQ(dossier.Lit("capteur.EA3"), "ancien\r\n");
  EXPECT_EQ(Noms(), std::vector<std::string>{"capteur.EA3"});  // temporaire supprimé
}
#endif

}  // namespace
}  // namespace essais
