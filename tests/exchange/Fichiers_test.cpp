// Fichiers d'échange vus du panneau : activation, liaison, blocs 5 à 8 du tic, écritures des
// sorties, erreurs. L'enregistreur est choisi sous le nom « capteur » dans un dossier
// temporaire, si bien que les fichiers s'appellent <dossier>/capteur.EA0…
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "../monitor/Banc.h"
#include "common/Textes.h"
#include "support/CheminsUtf8.h"
#include "support/DossierTemporaire.h"
#include "support/PlaceDisque.h"
#include "support/Plateforme.h"
#include "support/Utilisateurs.h"

namespace essais {
namespace {

using common::TCouleur;
using common::TGenre;
namespace fs = std::filesystem;

#if LUMO_ESSAIS_POSIX
// Deux liens vers l'enregistreur construit : une seule bibliothèque chargée, un seul état.
const std::string kSuffixe = ".so";
#else
// Windows : deux copies de l'enregistreur, deux bibliothèques chargées, chacune son état.
const std::string kSuffixe = ".dll";
#endif

class Fichiers : public BancPanneau {
 protected:
  void SetUp() override {
    BancPanneau::SetUp();
    GTEST_FLAG_SET(death_test_style, "fast");  // l'enfant partage le dossier du parent
    for (const char* nom : {"capteur", "autre"}) {
#if LUMO_ESSAIS_POSIX
      fs::create_symlink(support::CheminPilote("enregistreur"), dossier.Chemin(nom + kSuffixe));
#else
      fs::copy_file(support::CheminPilote("enregistreur"), dossier.Chemin(nom + kSuffixe));
#endif
    }
#if !LUMO_ESSAIS_POSIX
    pilote = support::PiloteEssai("capteur", dossier.Chemin("capteur" + kSuffixe));
    autre = support::PiloteEssai("autre", dossier.Chemin("autre" + kSuffixe));
#endif
  }
  void ChargeCapteur(const std::string& nom = "capteur") {
    ChargeChemin(dossier.Chemin(nom + kSuffixe));
  }
  // Réglages de l'enregistreur, quel que soit le nom sous lequel il est chargé.
  void Voies(TGenre genre, int n) const {
    pilote.Voies(genre, n);
    autre.Voies(genre, n);
  }
  void Valeur(TGenre genre, int i, double v) const {
    pilote.Valeur(genre, i, v);
    autre.Valeur(genre, i, v);
  }
  void Active() {
    ASSERT_FALSE(panneau.Fichiers().fichiersActifs);
    panneau.boutonfichiersClick();
  }
  std::string Lit(const std::string& nom) const { return dossier.Lit(nom); }
  // Les fichiers d'échange présents dans le dossier (sans les deux liens de pilote).
  std::vector<std::string> Presents() const {
    std::vector<std::string> noms;
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier.Chemin())) {
      const std::string nom = support::Utf8(entree.path().filename());
      if (nom != "capteur" + kSuffixe && nom != "autre" + kSuffixe) noms.push_back(nom);
    }
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  static std::vector<std::string> Noms(const std::string& base, const char* genre, int n) {
    std::vector<std::string> noms;
    for (int i = 0; i < n; ++i) noms.push_back(base + genre + std::to_string(i));
    return noms;
  }

  support::DossierTemporaire dossier;
  support::PiloteEssai autre{"enregistreur"};
};

TEST_F(Fichiers, LePanneauBasculeEtUnChargementNeLeChangePas) {
  ChargeCapteur();
  panneau.boutonfichiersClick();
  EXPECT_TRUE(panneau.Fichiers().fichiersActifs);
  EXPECT_EQ(fenetre.etat.legendeBoutonFichiers, "fichiers actifs");
  EXPECT_EQ(fenetre.etat.couleurBoutonFichiers, TCouleur::Lime);
  ChargeCapteur("autre");
  EXPECT_TRUE(panneau.Fichiers().fichiersActifs);
  EXPECT_EQ(fenetre.etat.legendeBoutonFichiers, "fichiers actifs");
  panneau.boutonfichiersClick();
  EXPECT_FALSE(panneau.Fichiers().fichiersActifs);
  EXPECT_EQ(fenetre.etat.legendeBoutonFichiers, "fichiers inactifs");
  EXPECT_EQ(fenetre.etat.couleurBoutonFichiers, TCouleur::FaceBouton);
}

TEST_F(Fichiers, LaLiaisonNommeChaqueVoieNommeeEtUnIndiceNonNommeGardeLaPrecedente) {
  fenetre.AnnuleOuvrir();  // rien à charger : rien n'est lié
  panneau.choixpiloteClick();
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(panneau.Fichiers().fichierEA[i]);

  ChargeCapteur();
  const std::string capteur = dossier.Chemin("capteur");
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(panneau.Fichiers().fichierEA[i], capteur + ".EA" + n);
    EXPECT_EQ(panneau.Fichiers().fichierEB[i], capteur + ".EB" + n);
    EXPECT_EQ(panneau.Fichiers().fichierSB[i], capteur + ".SB" + n);
    EXPECT_EQ(panneau.Fichiers().fichierSA[i], i < 4 ? std::optional(capteur + ".SA" + n) : std::nullopt);
  }
  Voies(TGenre::EA, 2);
  ChargeCapteur("autre");
  EXPECT_EQ(panneau.Fichiers().fichierEA[1], dossier.Chemin("autre.EA1"));
  EXPECT_EQ(panneau.Fichiers().fichierEA[2], capteur + ".EA2");
  EXPECT_EQ(panneau.Fichiers().fichierSB[7], dossier.Chemin("autre.SB7"));
}

TEST_F(Fichiers, InactifsAucunFichierNiAucuneQuestionDeNom) {
  ChargeCapteur();
  dossier.Ecrit("capteur.SB0", "1.5");
  Tic();
  EXPECT_TRUE(AppelsDe("stdnead").empty());
  EXPECT_TRUE(AppelsDe("stdnsb").empty());
  EXPECT_EQ(Presents(), std::vector<std::string>{"capteur.SB0"});
  EXPECT_TRUE(fenetre.erreurs.empty());
}

TEST_F(Fichiers, ActifsChaqueTicEcritLesEntreesBrutesEtDemandeLesNomsAChaqueFois) {
  ChargeCapteur();
  Formule(0, "2*x");
  pilote.Valeur(TGenre::EA, 1, -0.25);
  Active();
  Marque();
  Tic();
  EXPECT_EQ(ValeurEA(0), "     1.000");
  EXPECT_EQ(Lit("capteur.EA0"), "0.50000000\r\n");  // valeur brute, pas transformée
  EXPECT_EQ(Lit("capteur.EA1"), "-0.25000000\r\n");
  EXPECT_EQ(Lit("capteur.EA7"), "7.50000000\r\n");
  EXPECT_EQ(Lit("capteur.EB0"), "0\r\n");
  EXPECT_EQ(Lit("capteur.EB1"), "1\r\n");
  std::vector<std::string> attendus = Noms("capteur", ".EA", 8);
  for (const std::string& nom : Noms("capteur", ".EB", 8)) attendus.push_back(nom);
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(Presents(), attendus);  // aucun temporaire ne reste
  // 28 questions de nom, 8 stdead et 8 stdeb de plus ; sans fichier de sortie, pas de stdsb de plus.
  EXPECT_EQ(AppelsDe("stdnead").size() + AppelsDe("stdnsad").size() + AppelsDe("stdneb").size() +
                AppelsDe("stdnsb").size(), 28u);
  EXPECT_EQ(AppelsDe("stdead").size(), 16u);
  EXPECT_EQ(AppelsDe("stdeb").size(), 16u);
  EXPECT_EQ(AppelsDe("stdsb").size(), 8u);

  pilote.Valeur(TGenre::EA, 0, 3);
  pilote.Valeur(TGenre::EB, 0, 7);
  Tic();
  EXPECT_EQ(Lit("capteur.EA0"), "3.00000000\r\n");
  EXPECT_EQ(Lit("capteur.EB0"), "7\r\n");
}

TEST_F(Fichiers, UneVoieNommeeAuDelaDUnTrouAUnFichierSansAvoirDeControle) {
  pilote.Nom(TGenre::EA, 2, "");
  pilote.Nom(TGenre::SB, 1, "");
  dossier.Ecrit("capteur.SB3", "4\r\n");
  ChargeCapteur();
  ASSERT_FALSE(fenetre.Voie(TGenre::EA, 3).actif);
  Active();
  Marque();
  Tic();
  EXPECT_EQ(Lit("capteur.EA3"), "3.50000000\r\n");
  EXPECT_FALSE(dossier.Existe("capteur.EA2"));
  EXPECT_EQ(AppelsDe("stdsb"), (std::vector<std::string>{"stdsb(0,0)", "stdsb(3,4)"}));
}

TEST_F(Fichiers, UnFichierDeSortieAnalogiqueVaDansLEditionPuisLeFichierPuisLePilote) {
  ChargeCapteur();
  Active();
  const char* valeurs[] = {"7", "8", "-9", "10"};
  for (int i = 0; i < 4; ++i) dossier.Ecrit("capteur.SA" + std::to_string(i), std::string(valeurs[i]) + "\r\nsuite\r\n");
  Marque();
  Tic();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fenetre.TexteSA(i), valeurs[i]);
    // Pas réécrit : le fichier tient déjà la ligne.
    EXPECT_EQ(Lit("capteur.SA" + std::to_string(i)), std::string(valeurs[i]) + "\r\nsuite\r\n");
  }
  EXPECT_EQ(AppelsDe("stdsad"), (std::vector<std::string>{"stdsad(0,0)", "stdsad(1,0)", "stdsad(2,0)", "stdsad(3,0)"}));
  Marque();
  Tic();
  EXPECT_EQ(AppelsDe("stdsad"), (std::vector<std::string>{"stdsad(0,7)", "stdsad(1,8)", "stdsad(2,-9)", "stdsad(3,10)"}));
}

TEST_F(Fichiers, UnePremiereLigneEgaleALEditionLaisseLeFichierIntact) {
  ChargeCapteur();
  Active();
  fenetre.Tape(2, "5");
  dossier.Ecrit("capteur.SA2", "5\nxyz");  // LF seul : la première ligne est « 5\nxyz »
  Tic();
  EXPECT_EQ(fenetre.TexteSA(2), "5\nxyz");
  dossier.Ecrit("capteur.SA2", "5\nxyz\r\nreste");
  Tic();
  EXPECT_EQ(Lit("capteur.SA2"), "5\nxyz\r\nreste");
}

// Un autre programme qui vide le fichier puis l'écrit : vide, il n'est pas encore écrit, et le
// tic laisse l'édition, la sortie et le fichier comme ils sont.
TEST_F(Fichiers, UnFichierDeSortieVideNeChangeRien) {
  ChargeCapteur();
  Active();
  fenetre.Tape(1, "5");
  dossier.Ecrit("capteur.SA1", "");
  dossier.Ecrit("capteur.SB1", "");
  for (int tic = 0; tic < 2; ++tic) {
    Marque();
    Tic();
    EXPECT_EQ(fenetre.TexteSA(1), "5");
    EXPECT_EQ(AppelsDe("stdsad")[1], "stdsad(1,5)");
    EXPECT_EQ(AppelsDe("stdsb").size(), 8u);  // l'état relu seulement
  }
  EXPECT_EQ(Lit("capteur.SA1"), "");
  EXPECT_EQ(Lit("capteur.SB1"), "");
  EXPECT_TRUE(fenetre.erreurs.empty());
}

TEST_F(Fichiers, TaperDouzeEcritUnPuisDouze) {
  ChargeCapteur();
  Active();
  fenetre.Tape(1, "1");
  EXPECT_EQ(Lit("capteur.SA1"), "1\r\n");
  fenetre.Tape(1, "12");
  EXPECT_EQ(Lit("capteur.SA1"), "12\r\n");
  panneau.Fichiers().fichierSA[3].reset();  // jamais liée : saute sans message
  fenetre.Tape(3, "4");
  EXPECT_FALSE(dossier.Existe("capteur.SA3"));
  EXPECT_TRUE(fenetre.erreurs.empty());
}

TEST_F(Fichiers, LaPageDesSortiesEcritSesFichiers) {
  ChargeCapteur();
  Active();
  pilote.Valeur(TGenre::SA, 0, 2.5);
  panneau.TabSAShow();
  EXPECT_EQ(Lit("capteur.SA0"), "2.50000000\r\n");
}

TEST_F(Fichiers, UnFichierDeSortieBinaireEnvoieSonEntierTelQuelBlancsZeroVideOuAbsentRien) {
  struct Cas {
    std::optional<std::string> contenu;  // rien : pas de fichier
    std::optional<std::string> envoi;
  };
  // Un fichier vide n'est pas encore écrit (l'autre programme vient de le vider) : rien.
  const Cas cas[] = {{std::nullopt, std::nullopt}, {"", std::nullopt}, {" \r\n", "0"},     {"12\r\n", "12"},
                     {"-3 volts", "-3"},           {"$10", "16"}, {"0x7fffffff", "2147483647"}, {"1\r\n0\r\n", "1"}};
  ChargeCapteur();
  Active();
  for (std::size_t i = 0; i < std::size(cas); ++i)
    if (cas[i].contenu) dossier.Ecrit("capteur.SB" + std::to_string(i), *cas[i].contenu);
  for (int tic = 0; tic < 2; ++tic) {
    Marque();
    Tic();
    // Après les 8 renvois de l'état relu (bloc 4), les valeurs des fichiers (bloc 8).
    const std::vector<std::string> envois = AppelsDe("stdsb");
    ASSERT_GE(envois.size(), 8u);
    std::vector<std::string> attendus;
    for (std::size_t i = 0; i < std::size(cas); ++i)
      if (cas[i].envoi) attendus.push_back("stdsb(" + std::to_string(i) + "," + *cas[i].envoi + ")");
    EXPECT_EQ(std::vector<std::string>(envois.begin() + 8, envois.end()), attendus);
  }
  EXPECT_TRUE(fenetre.erreurs.empty());
}

TEST_F(Fichiers, UnFichierDeSortieBinaireFautifFinitChaqueTicAvecSaBoiteSansRienEnvoyer) {
  ChargeCapteur();
  Active();
  dossier.Ecrit("capteur.SB1", "1.5\r\n");
  dossier.Ecrit("capteur.SB2", "1\r\n");
  for (int tic = 1; tic <= 2; ++tic) {
    Marque();
    Tic();
    EXPECT_EQ(fenetre.erreurs, std::vector<std::string>(tic, "Saisie numérique incorrecte."));
    // Ni la sortie 1 ni celles d'après ne reçoivent de valeur de fichier.
    EXPECT_EQ(AppelsDe("stdsb").size(), 8u);
  }
  dossier.Ecrit("capteur.SB1", "1\r\n");
  Marque();
  Tic();
  EXPECT_EQ(fenetre.erreurs.size(), 2u);
  EXPECT_EQ(AppelsDe("stdsb").size(), 10u);
}

TEST_F(Fichiers, UnClicSurUneSortieBinaireEcritLeNouvelEtatReluAuTicSuivant) {
  ChargeCapteur();
  Active();
  pilote.Valeur(TGenre::SB, 4, 1);
  panneau.boutonsbClick(4);
  EXPECT_EQ(Lit("capteur.SB4"), "0\r\n");
  panneau.boutonsbClick(4);
  EXPECT_EQ(Lit("capteur.SB4"), "1\r\n");
  Marque();
  Tic();
  // Deux envois pour cette sortie : l'état relu au bloc 4, le fichier au bloc 8.
  const std::vector<std::string> envois = AppelsDe("stdsb");
  EXPECT_EQ(std::count(envois.begin(), envois.end(), "stdsb(4,1)"), 2);
}

TEST_F(Fichiers, DesactiverArreteToutAccesEtLaisseLesFichiersEcrits) {
  ChargeCapteur();
  Active();
  Tic();
  const std::string ecrit = Lit("capteur.EA5");
  panneau.boutonfichiersClick();
  pilote.Valeur(TGenre::EA, 5, 42);
  dossier.Ecrit("capteur.SB0", "1.5");
  dossier.Ecrit("capteur.SA0", "3");
  Marque();
  Tic();
  panneau.boutonsbClick(1);
  fenetre.Tape(1, "9");
  EXPECT_EQ(Lit("capteur.EA5"), ecrit);
  EXPECT_FALSE(dossier.Existe("capteur.SB1"));
  EXPECT_FALSE(dossier.Existe("capteur.SA1"));
  EXPECT_NE(fenetre.TexteSA(0), "3");
  EXPECT_TRUE(fenetre.erreurs.empty());
  EXPECT_TRUE(AppelsDe("stdnead").empty());
}

TEST_F(Fichiers, UnRechargementGardeLesFichiersActifsEtLesRenomme) {
  ChargeCapteur();
  Active();
  Tic();
  ChargeCapteur("autre");
  Valeur(TGenre::EA, 0, 9);
  Tic();
  EXPECT_EQ(Lit("autre.EA0"), "9.00000000\r\n");
  EXPECT_EQ(Lit("capteur.EA0"), "0.50000000\r\n");
}

TEST_F(Fichiers, PendantLaConfirmationLesFichiersGardentLesNomsDuChargementPrecedent) {
  ChargeCapteur();
  Active();
  fenetre.pendantDialogue = [&] {
    if (fenetre.confirmations.size() == 2) Tic();
  };
  Valeur(TGenre::EA, 0, 4);
  ChargeCapteur("autre");
  EXPECT_EQ(Lit("capteur.EA0"), "4.00000000\r\n");
  EXPECT_FALSE(dossier.Existe("autre.EA0"));
}

// Un pilote choisi dans un dossier et sous un nom hors ASCII, en UTF-8 comme le dialogue les
// rend : chargé, et ses fichiers d'échange écrits et lus sous les mêmes noms.
TEST_F(Fichiers, UnPiloteAuNomHorsAsciiAFichiersSousLeMemeNom) {
  const std::string nom = "mesures é/capteur €";
  const fs::path chemin = support::CheminFs(dossier.Chemin(nom + kSuffixe));
  fs::create_directory(chemin.parent_path());
#if LUMO_ESSAIS_POSIX
  fs::create_symlink(support::CheminPilote("enregistreur"), chemin);
#else
  fs::copy_file(support::CheminFs(support::CheminPilote("enregistreur")), chemin);
  pilote = support::PiloteEssai("capteur €", dossier.Chemin(nom + kSuffixe));
#endif
  ChargeCapteur(nom);
  ASSERT_EQ(fenetre.etat.titre, "Enregistreur d'appels Lumo");
  Active();
  dossier.Ecrit(nom + ".SA1", "6\r\n");
  Tic();
  EXPECT_EQ(Lit(nom + ".EA0"), "0.50000000\r\n");
  EXPECT_EQ(Lit(nom + ".EB1"), "1\r\n");
  EXPECT_EQ(fenetre.TexteSA(1), "6");
  EXPECT_TRUE(fenetre.erreurs.empty());
}

#if LUMO_ESSAIS_POSIX
TEST_F(Fichiers, UnLienPoseSousUnNomDeFichierEstRemplaceSaCibleIntacte) {
  const fs::path victime = dossier.Chemin("victime.txt");
  dossier.Ecrit("victime.txt", "contenu à protéger");
  for (const char* nom : {"capteur.EA0", "capteur.EB3"}) fs::create_symlink(victime, dossier.Chemin(nom));
  ChargeCapteur();
  Active();
  Tic();
  // Posés après le tic, pour que les blocs de lecture ne les lisent pas.
  for (const char* nom : {"capteur.SA1", "capteur.SB2"}) fs::create_symlink(victime, dossier.Chemin(nom));
  fenetre.Tape(1, "6");
  panneau.boutonsbClick(2);
  EXPECT_EQ(Lit("victime.txt"), "contenu à protéger");
  for (const char* nom : {"capteur.EA0", "capteur.EB3", "capteur.SA1", "capteur.SB2"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dossier.Chemin(nom)))) << nom;
  EXPECT_EQ(Lit("capteur.EA0"), "0.50000000\r\n");
  EXPECT_EQ(Lit("capteur.SA1"), "6\r\n");
  EXPECT_EQ(Lit("capteur.SB2"), "1\r\n");
  EXPECT_TRUE(fenetre.erreurs.empty());
}
#endif

#if LUMO_ESSAIS_POSIX
// Un lien posé sous le nom d'une sortie n'est pas lu : ce qu'il désigne ne passe ni dans
// l'édition ni dans un fichier d'échange lisible de tous.
TEST_F(Fichiers, UnLienPoseSousLeNomDUneSortieNEstPasLu) {
  dossier.Ecrit("secret", "mot de passe\r\n");
  ::chmod(dossier.Chemin("secret").c_str(), 0600);
  fs::create_symlink(dossier.Chemin("secret"), dossier.Chemin("capteur.SA0"));
  fs::create_symlink("/etc/passwd", dossier.Chemin("capteur.SA1"));
  fs::create_symlink(dossier.Chemin("capteur.SB5"), dossier.Chemin("capteur.SB0"));
  dossier.Ecrit("capteur.SB5", "1");
  ChargeCapteur();
  Active();
  const std::string chargement = fenetre.TexteSA(0);
  Marque();
  Tic();
  EXPECT_EQ(fenetre.TexteSA(0), chargement);
  EXPECT_EQ(fenetre.TexteSA(1), chargement);
  EXPECT_EQ(AppelsDe("stdsb"), (std::vector<std::string>{"stdsb(0,0)", "stdsb(1,0)", "stdsb(2,0)", "stdsb(3,0)",
                                                         "stdsb(4,0)", "stdsb(5,0)", "stdsb(6,0)", "stdsb(7,0)",
                                                         "stdsb(5,1)"}));
  for (const char* nom : {"capteur.SA0", "capteur.SA1", "capteur.SB0"})
    EXPECT_TRUE(fs::is_symlink(dossier.Chemin(nom))) << nom;
  EXPECT_TRUE(fenetre.erreurs.empty());
}

// Le pilote au nom long : les noms de ses fichiers tiennent jusqu'à 255 octets, et leurs
// temporaires aussi.
TEST_F(Fichiers, UnPiloteAuNomLongASesFichiers) {
  const std::string nom(248, 'p');  // fichiers de 252 octets
  fs::create_symlink(support::CheminPilote("enregistreur"), dossier.Chemin(nom + kSuffixe));
  ChargeCapteur(nom);
  Active();
  for (int tic = 0; tic < 12; ++tic) {
    pilote.Valeur(TGenre::EA, 0, tic * 1000.5);
    Tic();
    EXPECT_EQ(Lit(nom + ".EA0"), common::TexteReelCourt(tic * 1000.5) + "\r\n");
  }
  EXPECT_EQ(Presents().size(), 17u);  // le lien du pilote, 8 EA, 8 EB
  EXPECT_TRUE(fenetre.erreurs.empty());
}

// Dossier partagé collant (1777) où un autre utilisateur a créé les fichiers en 666 : Lumo,
// sous nobody, les écrit sur place, et le tic va jusqu'aux fichiers des sorties.
TEST_F(Fichiers, DansUnDossierCollantLesFichiersDUnAutreSontEcritsEtLeTicVaJusquAuBout) {
  if (!support::EnRoot()) GTEST_SKIP() << "il faut être root pour poser les fichiers d'un autre utilisateur";
  ChargeCapteur();
  Active();
  for (const char* nom : {"capteur.EA0", "capteur.EB0", "capteur.SB2"}) {
    dossier.Ecrit(nom, nom == std::string("capteur.SB2") ? "1\r\n" : "\r\n");
    ASSERT_EQ(::chown(dossier.Chemin(nom).c_str(), support::kDaemon, support::kGroupeDaemon), 0);
    ASSERT_EQ(::chmod(dossier.Chemin(nom).c_str(), 0666), 0);
  }
  ASSERT_EQ(::chmod(dossier.Chemin().c_str(), 01777), 0);
  EXPECT_EXIT(
      {
        support::DevientUtilisateur(support::kNobody, support::kNogroup);
        for (int tic = 0; tic < 2; ++tic) Tic();
        std::fprintf(stderr, "%zu boîte(s), %s\n", fenetre.erreurs.size(), AppelsDe("stdsb").back().c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "0 boîte\\(s\\), stdsb\\(2,1\\)");
  EXPECT_EQ(Lit("capteur.EA0"), "0.50000000\r\n");
  EXPECT_EQ(Lit("capteur.EB0"), "0\r\n");
  struct stat etat;
  ASSERT_EQ(::stat(dossier.Chemin("capteur.EA0").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_uid, support::kDaemon);
  EXPECT_EQ(etat.st_mode & 07777, 0666u);
}
#endif

TEST_F(Fichiers, UnLecteurNeVoitJamaisDeFichierVideNiDeLigneCoupee) {
  ChargeCapteur();
  Active();
  Tic();
  std::atomic<bool> fin = false;
  std::atomic<int> lectures = 0;
  std::vector<std::string> mauvaises;
  std::thread lecteur([&] {
    const std::regex ligne("-?[0-9]+\\.[0-9]{8}\r\n");
    while (!fin) {
      std::ifstream fichier(dossier.Chemin("capteur.EA0"), std::ios::binary);
      // Sous Windows, l'ouverture peut échouer pendant un remplacement : rien n'est lu.
      if (!fichier) continue;
      const std::string contenu{std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
      if (!std::regex_match(contenu, ligne) && mauvaises.size() < 5) mauvaises.push_back(contenu);
      ++lectures;
#if !LUMO_ESSAIS_POSIX
      // Sous Windows, un fichier ouvert ne peut être remplacé : le lecteur le relit toutes
      // les millisecondes, comme un programme qui l'interroge, sans le tenir ouvert sans cesse.
      fichier.close();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
    }
  });
  // Des longueurs de ligne différentes d'un tic à l'autre.
  for (int tic = 0; tic < 400 || lectures < 1000; ++tic) {
    pilote.Valeur(TGenre::EA, 0, tic % 2 ? -123456.5 : 0.25);
    Tic();
  }
  fin = true;
  lecteur.join();
  EXPECT_TRUE(mauvaises.empty()) << "« " << mauvaises.front() << " »";
  EXPECT_EQ(fenetre.erreurs, std::vector<std::string>{});  // le lecteur ne gêne pas l'écriture
}

TEST_F(Fichiers, PendantLaBoiteDErreurLesTicsAttendentPuisLeDefautRevient) {
  ChargeCapteur();
  Active();
  dossier.Ecrit("capteur.SB0", "on");
  std::size_t appelsPendant = 0;
  fenetre.pendantDialogue = [&] {
    Marque();
    for (int i = 0; i < 5; ++i) Tic();
    appelsPendant += Appels().size();
  };
  Tic();
  EXPECT_EQ(fenetre.erreurs, std::vector<std::string>{"Saisie numérique incorrecte."});
  EXPECT_EQ(appelsPendant, 0u);
  // La boîte fermée, un tic repart de zéro et retrouve le défaut.
  Tic();
  EXPECT_EQ(fenetre.erreurs.size(), 2u);
}

#if LUMO_ESSAIS_POSIX
TEST_F(Fichiers, UneErreurDeLectureMontreSonTexteEtFinitLeTic) {
  ChargeCapteur();
  Active();
  panneau.Fichiers().fichierSB[0] = "/proc/self/mem";  // s'ouvre, mais sa lecture échoue (EIO)
  dossier.Ecrit("capteur.SB1", "1");
  Marque();
  Tic();
  EXPECT_EQ(fenetre.erreurs, std::vector<std::string>{"Erreur E/S 5."});
  EXPECT_EQ(AppelsDe("stdsb").size(), 8u);  // ni SB0 ni SB1 depuis les fichiers
}


TEST_F(Fichiers, UneErreurDEcritureFinitLeTicApresSaBoite) {
  ChargeCapteur();
  Active();
  dossier.Ecrit("capteur.SB0", "3");
  EXPECT_EXIT(
      {
        support::SansPlaceDansLesFichiers();
        Marque();
        Tic();
        support::PlaceRendue();
        std::fprintf(stderr, "[%s] %zu stdeb, %zu stdsb\n", fenetre.erreurs.empty() ? "" : fenetre.erreurs[0].c_str(),
                     AppelsDe("stdeb").size(), AppelsDe("stdsb").size());
        std::exit(fenetre.erreurs.size() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "\\[Erreur E/S 27\\.\\] 8 stdeb, 8 stdsb");
  EXPECT_EQ(Presents(), std::vector<std::string>{"capteur.SB0"});  // ni EA0 ni temporaire
}

// La ligne prise du fichier n'y est pas réécrite : un autre programme qui écrit ce fichier
// sans cesse ne voit pas sa valeur plus récente écrasée par celle que Lumo vient de lire. Sans
// place pour écrire, toute écriture ferait une boîte et finirait le tic.
TEST_F(Fichiers, LaLignePriseDuFichierNYEstPasReecrite) {
  pilote.Voies(TGenre::EA, 0);
  pilote.Voies(TGenre::EB, 0);
  ChargeCapteur();
  Active();
  dossier.Ecrit("capteur.SA0", "7");
  dossier.Ecrit("capteur.SB0", "3");
  EXPECT_EXIT(
      {
        support::SansPlaceDansLesFichiers();
        Marque();
        Tic();
        support::PlaceRendue();
        std::fprintf(stderr, "%zu boîte(s), édition « %s », %s\n", fenetre.erreurs.size(),
                     fenetre.TexteSA(0).c_str(), AppelsDe("stdsb").back().c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "0 boîte\\(s\\), édition « 7 », stdsb\\(0,3\\)");
  EXPECT_EQ(Lit("capteur.SA0"), "7");
}

TEST_F(Fichiers, UnDossierOuLOnNePeutEcrireSauteSansMessage) {
  ChargeCapteur();
  Active();
  dossier.Ecrit("capteur.SB0", "2");
  ::chmod(dossier.Chemin().c_str(), 0555);
  // Root écrit partout : l'essai se fait sous un utilisateur ordinaire, dans un enfant.
  EXPECT_EXIT(
      {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::exit(2);
        Marque();
        Tic();
        fenetre.Tape(0, "5");
        panneau.boutonsbClick(1);
        const std::vector<std::string> envois = AppelsDe("stdsb");
        std::fprintf(stderr, "%zu boîte(s), dernier envoi %s\n", fenetre.erreurs.size(), envois.back().c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "0 boîte\\(s\\), dernier envoi stdsb\\(1,1\\)");
  ::chmod(dossier.Chemin().c_str(), 0700);
  EXPECT_EQ(Presents(), std::vector<std::string>{"capteur.SB0"});
}

#endif

}  // namespace
}  // namespace essais
