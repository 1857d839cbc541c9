// Arrêt fatal depuis la vraie fenêtre : une transformation qui divise par zéro ouvre la boîte
// « Information » de la fenêtre ; une fois fermée, le programme finit avec le statut 0 et sa
// ligne sur la sortie standard. Essai de mort : sous Windows l'enfant est le programme
// relancé, qui refait tout le chemin, fenêtre et dialogues compris.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "EssaiFenetre.h"
#include "Repondeur.h"
#include "support/Pilotes.h"
#include "win32/Boucle.h"
#include "win32/Larges.h"

namespace {

const char* NomIcone(TIcone icone) {
  switch (icone) {
    case TIcone::Question: return "question";
    case TIcone::Information: return "information";
    case TIcone::Erreur: return "erreur";
    default: return "autre";
  }
}

// Le programme, de son démarrage à sa fin : chargement de l'enregistreur (EA0 lit 0,5) par
// les dialogues, transformation 1/(x-0.5) sur EA0 par la boîte de saisie, puis le tic suivant.
void Programme(const std::string& sortie) {
  if (std::freopen(sortie.c_str(), "w", stdout) == nullptr) std::_Exit(3);
  TForm1 fenetre;
  fenetre.Montre();
  PremierPlan(fenetre.Handle());

  std::string chemin = support::CheminPilote("enregistreur");
  for (char& c : chemin)
    if (c == '/') c = '\\';
  TRepondeur repondeur;
  repondeur.Ajoute([&](HWND boite) {
    const HWND caseNom = dialogue_ouvrir::CaseNom(boite);
    SetFocus(caseNom);
    Tape(EnLarge(chemin));
    Touche(VK_RETURN);
  });
  repondeur.Ajoute([](HWND) { Touche(VK_RETURN); });
  repondeur.Ajoute([](HWND) {
    Tape(L"1/(x-0.5)");
    Touche(VK_RETURN);
  });
  // La boîte fatale : ce qu'elle montre va sur la sortie d'erreur, que l'essai lit.
  repondeur.Ajoute([](HWND boite) {
    TMessageVu vu;
    if (!vu.Lit(boite)) return;
    std::string boutons;
    for (const std::string& bouton : vu.boutons) boutons += " " + bouton;
    std::fprintf(stderr, "boite %s %s [%s]%s\n", vu.titre.c_str(), NomIcone(vu.icone),
                 vu.texte.c_str(), boutons.c_str());
    std::fflush(stderr);
    Touche(VK_RETURN);
  });
  SendMessageW(fenetre.choixpilote.Handle(), BM_CLICK, 0, 0);
  fenetre.valeurEA0DblClick();
  BoucleMessages();
  std::_Exit(4);  // jamais atteint : l'arrêt fatal finit le programme
}

std::string Lit(const std::string& chemin) {
  std::ifstream fichier(chemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << fichier.rdbuf();
  return contenu.str();
}

}  // namespace

TEST(FenetreFatale, DivisionParZeroDansUnTicFinitLeProgrammeApresLaBoite) {
  // Même chemin dans le parent et dans l'enfant relancé.
  const std::string sortie = ::testing::TempDir() + "lumo_fenetre_fatale_sortie";
  std::remove(sortie.c_str());
  EXPECT_EXIT(Programme(sortie), ::testing::ExitedWithCode(0),
              "boite Information information \\[Erreur fatale 3: 'division réelle par zéro'"
              "détectée dans Evalue1\\] &Oui\n");
  EXPECT_EQ(Lit(sortie), ".\r\n");
  std::remove(sortie.c_str());
}
