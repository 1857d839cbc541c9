// Chargement de vrais pilotes par la vraie fenêtre, les dialogues répondus par l'essai (nom
// tapé dans la case, Entrée) ; puis chaque gestionnaire atteint la voie de son propre indice,
// par des clics et des frappes réels.
#include <regex>
#include <string>

#include "EssaiFenetre.h"
#include "Espion.h"
#include "Repondeur.h"
#include "common/Textes.h"
#include "driver/Pilote.h"
#include "shell/TableVoies.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"
#include "win32/BoiteSaisie.h"
#include "win32/Larges.h"

using common::TGenre;

namespace {

const COLORREF kLime = RGB(0, 255, 0);

// Ce que l'essai a vu des deux dialogues d'un chargement.
struct TVu {
  int reponses = 0;
  std::string titreDialogue, dossier, filtre, caseNom;
  TMessageVu confirmation;
};

}  // namespace

class Chargement : public EssaiFenetre {
 protected:
  // Entrée sur choixpilote : le dialogue reçoit le chemin tapé puis Entrée (chemin vide :
  // Échap), la confirmation Entrée.
  TVu Charge(const std::string& chemin) {
    TVu vu;
    TRepondeur repondeur;
    repondeur.Ajoute([&](HWND boite) {
      vu.titreDialogue = Texte(boite);
      vu.dossier = dialogue_ouvrir::Dossier(boite);
      vu.filtre = dialogue_ouvrir::Filtre(boite);
      const HWND caseNom = dialogue_ouvrir::CaseNom(boite);
      vu.caseNom = Texte(caseNom);
      if (chemin.empty()) {
        Touche(VK_ESCAPE);
        return;
      }
      SetFocus(caseNom);
      SendMessageW(caseNom, EM_SETSEL, 0, -1);
      Tape(EnLarge(Natif(chemin)));
      Touche(VK_RETURN);
    });
    repondeur.Ajoute([&](HWND boite) {
      if (vu.confirmation.Lit(boite)) Touche(VK_RETURN);
    });
    SetFocus(Controle("choixpilote"));
    Touche(VK_RETURN);
    EXPECT_TRUE(Attend([&] { return repondeur.Donnees() == 2 && !TRepondeur::BoiteOuverte(); }));
    EXPECT_EQ(repondeur.Forcees(), 0);
    vu.reponses = repondeur.Donnees();
    return vu;
  }

  // Chaque voie nommée par le pilote a son nom et est active ; les autres gardent leur
  // légende de départ, inactives.
  void VerifieVoies(const driver::TPilote& pilote) {
    for (const TVoie& voie : kVoies) {
      SCOPED_TRACE(voie.nom);
      const std::string nom = driver::NomVoie(pilote, voie.genre, voie.i);
      const HWND controleNom = Controle(voie.nom);
      const HWND valeur = Controle(voie.valeur);
      if (nom.empty()) {
        EXPECT_EQ(Texte(controleNom), voie.legende);
        EXPECT_FALSE(Actif(valeur) || Actif(controleNom));
      } else {
        EXPECT_EQ(Texte(controleNom), nom);
        EXPECT_TRUE(Actif(valeur) && Actif(controleNom));
      }
      if (voie.genre == TGenre::SA && !nom.empty()) {
        EXPECT_EQ(Texte(valeur), common::TexteReel(pilote.stdrsad(voie.i), 5));
      }
    }
  }
};

TEST_F(Chargement, ChargeLeSimulateur) {
  const std::string chemin = support::CheminPilote("simulateur");
  ASSERT_NE(GetFileAttributesW(EnLarge(chemin).c_str()), INVALID_FILE_ATTRIBUTES);
  wchar_t courant[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, courant);
  const TVu vu = Charge(chemin);
  EXPECT_EQ(vu.reponses, 2);
  EXPECT_EQ(vu.titreDialogue, "Ouvrir");
  EXPECT_EQ(vu.dossier, EnUtf8(courant));
  EXPECT_EQ(vu.filtre, "librairies de mesure");
  EXPECT_EQ(vu.caseNom, "");
  EXPECT_EQ(vu.confirmation.titre, "Confirmation");
  EXPECT_EQ(vu.confirmation.texte, "chargement du pilote terminé");
  EXPECT_EQ(vu.confirmation.icone, TIcone::Question);
  EXPECT_EQ(vu.confirmation.boutons, std::vector<std::string>{"&Oui"});

  // La même bibliothèque, vue de l'essai.
  const driver::TPilote pilote = driver::ChargePilote(chemin);
  ASSERT_TRUE(pilote.stddetail != nullptr && pilote.stdcalibration != nullptr);
  EXPECT_EQ(Texte(Handle()), driver::CopieTexte(pilote.stddetail()));  // en UTF-8
  EXPECT_TRUE(Actif(Controle("reglages")));
  EXPECT_TRUE(Actif(Controle("boutonfichiers")));
  for (TGenre genre : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB})
    EXPECT_FALSE(driver::NomVoie(pilote, genre, 0).empty());
  VerifieVoies(pilote);

  // Les tics montrent les entrées analogiques avec trois décimales.
  const std::regex reel("^ *-?[0-9]+\\.[0-9]{3}$");
  for (const TVoie& voie : kVoies) {
    if (voie.genre != TGenre::EA || !Actif(Controle(voie.valeur))) continue;
    EXPECT_TRUE(Attend([&] { return std::regex_match(Texte(Controle(voie.valeur)), reel); }))
        << voie.valeur << " : " << Texte(Controle(voie.valeur));
  }
}

// Le dialogue annulé après un chargement recharge le nom gardé, qu'il proposait.
TEST_F(Chargement, AnnulerRechargeLeNomGarde) {
  const std::string chemin = support::CheminPilote("simulateur");
  ASSERT_EQ(Charge(chemin).reponses, 2);
  fenetre->NommeVoie(TGenre::EB, 0, "effacé");
  fenetre->ActiveVoie(TGenre::EB, 0, false);

  wchar_t precedent[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, precedent);
  const std::string dossierPilotes = Natif(LUMO_DOSSIER_PILOTES);
  ASSERT_TRUE(SetCurrentDirectoryW(EnLarge(dossierPilotes).c_str()));
  const TVu vu = Charge("");
  SetCurrentDirectoryW(precedent);
  EXPECT_EQ(vu.reponses, 2);
  EXPECT_EQ(vu.dossier, dossierPilotes);
  EXPECT_EQ(vu.caseNom, "simulateur.dll");
  EXPECT_EQ(vu.confirmation.texte, "chargement du pilote terminé");
  VerifieVoies(driver::ChargePilote(chemin));
}

// Pilote d'essai copié dans un dossier temporaire : ses fichiers d'échange y sont écrits.
TEST_F(Chargement, GestionnairesParIndice) {
  support::DossierTemporaire dossier;
  const std::string chemin = Natif(dossier.Chemin("enregistreur.dll"));
  ASSERT_TRUE(CopyFileW(EnLarge(support::CheminPilote("enregistreur")).c_str(),
                        EnLarge(chemin).c_str(), TRUE));
  ASSERT_EQ(Charge(chemin).reponses, 2);
  const driver::TPilote pilote = driver::ChargePilote(chemin);
  ASSERT_NE(pilote.stdrsb, nullptr);
  EXPECT_EQ(Texte(Handle()), "Enregistreur d'appels Lumo");
  VerifieVoies(pilote);

  // Timer1Timer : valeurs des entrées, couleurs des entrées binaires (1 pour les impaires).
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const HWND valeur = Controle("valeurEA" + std::to_string(k));
    const std::string attendue = "     " + std::to_string(k) + ".500";
    EXPECT_TRUE(Attend([&] { return Texte(valeur) == attendue; })) << Texte(valeur);
    const HWND eb = Controle(kVoies[12 + k].valeur);
    const COLORREF couleur = k % 2 == 1 ? kLime : GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(Attend([&] { return FondEtiquette(eb) == couleur; }));
  }

  // Rien ne bouge aux tics quand rien ne change : ni texte remis, ni disposition refaite.
  {
    TEspion fenetreEspionnee(Handle());
    TEspion etiquette(Controle("valeurEA0"));
    TEspion classeur(Controle("pagecontrol1"));
    ASSERT_TRUE(Attend([&] { return fenetreEspionnee.Tics(fenetre->Timer1.Id()) >= 3; }));
    EXPECT_EQ(etiquette.Messages(WM_SETTEXT), 0);
    EXPECT_EQ(etiquette.Messages(WM_WINDOWPOSCHANGING), 0);
    EXPECT_EQ(classeur.Messages(WM_WINDOWPOSCHANGING), 0);
  }

  // boutonsbkClick bascule la sortie k (clic réel) ; le tic suivant la colore.
  ASSERT_TRUE(MontreOnglet(3));
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pilote.stdrsb(k), 0);
    const HWND panneau = Controle("boutonsb" + std::to_string(k));
    Clic(panneau);
    EXPECT_TRUE(Attend([&] { return pilote.stdrsb(k) == 1; }));
    if (k < 7) {
      EXPECT_EQ(pilote.stdrsb(k + 1), 0);
    }
    EXPECT_TRUE(Attend([&] { return FondPanneau(panneau) == kLime; }));
  }

  // valeurEAkDblClick ouvre la saisie de la transformation k (double clic réel).
  ASSERT_TRUE(MontreOnglet(0));
  {
    TRepondeur repondeur;
    std::vector<std::string> titres;
    for (int k = 0; k < 8; ++k)
      repondeur.Ajoute([&](HWND boite) {
        titres.push_back(Texte(boite));
        Touche(VK_ESCAPE);
      });
    for (int k = 0; k < 8; ++k) {
      DoubleClic(Controle("valeurEA" + std::to_string(k)));
      ASSERT_TRUE(Attend([&] { return repondeur.Donnees() == k + 1 && !TRepondeur::BoiteOuverte(); }));
    }
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(titres[k], "Fonction de transformation EA" + std::to_string(k));
    repondeur.Ajoute([&](HWND boite) {
      Tape(L"10*x");
      Attend([&] { return Texte(GetDlgItem(boite, kIdEditionSaisie)) == "10*x"; });
      Touche(VK_RETURN);
    });
    DoubleClic(Controle("valeurEA2"));
    EXPECT_TRUE(Attend([&] { return Texte(Controle("valeurEA2")) == "    25.000"; }));
    EXPECT_EQ(repondeur.Forcees(), 0);
  }

  // boutonfichiersClick active les fichiers ; valeurSAkChange écrit le fichier de la sortie k
  // à chaque frappe, et le tic envoie la valeur tapée.
  Clic(Controle("boutonfichiers"));
  ASSERT_TRUE(Attend([&] { return Texte(Controle("boutonfichiers")) == "fichiers actifs"; }));
  EXPECT_EQ(FondPanneau(Controle("boutonfichiers")), kLime);
  ASSERT_TRUE(MontreOnglet(1));
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const HWND edition = Controle(kVoies[8 + k].valeur);
    Clic(edition);
    ASSERT_TRUE(Attend([&] { return GetFocus() == edition; }));
    SendMessageW(edition, EM_SETSEL, 0, -1);
    Tape(EnLarge("1" + std::to_string(k)));
    const std::string fichier = "enregistreur.SA" + std::to_string(k);
    const std::string ligne = "1" + std::to_string(k) + "\r\n";
    EXPECT_TRUE(Attend([&] { return dossier.Lit(fichier) == ligne; })) << dossier.Lit(fichier);
    EXPECT_TRUE(Attend([&] { return pilote.stdrsad(k) == 10.0 + k; }));
  }
  EXPECT_TRUE(Attend([&] { return dossier.Lit("enregistreur.EA7").size() == 12; }));

  // TabSAShow remet dans chaque édition la valeur relue, à huit décimales.
  ASSERT_TRUE(MontreOnglet(0));
  ASSERT_TRUE(MontreOnglet(1));
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Texte(Controle(kVoies[8 + k].valeur)), "1" + std::to_string(k) + ".00000000");

  // Ctrl+Tab depuis une édition : la page suivante, le focus passe aux onglets.
  Clic(Controle("valeurSA0"));
  ASSERT_TRUE(Attend([&] { return GetFocus() == Controle("valeurSA0"); }));
  ToucheAvec(VK_CONTROL, VK_TAB);
  ASSERT_TRUE(Attend([&] { return fenetre->pagecontrol1.Courant() == 2; }));
  EXPECT_EQ(GetFocus(), Controle("pagecontrol1"));

  Clic(Controle("boutonfichiers"));
  ASSERT_TRUE(Attend([&] { return Texte(Controle("boutonfichiers")) == "fichiers inactifs"; }));
  EXPECT_EQ(FondPanneau(Controle("boutonfichiers")), GetSysColor(COLOR_BTNFACE));
}
