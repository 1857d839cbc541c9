// Fichiers d'une ligne : écriture par remplacement, lecture d'une ligne ou d'un entier,
// erreurs de la plate-forme et leurs textes ; de vrais fichiers dans un dossier temporaire.
#include "exchange/FichierTexte.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "support/CheminsUtf8.h"
#include "support/DossierTemporaire.h"
#include "support/PlaceDisque.h"
#include "support/Plateforme.h"
#include "support/Utilisateurs.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace essais {
namespace {

using exchange::TEcriture;
using exchange::TLectureFichier;
namespace fs = std::filesystem;

// ErreurSysteme takes the platform's own number (errno, or a Windows error) and gives back a code
// and its French text. Several numbers may share one code: ENOSPC and EDQUOT both give 101, «
// Disque plein ». The two branches of the table must agree on each code and its text, since the
// rest of the program sees only those.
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
  // ErreurCode starts from a code instead of a platform number. 100 and 106 have a text of their
  // own; 103 has none and falls back to the bare number.
  EXPECT_EQ(exchange::ErreurCode(100).texte, "Lecture au-delà de la fin de fichier");
  EXPECT_EQ(exchange::ErreurCode(106).texte, "Saisie numérique incorrecte");
  EXPECT_EQ(exchange::ErreurCode(103).texte, "Erreur E/S 103");
}

// The sign comes before the hexadecimal prefix, so « -$10 » is -16 while « $-1 » is refused. The
// range is checked on the signed value: « $80000000 » is 2147483648, one above INT32_MAX, and is
// refused rather than wrapped to a negative number, while « -$80000000 » is exactly INT32_MIN and
// passes.
TEST(EntierDeMot, SigneChiffresEtHexadecimalDansLIntervalleSigne32Bits) {
  struct Cas {
    const char* mot;
    std::optional<int32_t> valeur;
  };
  // An empty optional stands for a refusal. It compares unequal to 0, so a word wrongly read as
  // zero fails the test.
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

// Shared by the tests below: they write through Ecrit, then look at the bytes with dossier.Lit and
// at the leftovers with Noms.
class FichierTexte : public ::testing::Test {
 protected:
  // Ouvre takes an optional path, where nullopt is a channel that was never linked. Lie covers the
  // linked case by putting the name under the temporary folder.
  std::optional<std::string> Lie(const std::string& nom) const { return dossier.Chemin(nom); }
  // Noms du dossier, pour voir qu'aucun fichier temporaire ne reste.
  std::vector<std::string> Noms() const {
    std::vector<std::string> noms;
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier.Chemin()))
      noms.push_back(support::Utf8(entree.path().filename()));
    // directory_iterator gives its entries in no specified order; sorting lets the tests compare
    // with a literal list.
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  // Empty on success, as with EcritLigne. A failed opening becomes code -1, so
  // EXPECT_FALSE(Ecrit(...)) checks both steps at once. The writer is destroyed on return, so the
  // tests look at the folder with no writer left alive.
  std::optional<exchange::TErreurES> Ecrit(const std::string& nom, const std::string& ligne) const {
    TEcriture ecriture;
    if (!ecriture.Ouvre(Lie(nom))) return exchange::TErreurES{-1, "ouverture ratée"};
    return ecriture.EcritLigne(ligne);
  }

  // gtest builds a new fixture for each test, so each one has its own folder. The lists compared
  // with Noms() name every entry and rely on it starting empty.
  support::DossierTemporaire dossier;
};

TEST_F(FichierTexte, UneEcritureRemplaceLeFichierParUneLigneFinieParCRLF) {
  EXPECT_FALSE(Ecrit("capteur.EA0", "1.50000000"));
  EXPECT_EQ(dossier.Lit("capteur.EA0"), "1.50000000\r\n");
  // The old content is longer than the new line: overwriting it without cutting it would leave a
  // tail after « 7\r\n ».
  dossier.Ecrit("capteur.SA0", "une longue ligne\r\net une autre\r\n");
  EXPECT_FALSE(Ecrit("capteur.SA0", "7"));
  EXPECT_EQ(dossier.Lit("capteur.SA0"), "7\r\n");
  EXPECT_FALSE(Ecrit("capteur.SA1", "é\xe9"));  // octets gardés tels quels
  EXPECT_EQ(dossier.Lit("capteur.SA1"), "é\xe9\r\n");
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur.EA0", "capteur.SA0", "capteur.SA1"}));
}

#if LUMO_ESSAIS_POSIX
// Writing through the link would change « precieux ». The replacement acts on the name itself: the
// link goes away and a regular file takes its place.
TEST_F(FichierTexte, UnLienPoseSousLeNomEstRemplaceSansToucherSaCible) {
  dossier.Ecrit("precieux", "ne pas écraser\n");
  fs::create_symlink(dossier.Chemin("precieux"), dossier.Chemin("capteur.EB0"));
  EXPECT_FALSE(Ecrit("capteur.EB0", "1"));
  EXPECT_EQ(dossier.Lit("precieux"), "ne pas écraser\n");
  EXPECT_FALSE(fs::is_symlink(dossier.Chemin("capteur.EB0")));
  EXPECT_EQ(dossier.Lit("capteur.EB0"), "1\r\n");
}

// Dossiers partagés : Lumo tourne sous nobody (membre de users), l'autre programme sous daemon.
// Le remplacement ne se fait que s'il garde propriétaire, groupe, droits et noms du fichier ;
// sinon le fichier est réécrit sur place (même inode).
TEST_F(FichierTexte, DansUnDossierPartageLeFichierGardeProprietaireGroupeDroitsEtNoms) {
  if (!support::EnRoot()) GTEST_SKIP() << "il faut être root pour poser les fichiers d'un autre utilisateur";
  using support::kDaemon, support::kGroupeDaemon, support::kNobody, support::kNogroup, support::kUsers;
  struct Cas {
    const char* cas;
    const char* dossier;
    mode_t modeDossier;
    uid_t proprioDossier;
    gid_t groupeDossier;
    uid_t proprio;
    gid_t groupe;
    mode_t mode;
    // True when the old inode must receive the new line, false when a new file must take over the
    // name.
    bool surPlace;
  };
  // Why each case falls where it does: in the sticky folder nobody may write daemon's file but not
  // rename over it; in the group folder it could, but the new file would belong to nobody; in the
  // closed folder it can create nothing. Its own files can be made again with the same owner,
  // group (it is a member of users) and mode, so they are replaced, except the one with a second
  // name.
  const Cas cas[] = {
      {"dossier collant, fichier d'un autre", "collant", 01777, 0, 0, kDaemon, kGroupeDaemon, 0666, true},
      {"fichier partagé par un groupe", "groupe", 02770, kDaemon, kUsers, kDaemon, kUsers, 0660, true},
      {"dossier fermé, fichier ouvert", "ferme", 0755, 0, 0, 0, 0, 0666, true},
      {"fichier à soi, groupe partagé", "a-soi", 0755, kNobody, kNogroup, kNobody, kUsers, 0660, false},
      {"fichier à soi", "a-soi-seul", 0755, kNobody, kNogroup, kNobody, kNogroup, 0640, false},
      {"fichier à soi sous deux noms", "lien-dur", 0755, kNobody, kNogroup, kNobody, kNogroup, 0644, true},
  };
  // L'ancien fichier reste ouvert : réécrit sur place, il montre la nouvelle ligne ; remplacé,
  // l'ancienne.
  std::map<std::string, std::ifstream> anciens;
  for (const Cas& c : cas) {
    const std::string dossierCas = dossier.Chemin(c.dossier);
    const std::string fichier = std::string(c.dossier) + "/capteur.EA0";
    ASSERT_EQ(::mkdir(dossierCas.c_str(), 0700), 0);
    dossier.Ecrit(fichier, "ancienne valeur\r\n");
    ASSERT_EQ(::chown(dossier.Chemin(fichier).c_str(), c.proprio, c.groupe), 0);
    ASSERT_EQ(::chmod(dossier.Chemin(fichier).c_str(), c.mode), 0);
    ASSERT_EQ(::chown(dossierCas.c_str(), c.proprioDossier, c.groupeDossier), 0);
    // The mode given to mkdir is filtered by the umask; chmod sets the exact bits, including
    // sticky and setgid.
    ASSERT_EQ(::chmod(dossierCas.c_str(), c.modeDossier), 0);
    // Opened before the child writes: the descriptor keeps hold of the old inode even once its
    // name belongs to another file.
    anciens[c.cas].open(dossier.Chemin(fichier), std::ios::binary);
  }
  // Un second nom (lien dur) : le remplacement l'aurait détaché.
  ASSERT_EQ(::link(dossier.Chemin("lien-dur/capteur.EA0").c_str(), dossier.Chemin("lien-dur/copie").c_str()), 0);
  // nobody needs search permission on the parent folder to reach the folders of the cases.
  ASSERT_EQ(::chmod(dossier.Chemin().c_str(), 0755), 0);

  // The fast style forks from here, so the child finds the folders prepared above. The threadsafe
  // style would run the test again from its start in a new process.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The change of user happens in the child and cannot be undone there; the parent stays root for
  // the checks. Ecrit is empty on success, so 6 cases with 2 lines each must count 12. The second
  // line meets a file that Lumo has already written once.
  EXPECT_EXIT(
      {
        support::DevientUtilisateur(kNobody, kNogroup, {kUsers});
        int reussies = 0;
        for (const Cas& c : cas)
          for (const char* ligne : {"1.5", "2.25"}) reussies += !Ecrit(std::string(c.dossier) + "/capteur.EA0", ligne);
        std::fprintf(stderr, "%d écritures réussies\n", reussies);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^12 écritures réussies");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.cas);
    const std::string fichier = std::string(c.dossier) + "/capteur.EA0";
    EXPECT_EQ(dossier.Lit(fichier), "2.25\r\n");
    struct stat etat;
    ASSERT_EQ(::stat(dossier.Chemin(fichier).c_str(), &etat), 0);
    EXPECT_EQ(etat.st_uid, c.proprio);
    EXPECT_EQ(etat.st_gid, c.groupe);
    // The mask drops the file type and keeps the permissions with setuid, setgid and sticky.
    EXPECT_EQ(etat.st_mode & 07777, c.mode);
    // First read from this stream, so what it shows is the present content of the old inode and
    // not something buffered before the writes.
    const std::string ancien{std::istreambuf_iterator<char>(anciens[c.cas]), std::istreambuf_iterator<char>()};
    EXPECT_EQ(ancien, c.surPlace ? "2.25\r\n" : "ancienne valeur\r\n");
    // Aucun temporaire laissé.
    std::vector<std::string> noms;
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier.Chemin(c.dossier)))
      noms.push_back(entree.path().filename());
    std::sort(noms.begin(), noms.end());
    const std::vector<std::string> attendus =
        std::string(c.dossier) == "lien-dur" ? std::vector<std::string>{"capteur.EA0", "copie"}
                                             : std::vector<std::string>{"capteur.EA0"};
    EXPECT_EQ(noms, attendus);
  }
  // The second name shows the new line only if the inode was kept.
  EXPECT_EQ(dossier.Lit("lien-dur/copie"), "2.25\r\n");
}

// The replacement is a new file, whose mode would otherwise come from its creation; 0640 has to be
// carried over from the old one. Unlike the shared folder test, this one also runs without root.
TEST_F(FichierTexte, LeFichierRemplaceGardeSesDroits) {
  dossier.Ecrit("capteur.EA1", "0\r\n");
  ::chmod(dossier.Chemin("capteur.EA1").c_str(), 0640);
  EXPECT_FALSE(Ecrit("capteur.EA1", "2"));
  struct stat etat;
  ASSERT_EQ(::stat(dossier.Chemin("capteur.EA1").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, 0640u);
}
#endif

// A refused opening is a plain false, without an error text. The list of names at the end proves
// that no attempt left a file or a temporary behind.
TEST_F(FichierTexte, UneOuvertureQuiEchoueSauteSansRienLaisser) {
  fs::create_directory(dossier.Chemin("capteur.EA2"));
  TEcriture ecriture;
  EXPECT_FALSE(ecriture.Ouvre(std::nullopt));                      // jamais liée
  EXPECT_FALSE(ecriture.Ouvre(Lie("absent/capteur.EA0")));         // dossier absent
  EXPECT_FALSE(ecriture.Ouvre(Lie("capteur.EA2")));                // un dossier
  EXPECT_FALSE(ecriture.Ouvre(Lie(std::string(300, 'n') + ".EA0")));  // nom trop long
  // Un octet nul couperait le nom : ni « capteur.EA1 » écrit, ni « capteur.EA3 » lu.
  EXPECT_FALSE(ecriture.Ouvre(Lie(std::string("capteur.EA1\0x", 13))));
  // This file must exist and hold something: if the name below were cut at its null byte, it would
  // then open and the test would fail.
  dossier.Ecrit("capteur.EA3", "0\r\n");
  TLectureFichier lecture;
  // The explicit length, 11 characters plus the null byte and « x », keeps the whole name; built
  // from the bare literal, the string would stop at the null byte.
  EXPECT_FALSE(lecture.Ouvre(Lie(std::string("capteur.EA3\0x", 13))));
  EXPECT_FALSE(lecture.Ouvre(std::nullopt));
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.SB0")));  // absent
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.EA2")));  // un dossier
  dossier.Ecrit("capteur.SA2", "");
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.SA2")));  // vide : pas encore écrit
#if LUMO_ESSAIS_POSIX
  // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo(dossier.Chemin("capteur.SB1").c_str(), 0600), 0);
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.SB1")));  // un tube nommé : ni blocage ni lecture
  // Un lien n'est jamais lu : ni un secret de l'utilisateur, ni un fichier du système.
  dossier.Ecrit("secret", "mot de passe\r\n");
  ::chmod(dossier.Chemin("secret").c_str(), 0600);
  // The test's own user can read the target, so the refusal comes from the link and not from the
  // permissions.
  fs::create_symlink(dossier.Chemin("secret"), dossier.Chemin("capteur.SA3"));
  fs::create_symlink("/etc/passwd", dossier.Chemin("capteur.SB2"));
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.SA3")));
  EXPECT_FALSE(lecture.Ouvre(Lie("capteur.SB2")));
  // « capteur.EA1 » is missing from the list: the name with a null byte wrote nothing under its
  // shortened form.
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur.EA2", "capteur.EA3", "capteur.SA2", "capteur.SA3",
                                              "capteur.SB1", "capteur.SB2", "secret"}));
#else
  // Un fichier en lecture seule n'est pas remplacé ; un périphérique n'est pas lu.
  ASSERT_TRUE(::SetFileAttributesA(dossier.Chemin("capteur.EA3").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(ecriture.Ouvre(Lie("capteur.EA3")));
  EXPECT_EQ(dossier.Lit("capteur.EA3"), "0\r\n");
  ::SetFileAttributesA(dossier.Chemin("capteur.EA3").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(lecture.Ouvre(std::string("NUL")));
  // Un nom qui n'est pas de l'UTF-8 (« é » en page de code 1252) n'est pas un nom.
  EXPECT_FALSE(ecriture.Ouvre(Lie("capteur\xE9.EA1")));
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur.EA2", "capteur.EA3", "capteur.SA2"}));
#endif
}

// Les noms sont en UTF-8 : sous Windows ils passent aux fonctions W, et chaque fichier garde
// son nom, lettres hors ASCII comprises, vu de Lumo comme de la machine.
TEST_F(FichierTexte, LesNomsHorsAsciiSontEcritsRemplacesEtLusSousLeurNom) {
  // « 😀 » takes two UTF-16 units, so it also exercises the conversion to the W functions beyond
  // one unit per character.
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
    // For the second case the parent is the temporary folder itself; create_directories accepts a
    // folder that already exists.
    fs::create_directories(support::CheminFs(dossier.Chemin(c.nom)).parent_path());
    EXPECT_FALSE(Ecrit(c.nom, "1.5"));
    EXPECT_EQ(dossier.Lit(c.nom), "1.5\r\n");
    EXPECT_FALSE(Ecrit(c.nom, "2"));  // la cible existe : remplacée
    EXPECT_EQ(dossier.Lit(c.nom), "2\r\n");
    TLectureFichier lecture;
    ASSERT_TRUE(lecture.Ouvre(Lie(c.nom)));
    std::string ligne;
    EXPECT_FALSE(lecture.LitLigne(ligne));
    EXPECT_EQ(ligne, "2");
  }
  // Only the top level is listed, in byte order: « c », « d », then « Σ », whose first byte is
  // above ASCII.
  EXPECT_EQ(Noms(), (std::vector<std::string>{"capteur é.EA1", "dossier é", "Σ €"}));
  EXPECT_EQ(dossier.Lit("dossier é/capteur.EA0"), "2\r\n");
}

// Le temporaire tient dans la limite d'un nom de fichier dès que la cible y tient, quel que
// soit le nombre d'écritures.
TEST_F(FichierTexte, LesNomsLongsSEcriventSansRienLaisserDerriereEux) {
  // 1 byte, then 124 times 2, makes 249; « x.EA0 » brings it to 254. The leading « x » shifts the
  // accents, so a cut after an even number of bytes would fall in the middle of an « é ».
  std::string accents = "x";
  for (int i = 0; i < 124; ++i) accents += "é";
  // The first five names are 200, 240, 251, 255 and 255 bytes long, suffix included.
  const std::vector<std::string> noms = {
      std::string(196, 'c') + ".EA0", std::string(236, 'c') + ".EA0", std::string(247, 'c') + ".EA0",
      std::string(251, 'c') + ".EA0",
      std::string(251, 'c') + ".EA1",  // même début que le précédent : un autre temporaire
      accents + "x.EA0",               // 254 octets
  };
  for (const std::string& nom : noms) {
    SCOPED_TRACE(nom.size());
    EXPECT_LE(exchange::NomTemporaire(nom).size(), exchange::kNomFichierMax);
    for (int i = 0; i < 12; ++i) {
      // From « 0 » to « 11011 »: 1, 4, then 5 characters.
      const std::string ligne = std::to_string(i * 1001);  // des longueurs qui changent
      ASSERT_FALSE(Ecrit(nom, ligne));
      ASSERT_EQ(dossier.Lit(nom), ligne + "\r\n");
    }
  }
  // These two differ only in their last byte. A temporary name made by shortening alone would be
  // the same for both, and their writes would meet in one file.
  EXPECT_NE(exchange::NomTemporaire(noms[3]), exchange::NomTemporaire(noms[4]));
  std::vector<std::string> attendus = noms;
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(Noms(), attendus);
}

#if LUMO_ESSAIS_POSIX
TEST_F(FichierTexte, UnTemporaireLaisseParUnProgrammeArretePendantLEcritureEstRepris) {
  dossier.Ecrit("capteur.EA0", "ancien\r\n");
  GTEST_FLAG_SET(death_test_style, "fast");
  // Arrêté entre l'ouverture et l'écriture : le temporaire reste.
  EXPECT_EXIT(
      {
        TEcriture ecriture;
        std::_Exit(ecriture.Ouvre(Lie("capteur.EA0")) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The old file and the temporary: std::_Exit runs no destructor, so the child's writer cleaned
  // nothing up.
  ASSERT_EQ(Noms().size(), 2u);
  EXPECT_EQ(dossier.Lit("capteur.EA0"), "ancien\r\n");
  EXPECT_FALSE(Ecrit("capteur.EA0", "1"));
  EXPECT_EQ(dossier.Lit("capteur.EA0"), "1\r\n");
  // The write after the stop must cope with the leftover and take it away too, or two names would
  // remain.
  EXPECT_EQ(Noms(), std::vector<std::string>{"capteur.EA0"});
}

// Un fichier démesuré (creux : il ne prend pas de place) n'est lu qu'au début.
TEST_F(FichierTexte, UnFichierDunGigaoctetNEstLuQuAuDebut) {
  constexpr std::uintmax_t kGiga = std::uintmax_t{1} << 30;
  dossier.Ecrit("capteur.SA0", "");
  fs::resize_file(dossier.Chemin("capteur.SA0"), kGiga);
  dossier.Ecrit("capteur.SB0", "");
  fs::resize_file(dossier.Chemin("capteur.SB0"), kGiga);
  {
    // Opening with « in » as well keeps the content; « out » alone would cut the file to nothing.
    std::fstream fin(dossier.Chemin("capteur.SB0"), std::ios::binary | std::ios::in | std::ios::out);
    // The two characters fill the last two bytes, so the size stays at one gigabyte. Reading to
    // the end would find 7.
    fin.seekp(static_cast<std::streamoff>(kGiga - 2));
    fin << "7\r";
  }
  TLectureFichier lecture;
  std::string ligne;
  ASSERT_TRUE(lecture.Ouvre(Lie("capteur.SA0")));
  EXPECT_FALSE(lecture.LitLigne(ligne));
  // LitLigne keeps null bytes as they are, and reaching the bound without an end of line is not an
  // error.
  EXPECT_EQ(ligne, std::string(exchange::kLectureMax, '\0'));
  int32_t valeur = -1;
  ASSERT_TRUE(lecture.Ouvre(Lie("capteur.SB0")));
  EXPECT_FALSE(lecture.LitEntier(valeur));
  EXPECT_EQ(valeur, 0);  // des octets nuls jusqu'à la borne : un fichier de blancs
}
#endif

TEST_F(FichierTexte, LaPremiereLigneVaJusquAuRetourChariotAuCtrlZOuALaFin) {
  struct Cas {
    std::string contenu;
    std::string ligne;
  };
  // « ab\x1a » and « cd » are separate literals because c and d are hexadecimal digits and would
  // be absorbed by the escape.
  const Cas cas[] = {
      {"7\r\n8\r\n", "7"},  {"abc", "abc"},        {"\r\n", ""},
      {"a\nb\r\n", "a\nb"},  // un LF seul ne finit pas la ligne
      {"ab\x1a" "cd\r\n", "ab"}, {std::string(2000, 'z') + "\r", std::string(2000, 'z')},
      {std::string(5000, 'z') + "\r", std::string(exchange::kLectureMax, 'z')},  // la borne
  };
  for (const Cas& c : cas) {
    dossier.Ecrit("capteur.SA0", c.contenu);
    TLectureFichier lecture;
    ASSERT_TRUE(lecture.Ouvre(Lie("capteur.SA0")));
    // A value from before, so that the empty first line must really overwrite it.
    std::string ligne = "avant";
    EXPECT_FALSE(lecture.LitLigne(ligne));
    EXPECT_EQ(ligne, c.ligne);
  }
}

// LitEntier skips blanks, line ends and null bytes, then reads one word and ignores what follows:
// « -12 suite » gives -12. Nothing but blanks before the end, or before a Ctrl-Z, is 0 without
// error; a word that is not an integer is error 106.
TEST_F(FichierTexte, LEntierDUnFichierSauteBlancsEtFinsDeLigneEtRefuseCeQuiNEnEstPasUn) {
  struct Cas {
    std::string contenu;
    std::optional<int32_t> valeur;  // rien : « Saisie numérique incorrecte »
  };
  const std::optional<int32_t> refuse;
  // With 33 characters, keeping the first 32 would read 0 instead of 1, hence the refusal. In the
  // last case only « 123 » lies before the bound, and stopping there would give 123 instead of
  // 123456789.
  const Cas cas[] = {
      {"  \r\n\r\n\t ", 0},         {"5\r\n", 5},
      {"\r\n  -12 suite\r\n", -12}, {"$10\r\n", 16},              {"0x1f\r\n9\r\n", 31},
      {"7\x1a", 7},                {"\x1a" "9", 0},               {"+2147483647", INT32_MAX},
      {"1.5\r\n", refuse},         {"on\r\n", refuse},            {"2147483648", refuse},
      {std::string(31, '0') + "1", 1},  // 32 caractères
      {std::string(32, '0') + "1", refuse},  // 33 : pas tronqué en un autre nombre
      // Les blancs ne se sautent que jusqu'à la borne ; un nombre commencé avant est lu entier.
      {std::string(exchange::kLectureMax, '\0') + "5", 0},
      {std::string(exchange::kLectureMax - 3, ' ') + "123456789", 123456789},
  };
  for (const Cas& c : cas) {
    dossier.Ecrit("capteur.SB0", c.contenu);
    TLectureFichier lecture;
    ASSERT_TRUE(lecture.Ouvre(Lie("capteur.SB0")));
    // None of the cases expects -99, so a success that forgot to set the value would show.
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
  for (int essai = 0; essai < 2; ++essai) {
    TLectureFichier lecture;
    ASSERT_TRUE(lecture.Ouvre(std::string("/proc/self/mem")));
    std::string ligne;
    int32_t valeur = 0;
    // Both ways of reading must report the failure, each on a newly opened file.
    const std::optional<exchange::TErreurES> erreur = essai == 0 ? lecture.LitLigne(ligne) : lecture.LitEntier(valeur);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->texte, "Erreur E/S 5");
  }
}


TEST_F(FichierTexte, UneErreurDEcritureApresLOuvertureLaisseLaCibleIntacte) {
  dossier.Ecrit("capteur.EA3", "ancien\r\n");
  GTEST_FLAG_SET(death_test_style, "fast");
  // The child has its own memory, so the error text comes back through stderr. EFBIG is 27 on
  // Linux and is outside the table, hence the bare number.
  EXPECT_EXIT(
      {
        support::SansPlaceDansLesFichiers();
        const std::optional<exchange::TErreurES> erreur = Ecrit("capteur.EA3", "nouveau");
        support::PlaceRendue();
        std::fprintf(stderr, "[%s]\n", erreur ? erreur->texte.c_str() : "aucune erreur");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[Erreur E/S 27\\]");
  // The line goes to the temporary first, so a failed write stops before the target is touched.
  EXPECT_EQ(dossier.Lit("capteur.EA3"), "ancien\r\n");
  EXPECT_EQ(Noms(), std::vector<std::string>{"capteur.EA3"});  // temporaire supprimé
}
#endif

}  // namespace
}  // namespace essais
