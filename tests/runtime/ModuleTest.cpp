// Trace des modules : imbrication, erreurs en attente, arrêts fatals.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "runtime/Module.h"
#include "Trace.h"

namespace {

using namespace runtime;
using essais::MotifExact;
using essais::Suite;
using essais::TSortieCapturee;

class Module : public essais::TraceNeuve {};

const std::string Cent(100, 'n');

// L'état de départ se lit dans un processus neuf (style « threadsafe » : le binaire est relancé
// pour ce seul cas, sans que rien n'ait encore touché la trace).
TEST(ModuleDepart, EtatInitial) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool juste = NiveauModule == -2147483647 && NomModule == "le programme principal" &&
                     CodeModule == 0 && ModeFatal && ErreurPendante == 0 && !ArretEnCours();
        std::fputs(juste ? "depart juste\n" : "depart faux\n", stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "depart juste");
}

TEST_F(Module, TraceLaRoutineLaPlusExterne) {
  DebutModule(52, "Evalue1");
  EXPECT_EQ(NiveauModule, -2147483646);
  DebutModule(3, "DivReal");
  EXPECT_EQ(NiveauModule, -2147483645);
  EXPECT_EQ(NomModule, "Evalue1");
  EXPECT_EQ(CodeModule, 52);
  FinModule();
  EXPECT_EQ(NomModule, "Evalue1");
  FinModule();
  EXPECT_EQ(NiveauModule, NiveauPrincipal);
  EXPECT_EQ(NomModule, "le programme principal");
  EXPECT_EQ(CodeModule, 52);  // garde sa valeur au retour au programme principal

  DebutModule(6, Cent);
  EXPECT_EQ(NomModule, std::string(80, 'n'));
  EXPECT_EQ(CodeModule, 6);
  FinModule();
}

// Entrée puis sortie selon le niveau de départ : seul le niveau principal (ou en dessous)
// copie le nom et le code ; le compteur va jusqu'à INT32_MAX sans arrêt.
TEST_F(Module, EntreeEtSortieSelonLeNiveau) {
  struct Cas {
    int32_t depart;
    int32_t apresDebut;
    const char* nomApresDebut;
    int32_t codeApresDebut;
    const char* nomApresFin;  // nullptr : FinModule est alors l'abus fatal
  };
  const Cas cas[] = {
      {NiveauPrincipal, NiveauPrincipal + 1, "R", 7, "le programme principal"},
      {NiveauPrincipal + 1, NiveauPrincipal + 2, "Evalue1", 52, "Evalue1"},
      {0, 1, "Evalue1", 52, "Evalue1"},
      {INT32_MAX - 1, INT32_MAX, "Evalue1", 52, "Evalue1"},
      {INT32_MIN, NiveauPrincipal, "R", 7, nullptr},  // sous le niveau principal
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.depart);
    NiveauModule = c.depart;
    NomModule = "Evalue1";
    CodeModule = 52;
    DebutModule(7, "R");
    EXPECT_EQ(NiveauModule, c.apresDebut);
    EXPECT_EQ(NomModule, c.nomApresDebut);
    EXPECT_EQ(CodeModule, c.codeApresDebut);
    if (c.nomApresFin == nullptr) {
      EXPECT_EXIT(
          {
            FinModule();
            Suite();
          },
          ::testing::ExitedWithCode(0), MotifExact("Erreur fatale Plus de 'FinModule' que de "
                                                   "'DebutModule'"));
      continue;
    }
    FinModule();
    EXPECT_EQ(NiveauModule, c.depart);
    EXPECT_EQ(NomModule, c.nomApresFin);
    EXPECT_EQ(CodeModule, c.codeApresDebut);
  }
}

// Un nom pris dans NomModule lui-même se copie juste.
TEST_F(Module, NomVenuDeNomModule) {
  DebutModule(1, NomModule);
  EXPECT_EQ(NomModule, "le programme principal");
  FinModule();
  DebutModule(2, std::string_view(NomModule).substr(3));
  EXPECT_EQ(NomModule, "programme principal");
  FinModule();
  NomModule = "abc";
  DebutModule(3, std::string_view(NomModule).substr(0, 2));
  EXPECT_EQ(NomModule, "ab");
  FinModule();
}

// Nom plus court, plus long ou au-delà de 80 caractères que celui en place : toujours copié
// entier jusqu'à 80 caractères.
TEST_F(Module, NomCopieQuelleQueSoitLaPlaceDejaPrise) {
  const std::string long90(90, 'l');
  struct Cas {
    std::string enPlace;
    std::string nom;
    std::string attendu;
  };
  const Cas cas[] = {
      {"le programme principal", "Evalue1", "Evalue1"},
      {"x", "Definis_Fonction", "Definis_Fonction"},
      {"", "", ""},
      {std::string(100, 'n'), long90, std::string(80, 'l')},
      {std::string(100, 'n'), "", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    NomModule = c.enPlace;
    DebutModule(9, c.nom);
    EXPECT_EQ(NomModule, c.attendu);
    EXPECT_EQ(CodeModule, 9);
    FinModule();
    EXPECT_EQ(NomModule, "le programme principal");
  }
}

TEST_F(Module, Coupe80) {
  EXPECT_EQ(Coupe80(""), "");
  EXPECT_EQ(Coupe80(std::string(80, 'a')), std::string(80, 'a'));
  EXPECT_EQ(Coupe80(std::string(81, 'a')), std::string(80, 'a'));
}

// Hors mode fatal : quel code est noté selon la profondeur de l'appel.
TEST_F(Module, CodeNoteSelonLaProfondeur) {
  struct Cas {
    const char* nom;
    int niveaux;  // routines ouvertes avant le signalement
    int32_t code;
    int32_t note;
  };
  const Cas cas[] = {
      {"programme principal", 0, 5, 5},
      {"routine appelée du programme principal", 1, 3, 3},
      {"DivReal dans Evalue1 : le code de la plus externe", 2, 3, 52},
      {"trois niveaux", 3, 2, 52},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FixeModeFatal(false);
    const int32_t codes[] = {52, 3, 2};
    for (int i = 0; i < c.niveaux; ++i) DebutModule(codes[i], "r");
    SignaleErreur(c.code, "x");
    for (int i = 0; i < c.niveaux; ++i) FinModule();
    EXPECT_EQ(PrendErreur(), c.note);
    EXPECT_EQ(PrendErreur(), 0);
    EXPECT_EQ(NiveauModule, NiveauPrincipal);
  }
  EXPECT_FALSE(ArretEnCours());
}

TEST_F(Module, LaPremiereErreurResteEnAttente) {
  FixeModeFatal(false);
  EXPECT_FALSE(LitModeFatal());
  NoteErreur(0);
  EXPECT_EQ(ErreurPendante, 0);  // 0 n'est jamais une erreur
  SignaleErreur(7, "a");
  SignaleErreur(3, "b");
  NoteErreur(9);
  EXPECT_EQ(PrendErreur(), 7);
  EXPECT_EQ(ErreurPendante, 0);
  FixeModeFatal(true);
  EXPECT_TRUE(LitModeFatal());
}

// Travail dont les erreurs ne doivent pas arrêter : l'erreur d'avant revient, celle du
// travail est consommée.
TEST_F(Module, MotifNonFatalRendLErreurPrecedente) {
  FixeModeFatal(false);
  SignaleErreur(4, "avant");
  FixeModeFatal(true);

  bool m = LitModeFatal();
  FixeModeFatal(false);
  int32_t p = PrendErreur();
  DebutModule(51, "Definis_Fonction");
  SignaleErreur(51, "travail");
  FinModule();
  bool echec = PrendErreur() != 0;
  NoteErreur(p);
  FixeModeFatal(m);

  EXPECT_TRUE(echec);
  EXPECT_EQ(ErreurPendante, 4);
  EXPECT_TRUE(ModeFatal);
}

// Chemins fatals : message exact sur la sortie d'erreur (présentateur par défaut), statut 0,
// ligne exacte sur la sortie standard, rien après l'appel.
TEST_F(Module, ArretsFatals) {
  struct Cas {
    const char* nom;
    std::function<void()> action;
    std::string message;
    std::string ligne;
  };
  const std::string coupe80(80, 'n');
  const Cas cas[] = {
      {"programme principal : code montré négatif", [] { SignaleErreur(5, "x"); },
       "Erreur fatale -5: 'x'détectée dans le programme principal", ".\r\n"},
      {"code déjà négatif", [] { SignaleErreur(-5, "x"); },
       "Erreur fatale -5: 'x'détectée dans le programme principal", ".\r\n"},
      {"plus petit code", [] { SignaleErreur(INT32_MIN, "x"); },
       "Erreur fatale -2147483648: 'x'détectée dans le programme principal", ".\r\n"},
      {"dans Evalue1 avec 52 en attente",
       [] {
         ErreurPendante = 52;
         DebutModule(52, "Evalue1");
         DebutModule(3, "DivReal");
         SignaleErreur(3, "division réelle par zéro");
       },
       "Erreur fatale 3: 'division réelle par zéro'détectée dans Evalue1",
       ", une erreur 52 s'étant produite auparavant.\r\n"},
      {"texte coupé à 80",
       [&] {
         DebutModule(7, "Exp");
         SignaleErreur(7, Cent);
       },
       "Erreur fatale 7: '" + coupe80 + "'détectée dans Exp", ".\r\n"},
      {"plus de FinModule que de DebutModule", [] { FinModule(); },
       "Erreur fatale Plus de 'FinModule' que de 'DebutModule'", ""},
      {"imbrication trop profonde",
       [] {
         NiveauModule = INT32_MAX;
         DebutModule(1, "AddReal");
       },
       "Erreur fatale Appels de modules de bibliotheques trop nombreux", ""},
      {"ArretFatal coupe à 80", [&] { ArretFatal(Cent); }, "Erreur fatale " + coupe80, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TSortieCapturee sortie;
    EXPECT_EXIT(
        {
          sortie.Redirige();
          c.action();
          Suite();
        },
        ::testing::ExitedWithCode(0), MotifExact(c.message));
    EXPECT_EQ(sortie.Lit(), c.ligne);
  }
}

// Sortie standard fermée ou tube sans lecteur : la ligne est perdue, l'arrêt reste normal.
TEST_F(Module, ArretSansSortieStandard) {
  const std::string message = "Erreur fatale -5: 'x'détectée dans le programme principal";
  EXPECT_EXIT(
      {
        ::close(1);
        SignaleErreur(5, "x");
        Suite();
      },
      ::testing::ExitedWithCode(0), MotifExact(message));
  EXPECT_EXIT(
      {
        int tube[2];
#ifdef _WIN32
        if (::_pipe(tube, 256, O_BINARY) != 0) std::exit(3);
#else
        if (::pipe(tube) != 0) std::exit(3);
#endif
        ::close(tube[0]);
        ::dup2(tube[1], 1);
#ifdef SIGPIPE
        // SIGPIPE laissé par défaut : c'est à l'arrêt fatal de ne pas en mourir.
        std::signal(SIGPIPE, SIG_DFL);
#endif
        ErreurPendante = 52;
        SignaleErreur(5, "x");
        Suite();
      },
      ::testing::ExitedWithCode(0), MotifExact(message));
}

void PresentateurEssai(const std::string& message) {
  std::fprintf(stderr, "boite[%s] arret=%s\n", message.c_str(), ArretEnCours() ? "oui" : "non");
}

// La fenêtre remplace le présentateur ; le témoin d'arrêt est levé pendant la boîte.
TEST_F(Module, PresentateurRemplace) {
  EXPECT_FALSE(ArretEnCours());
  TSortieCapturee sortie;
  EXPECT_EXIT(
      {
        sortie.Redirige();
        FixePresentateurFatal(PresentateurEssai);
        DebutModule(15, "PuissReal");
        SignaleErreur(2, "Débordement arithmétique réel ");
        Suite();
      },
      ::testing::ExitedWithCode(0),
      MotifExact("boite[Erreur fatale 2: 'Débordement arithmétique réel 'détectée dans "
                 "PuissReal] arret=oui"));
  EXPECT_EQ(sortie.Lit(), ".\r\n");
  EXPECT_EXIT(
      {
        FixePresentateurFatal(PresentateurEssai);
        ArretFatal("m");
        Suite();
      },
      ::testing::ExitedWithCode(0), MotifExact("boite[Erreur fatale m] arret=oui"));
  EXPECT_FALSE(ArretEnCours());  // le parent n'a jamais commencé d'arrêt
}

}  // namespace
