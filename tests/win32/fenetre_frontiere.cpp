// La vraie fenêtre vue de la logique (IFenetre) : chaque voie sur ses contrôles, événements
// des contrôles actifs seulement (entrées réelles), dialogues modaux répondus par l'essai.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "EssaiFenetre.h"
#include "Espion.h"
#include "Repondeur.h"
#include "shell/TableVoies.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"
#include "win32/BoiteSaisie.h"
#include "win32/Larges.h"

using common::TCouleur;
using common::TGenre;

namespace {

const COLORREF kLime = RGB(0, 255, 0);

// Textes et états de tous les contrôles des voies, pour voir ce qu'un appel a changé.
using TCliche = std::map<std::string, std::pair<std::string, bool>>;

TCliche Cliche(HWND fenetre) {
  TCliche cliche;
  for (const TVoie& voie : kVoies)
    for (const char* nom : {voie.nom, voie.valeur}) {
      const HWND controle = ParNom(fenetre, nom);
      cliche[nom] = {Texte(controle), Actif(controle)};
    }
  return cliche;
}

std::set<std::string> Differences(const TCliche& avant, const TCliche& apres) {
  std::set<std::string> noms;
  for (const auto& [nom, etat] : avant)
    if (apres.at(nom) != etat) noms.insert(nom);
  return noms;
}

}  // namespace

class Frontiere : public EssaiFenetre {};

// Nommer, activer, hors des places, textes posés, colonne et titre : le contrat commun
// (fenetre_contrat).

TEST_F(Frontiere, CouleursDesEntreesEtSortiesBinaires) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(FondEtiquette(Controle("labeleb3")), face);
  EXPECT_EQ(FondPanneau(Controle("boutonsb5")), face);
  fenetre->ColoreVoie(TGenre::EB, 3, TCouleur::Lime);
  fenetre->ColoreVoie(TGenre::SB, 5, TCouleur::Lime);
  EXPECT_EQ(FondEtiquette(Controle("labeleb3")), kLime);
  EXPECT_EQ(FondPanneau(Controle("boutonsb5")), kLime);
  EXPECT_EQ(FondEtiquette(Controle("labeleb2")), face);
  EXPECT_EQ(FondPanneau(Controle("boutonsb4")), face);
  fenetre->ColoreVoie(TGenre::EB, 3, TCouleur::FaceBouton);
  EXPECT_EQ(FondEtiquette(Controle("labeleb3")), face);
  EXPECT_EQ(FondPanneau(Controle("boutonsb5")), kLime);
  // Les voies analogiques n'ont pas de couleur d'état.
  fenetre->ColoreVoie(TGenre::EA, 3, TCouleur::Lime);
  EXPECT_EQ(FondEtiquette(Controle("valeurEA3")), face);
}

// Un clic réel sur « reglages » actif ne fait rien : ni boîte, ni changement.
TEST_F(Frontiere, ClicSurReglagesSansEffet) {
  fenetre->FixeTitre("Interface « Banc 2 » de mesure");
  fenetre->ActiveReglages(true);
  const TCliche avant = Cliche(Handle());
  TEspion espion(Handle());
  TRepondeur repondeur;
  repondeur.Ajoute([](HWND boite) { PostMessageW(boite, WM_COMMAND, IDCANCEL, 0); });
  Clic(Controle("reglages"));
  ASSERT_TRUE(Attend([&] { return espion.Commandes(fenetre::kIdReglages, BN_CLICKED) == 1; }));
  Pompe();
  EXPECT_EQ(repondeur.Donnees(), 0);
  EXPECT_EQ(Differences(avant, Cliche(Handle())), std::set<std::string>{});
  EXPECT_EQ(Texte(Handle()), "Interface « Banc 2 » de mesure");
}

// La valeur affichée retaille son étiquette.
TEST_F(Frontiere, ValeurAnalogiqueAffichee) {
  const HWND valeur = Controle("valeurEA6");
  const LONG demi = Place(Controle("pagecontrol1")).right / 2;
  fenetre->AfficheValeurEA(6, "1234567890.123");
  EXPECT_EQ(Texte(valeur), "1234567890.123");
  const SIZE texte = TailleTexte(valeur, "1234567890.123");
  const RECT place = Place(valeur);
  EXPECT_EQ(place.right - place.left, std::max(texte.cx, demi));
  EXPECT_EQ(place.bottom - place.top, texte.cy);
  EXPECT_GT(place.right - place.left, demi);
}

// Un texte différent lève le changement, comme une frappe ; le même texte ne lève rien.
TEST_F(Frontiere, TexteDesSortiesAnalogiques) {
  const HWND edition = Controle("valeurSA2");
  const auto changements = [&](const TEspion& espion) {
    return espion.Commandes(fenetre::kIdValeurSA + 2, EN_CHANGE);
  };
  TEspion espion(Handle());
  fenetre->FixeTexteSA(2, "   1.50000");
  EXPECT_EQ(changements(espion), 1);
  EXPECT_EQ(fenetre->TexteSA(2), "   1.50000");
  fenetre->FixeTexteSA(2, "   1.50000");
  EXPECT_EQ(changements(espion), 1);
  fenetre->FixeTexteSA(2, "é");
  EXPECT_EQ(changements(espion), 2);
  EXPECT_EQ(fenetre->TexteSA(2), "é");

  // Les textes mis dans une édition inactive comptent aussi ; la frappe, non.
  ASSERT_TRUE(MontreOnglet(1));
  EXPECT_FALSE(Actif(edition));
  Clic(edition);
  Tape(L"7");
  Digere();
  EXPECT_EQ(changements(espion), 2);
  fenetre->ActiveVoie(TGenre::SA, 2, true);
  Clic(edition);
  ASSERT_TRUE(Attend([&] { return GetFocus() == edition; }));
  SendMessageW(edition, EM_SETSEL, static_cast<WPARAM>(-1), -1);  // curseur à la fin
  Tape(L"12");
  Digere();
  EXPECT_EQ(changements(espion), 4);
  EXPECT_EQ(fenetre->TexteSA(2), "é12");
}

// Un contrôle inactif ne lève aucun événement de l'utilisateur : clics et doubles clics réels,
// chacun traité (Digere) avant de regarder ce qu'il a levé.
namespace {
int menusFermes = 0;
// Minuterie du fil, qui tourne aussi dans la boucle d'un menu surgi : le ferme.
void CALLBACK FermeMenu(HWND, UINT, UINT_PTR, DWORD) {
  const HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu == nullptr || !IsWindowVisible(menu)) return;
  ++menusFermes;
  EndMenu();
}
}  // namespace

TEST_F(Frontiere, EvenementsDesControlesActifsSeulement) {
  TEspion espion(Handle());

  // Le double clic d'une valeur active ouvre la saisie de sa transformation ; pas celui du
  // bouton droit.
  ASSERT_TRUE(MontreOnglet(0));
  const HWND valeur = Controle("valeurEA4");
  const int id = fenetre::kIdValeurEA + 4;
  DoubleClic(valeur);
  Digere();
  EXPECT_EQ(espion.Commandes(id, STN_DBLCLK), 0);
  // L'entrée 4 existe quand un pilote la nomme : le simulateur, chargé.
  {
    TRepondeur confirmation;
    confirmation.Ajoute([](HWND boite) { TRepondeur::Clique(boite, "&Oui"); });
    fenetre->Programme().ChargeAuDepart(support::CheminPilote("simulateur"));
    ASSERT_EQ(confirmation.Donnees(), 1);
  }
  fenetre->ActiveBoutonFichiers(false);  // pour l'essai des clics plus bas
  TRepondeur repondeur;
  std::vector<std::string> titres;
  repondeur.Ajoute([&](HWND boite) {
    titres.push_back(Texte(boite));
    Touche(VK_ESCAPE);
  });
  DoubleClic(valeur);
  ASSERT_TRUE(Attend([&] { return repondeur.Donnees() == 1 && !TRepondeur::BoiteOuverte(); }));
  EXPECT_EQ(espion.Commandes(id, STN_DBLCLK), 1);
  // Le bouton droit ouvre le menu des courbes (fermé ici par Échap), pas la saisie.
  menusFermes = 0;
  const UINT_PTR minuterie = SetTimer(nullptr, 0, 50, FermeMenu);
  DoubleClic(valeur, true);
  Digere();
  ASSERT_TRUE(Attend([] {
    const HWND menu = FindWindowW(L"#32768", nullptr);
    return menusFermes > 0 && (menu == nullptr || !IsWindowVisible(menu));
  }));
  KillTimer(nullptr, minuterie);
  EXPECT_EQ(espion.Commandes(id, STN_DBLCLK), 1);
  EXPECT_EQ(titres, std::vector<std::string>{"Fonction de transformation EA4"});
  EXPECT_EQ(repondeur.Forcees(), 0);

  // Panneaux : un clic inactif ne fait rien ; relâché hors du panneau, pas de clic ; deux
  // clics rapprochés sont deux clics.
  for (const auto& [nom, id] : {std::pair{"boutonsb6", fenetre::kIdPanneauSB + 6},
                                std::pair{"boutonfichiers", fenetre::kIdBoutonfichiers}}) {
    SCOPED_TRACE(nom);
    ASSERT_TRUE(MontreOnglet(3));
    const HWND panneau = Controle(nom);
    Clic(panneau);
    Digere();
    EXPECT_EQ(espion.Commandes(id, BN_CLICKED), 0);
    EnableWindow(panneau, TRUE);
    Clic(panneau);
    Digere();
    EXPECT_EQ(espion.Commandes(id, BN_CLICKED), 1);
    RECT r;
    GetClientRect(panneau, &r);
    Appuie(Ecran(panneau));
    Relache(Ecran(panneau, {r.right / 2, r.bottom + 5}));
    Digere();
    EXPECT_EQ(espion.Commandes(id, BN_CLICKED), 1);
    DoubleClic(panneau);
    Digere();
    EXPECT_EQ(espion.Commandes(id, BN_CLICKED), 3);
  }
}

// « Confirmation », icône de question, un seul bouton « &Oui » ; Entrée la ferme.
TEST_F(Frontiere, Confirmation) {
  TRepondeur repondeur;
  TMessageVu vu;
  repondeur.Ajoute([&](HWND boite) {
    if (vu.Lit(boite)) Touche(VK_RETURN);
  });
  fenetre->Confirme("chargement du pilote terminé");
  EXPECT_EQ(repondeur.Donnees(), 1);
  EXPECT_EQ(repondeur.Forcees(), 0);
  EXPECT_EQ(vu.titre, "Confirmation");
  EXPECT_EQ(vu.texte, "chargement du pilote terminé");
  EXPECT_EQ(vu.icone, TIcone::Question);
  EXPECT_EQ(vu.boutons, std::vector<std::string>{"&Oui"});
}

TEST_F(Frontiere, ErreurEtArretFatal) {
  struct TCas {
    const char* nom;
    bool fatal;
    const char* texte;
    const char* titre;
    TIcone icone;
  };
  const TCas cas[] = {
      {"erreur de fichier", false, "Saisie numérique incorrecte.", "Lumo", TIcone::Erreur},
      {"arrêt fatal", true, "Erreur fatale 3: 'division réelle par zéro'détectée dans Evalue1",
       "Information", TIcone::Information},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRepondeur repondeur;
    TMessageVu vu;
    repondeur.Ajoute([&](HWND boite) {
      if (vu.Lit(boite) && !vu.boutons.empty()) TRepondeur::Clique(boite, vu.boutons.front());
    });
    if (c.fatal) {
      TForm1::PresenteFatal(c.texte);
    } else {
      fenetre->MontreErreur(c.texte);
    }
    EXPECT_EQ(repondeur.Donnees(), 1);
    EXPECT_EQ(repondeur.Forcees(), 0);
    EXPECT_EQ(vu.titre, c.titre);
    EXPECT_EQ(vu.texte, c.texte);
    EXPECT_EQ(vu.icone, c.icone);
    ASSERT_EQ(vu.boutons.size(), 1u);
    if (c.fatal) {
      EXPECT_EQ(vu.boutons.front(), "&Oui");
    }
  }
}

// Boîte de saisie : invite, texte proposé, « OK » par défaut, « Annuler » ou Échap rendent le
// texte proposé.
TEST_F(Frontiere, Saisie) {
  struct TCas {
    const char* nom;
    std::function<void(HWND)> finit;
    const char* attendu;
  };
  const TCas cas[] = {
      {"Entrée", [](HWND) { Touche(VK_RETURN); }, "2*sqrt(x)"},
      {"clic sur OK", [](HWND b) { TRepondeur::Clique(b, "OK"); }, "2*sqrt(x)"},
      {"clic sur Annuler", [](HWND b) { TRepondeur::Clique(b, "Annuler"); }, "x"},
      {"Échap", [](HWND) { Touche(VK_ESCAPE); }, "x"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRepondeur repondeur;
    std::string titre, invite, propose;
    std::vector<std::string> boutons;
    bool okParDefaut = false, focusSurLEdition = false;
    repondeur.Ajoute([&](HWND boite) {
      titre = Texte(boite);
      invite = Texte(GetDlgItem(boite, kIdInviteSaisie));
      const HWND edition = GetDlgItem(boite, kIdEditionSaisie);
      propose = Texte(edition);
      focusSurLEdition = GetFocus() == edition;
      for (const char* texte : {"OK", "Annuler"})
        if (const HWND bouton = TRepondeur::Bouton(boite, texte)) boutons.push_back(texte);
      okParDefaut = (GetWindowLongW(GetDlgItem(boite, IDOK), GWL_STYLE) & BS_TYPEMASK) ==
                    BS_DEFPUSHBUTTON;
      // Le texte proposé est tout choisi : la frappe le remplace.
      Tape(L"2*sqrt(x)");
      Attend([&] { return Texte(edition) == "2*sqrt(x)"; });
      c.finit(boite);
    });
    const std::string rendu =
        fenetre->DemandeTexte("Fonction de transformation EA3", "entrez la nouvelle valeur", "x");
    EXPECT_EQ(repondeur.Donnees(), 1);
    EXPECT_EQ(repondeur.Forcees(), 0);
    EXPECT_EQ(rendu, c.attendu);
    EXPECT_EQ(titre, "Fonction de transformation EA3");
    EXPECT_EQ(invite, "entrez la nouvelle valeur");
    EXPECT_EQ(propose, "x");
    EXPECT_EQ(boutons, (std::vector<std::string>{"OK", "Annuler"}));
    EXPECT_TRUE(okParDefaut);
    EXPECT_TRUE(focusSurLEdition);
  }
}

// Le dialogue d'ouverture commence dans le dossier courant et propose le nom gardé ; il rend le chemin
// choisi, ou rien quand on l'annule. Un nom se tape dans sa case, Entrée l'ouvre.
TEST_F(Frontiere, DialogueOuvrir) {
  struct TCas {
    const char* nom;
    const char* propose;  // « @ » : dans le dossier temporaire ; vide : aucun
    const char* dossier;  // dossier montré, relatif au dossier temporaire
    const char* caseNom;  // ce que montre la case du nom
    const char* tape;     // tapé dans la case avant la touche ; nul : rien
    WORD touche;          // Entrée ou Échap
    const char* rendu;    // chemin rendu ; nul : rien
  };
  const TCas cas[] = {
      {"premier, annulé", "", "", "", nullptr, VK_ESCAPE, nullptr},
      {"gardé dans le dossier courant", "@capteur.dll", "", "capteur.dll", nullptr, VK_RETURN,
       "@capteur.dll"},
      {"nom tapé", "", "", "", "capteur.dll", VK_RETURN, "@capteur.dll"},
      {"chemin complet tapé", "@capteur.dll", "", "capteur.dll", "@ailleurs\\autre.dll", VK_RETURN,
       "@ailleurs\\autre.dll"},
      // Un nom gardé dans un autre dossier y ouvre le dialogue de Windows.
      {"gardé ailleurs", "@ailleurs/autre.dll", "\\ailleurs", "autre.dll", nullptr, VK_RETURN,
       "@ailleurs\\autre.dll"},
      {"gardé ailleurs, annulé", "@ailleurs/autre.dll", "\\ailleurs", "autre.dll", nullptr,
       VK_ESCAPE, nullptr},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    support::DossierTemporaire dossier;
    const std::string racine = Natif(dossier.Chemin());
    CreateDirectoryW(EnLarge(racine + "\\ailleurs").c_str(), nullptr);
    for (const char* fichier : {"capteur.dll", "ailleurs/autre.dll", "notes.txt"})
      dossier.Ecrit(fichier, "");
    const auto complet = [&](std::string nom) {
      return nom.rfind('@', 0) == 0 ? racine + "\\" + nom.substr(1) : nom;
    };
    wchar_t precedent[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, precedent);
    ASSERT_TRUE(SetCurrentDirectoryW(EnLarge(racine).c_str()));

    TRepondeur repondeur;
    std::string titre, dossierMontre, filtre, caseMontree;
    repondeur.Ajoute([&](HWND boite) {
      titre = Texte(boite);
      dossierMontre = dialogue_ouvrir::Dossier(boite);
      filtre = dialogue_ouvrir::Filtre(boite);
      const HWND caseNom = dialogue_ouvrir::CaseNom(boite);
      caseMontree = Texte(caseNom);
      if (c.tape != nullptr) {
        SetFocus(caseNom);
        SendMessageW(caseNom, EM_SETSEL, 0, -1);
        Tape(EnLarge(complet(c.tape)));
      }
      Touche(c.touche);
    });
    const std::optional<std::string> rendu = fenetre->DialogueOuvrir(complet(c.propose));
    wchar_t apres[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, apres);
    SetCurrentDirectoryW(precedent);

    EXPECT_EQ(repondeur.Donnees(), 1);
    EXPECT_EQ(repondeur.Forcees(), 0);
    EXPECT_EQ(titre, "Ouvrir");
    EXPECT_EQ(dossierMontre, racine + c.dossier);
    EXPECT_EQ(filtre, "librairies de mesure");
    EXPECT_EQ(caseMontree, c.caseNom);
    // Le dossier courant n'a pas bougé.
    EXPECT_EQ(EnUtf8(apres), racine);
    if (c.rendu == nullptr) {
      EXPECT_FALSE(rendu.has_value());
    } else {
      EXPECT_EQ(rendu.value_or("rien"), complet(c.rendu));
    }
  }
}
