// La vraie fenêtre au démarrage : contrôles de la description, pages, aide, clavier, minuterie.
#include <windows.h>

#include <commctrl.h>

#include <climits>
#include <set>
#include <sstream>

#include "EssaiFenetre.h"
#include "Espion.h"
#include "Repondeur.h"
#include "fenetre/Aide.h"
#include "fenetre/Description.h"
#include "fenetre/Disposition.h"
#include "win32/Boucle.h"

namespace {

using fenetre::TSorte;

const char kTitre[] = "Lumo : Visualisation de l'état d'appareils de mesure et de commande";

// Classe de fenêtre de chaque sorte de contrôle.
const wchar_t* ClasseAttendue(TSorte sorte) {
  switch (sorte) {
    case TSorte::Bouton: return L"Button";
    case TSorte::Panneau: return L"TPanneauBouton";
    case TSorte::Etiquette: return L"Static";
    case TSorte::Edition: return L"Edit";
    case TSorte::SpinEdit: return L"Edit";
    case TSorte::Classeur: return L"SysTabControl32";
  }
  return L"";
}

// Les lignes imposées de l'aide (numérotées depuis 1) ; les autres sont propres à Lumo.
const std::pair<int, const char*> kLignesAide[] = {
    {1, "Lumo :"},
    {2, ""},
    {3, "Visualisation de l'état d'appareils de mesures ou de commande"},
    {4, ""},
    {12, ""},
    {14, ""},
    {15, "Choisissez d'abord le pilote"},
    {16, "Si la DLL a une fonction de réglage \"calibration\", le bouton réglage est activé"},
    {17, "En cliquant sur \"fichiers inactifs\", on active la fonction de fichiers"},
    {18, "  les mesures sont enregistrées dans des fichiers du nom de la DLL"},
    {19,
     "Si vous voulez changer la fonction de transformation des entrées analogiques, "
     "double-cliquez sur la valeur"},
};

std::vector<std::string> Coupe(const std::string& texte, char separateur) {
  std::vector<std::string> lignes;
  std::istringstream flux(texte);
  for (std::string ligne; std::getline(flux, ligne, separateur);) lignes.push_back(ligne);
  if (!texte.empty() && texte.back() == separateur) lignes.emplace_back();
  return lignes;
}

// La page de ce nom, fille de la fenêtre.
HWND Page(HWND fenetre, const std::string& nom) {
  for (HWND c = GetWindow(fenetre, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    if (Classe(c) == L"TPage" && Texte(c) == nom) return c;
  return nullptr;
}

RECT Onglet(HWND classeur, int n) {
  RECT r{};
  SendMessageW(classeur, TCM_GETITEMRECT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&r));
  return r;
}

}  // namespace

class Depart : public EssaiFenetre {};

TEST_F(Depart, FenetreUnique) {
  EXPECT_EQ(Form1, fenetre.get());
  EXPECT_EQ(Texte(Handle()), kTitre);
  // Taille extérieure et place de départ, à l'échelle de l'écran.
  const auto e = [this](int longueur) { return fenetre::AEchelle(longueur, fenetre->Ppp()); };
  RECT r;
  GetWindowRect(Handle(), &r);
  EXPECT_EQ(r, (RECT{e(169), e(132), e(169) + e(641), e(132) + e(385)})) << EnTexte(r);
  // L'icône du programme, prise dans les ressources.
  EXPECT_NE(GetClassLongPtrW(Handle(), GCLP_HICON), 0u);
  EXPECT_EQ(static_cast<int>(GetClassLongPtrW(Handle(), GCLP_HBRBACKGROUND)), COLOR_BTNFACE + 1);
}

// Fermée par l'utilisateur, la fenêtre finit la boucle de messages (statut 0) ; détruite par
// son propriétaire, elle ne la finit pas.
TEST_F(Depart, FermeeParLUtilisateurFinitLeProgramme) {
  MSG quitte;
  const HWND fenetreFermee = Handle();
  SendMessageW(fenetreFermee, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(fenetreFermee));
  ASSERT_TRUE(PeekMessageW(&quitte, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_EQ(BoucleMessages(), 0);

  fenetre = std::make_unique<TForm1>();
  fenetre->Montre();
  fenetre.reset();
  EXPECT_FALSE(PeekMessageW(&quitte, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// Chaque contrôle de la description, à sa place, avec sa légende et son état de départ.
TEST_F(Depart, ControlesAuDepart) {
  std::set<HWND> vus;
  for (const fenetre::TControle& c : fenetre::Controles()) {
    SCOPED_TRACE(std::string(c.nom));
    const HWND controle = ParId(Handle(), c.id);
    ASSERT_NE(controle, nullptr);
    EXPECT_TRUE(vus.insert(controle).second);
    EXPECT_EQ(Classe(controle), ClasseAttendue(c.sorte));
    EXPECT_EQ(fenetre->Controle(c.id)->Handle(), controle);
    EXPECT_EQ(fenetre->Controle(c.id)->Nom(), c.nom);
    if (c.surPage) {
      EXPECT_EQ(GetParent(controle), Page(Handle(), std::string(fenetre::kPages[int(c.page)].nom)));
      EXPECT_EQ(GetParent(GetParent(controle)), Handle());
    } else {
      EXPECT_EQ(GetParent(controle), Handle());
    }
    // Label2 montre déjà l'aide : la page Aide est montrée avec la fenêtre.
    const std::string legende = c.id == fenetre::kIdLabel2 ? fenetre::TexteAide() : std::string(c.legende);
    EXPECT_EQ(Texte(controle), legende);
    EXPECT_EQ(Actif(controle), c.actif);
  }
  EXPECT_EQ(vus.size(), 47u);

  // Quelques légendes et états lus tels quels.
  EXPECT_EQ(Texte(Controle("boutonfichiers")), "fichiers inactifs");
  EXPECT_FALSE(Actif(Controle("boutonfichiers")));
  EXPECT_FALSE(Actif(Controle("reglages")));
  EXPECT_TRUE(Actif(Controle("choixpilote")));
  EXPECT_EQ(Texte(Controle("Label1")), "intervalle (ms)");
  EXPECT_EQ(Texte(Controle("valeursA1")), "valeurSA1");
  EXPECT_EQ(Texte(Controle("Labelsa3")), "labelsa3");
  EXPECT_EQ(Texte(Controle("labelEA0")), "  ea0");
  EXPECT_EQ(Texte(Controle("boutonsb7")), "(sb7)");
  EXPECT_FALSE(Actif(Controle("valeurEA0")));
  // choixpilote est le bouton par défaut.
  EXPECT_EQ(GetWindowLongW(Controle("choixpilote"), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

  // SpinEdit1 : une édition et ses flèches, 100, sans limites.
  const HWND spin = Controle("SpinEdit1");
  const HWND fleches = fenetre->SpinEdit1.Fleches();
  EXPECT_EQ(Classe(fleches), UPDOWN_CLASSW);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(fleches, UDM_GETBUDDY, 0, 0)), spin);
  EXPECT_EQ(Texte(spin), "100");
  EXPECT_EQ(SendMessageW(fleches, UDM_GETPOS32, 0, 0), 100);
  int minimum = 0, maximum = 0;
  SendMessageW(fleches, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum),
               reinterpret_cast<LPARAM>(&maximum));
  EXPECT_EQ(minimum, INT_MIN);
  EXPECT_EQ(maximum, INT_MAX);
  EXPECT_TRUE(Actif(spin));
}

TEST_F(Depart, PagesDansLOrdre) {
  const char* const noms[] = {"tabEA", "TabSA", "tabEB", "tabSB", "Aide"};
  const char* const onglets[] = {"Entrées analogiques", "Sorties analogiques", "Entrées binaires",
                                 "sorties binaires", "Aide"};
  const HWND classeur = Controle("pagecontrol1");
  ASSERT_EQ(SendMessageW(classeur, TCM_GETITEMCOUNT, 0, 0), 5);
  RECT affichage;
  GetClientRect(classeur, &affichage);
  SendMessageW(classeur, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&affichage));
  MapWindowPoints(classeur, Handle(), reinterpret_cast<POINT*>(&affichage), 2);
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(noms[n]);
    EXPECT_EQ(fenetre->pagecontrol1.Onglet(n), onglets[n]);
    const HWND page = Page(Handle(), noms[n]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, fenetre->Page(fenetre::kPages[n].page).Handle());
    // Seule la page active se voit ; toutes couvrent la zone d'affichage du classeur.
    EXPECT_EQ(IsWindowVisible(page) != FALSE, n == 4);
    EXPECT_EQ(Place(page), affichage) << EnTexte(Place(page));
  }
  EXPECT_EQ(SendMessageW(classeur, TCM_GETCURSEL, 0, 0), 4);
  // Les cinq onglets se voient en entier, sur une seule rangée.
  EXPECT_EQ(SendMessageW(classeur, TCM_GETROWCOUNT, 0, 0), 1);
  RECT client;
  GetClientRect(classeur, &client);
  for (int n = 0; n < 5; ++n) EXPECT_LE(Onglet(classeur, n).right, client.right) << n;
}

TEST_F(Depart, AideDeDixNeufLignes) {
  const HWND aide = Controle("Label2");
  const std::string texte = Texte(aide);
  EXPECT_EQ(texte.find('\n'), std::string::npos);
  ASSERT_FALSE(texte.empty());
  EXPECT_NE(texte.back(), '\r');
  const std::vector<std::string> lignes = Coupe(texte, '\r');
  ASSERT_EQ(lignes.size(), 19u);
  for (const auto& [numero, ligne] : kLignesAide) EXPECT_EQ(lignes[numero - 1], ligne) << numero;
  for (int numero : {5, 6, 7, 8, 9, 10, 11, 13}) EXPECT_FALSE(lignes[numero - 1].empty()) << numero;
  EXPECT_EQ(lignes[8], "Contact :");
  EXPECT_NE(lignes[9].find('@'), std::string::npos);
  EXPECT_EQ(lignes[10].rfind("ou ", 0), 0u);
  EXPECT_NE(lignes[12].find("simulateur.dll"), std::string::npos);

  // Police de la fenêtre : 11 pixels à 96 ppp.
  const LOGFONTW police = Police(aide);
  EXPECT_EQ(police.lfHeight, -fenetre::AEchelle(11, fenetre->Ppp()));
  EXPECT_STREQ(police.lfFaceName, L"Microsoft Sans Serif");

  // L'étiquette, en haut à gauche de sa page, a la taille des dix-neuf lignes.
  const RECT place = Place(aide);
  const SIZE attendue = TailleTexte(aide, texte);
  EXPECT_EQ(place, (RECT{0, 0, attendue.cx, attendue.cy})) << EnTexte(place);
  TEXTMETRICW mesure{};
  const HDC dc = GetDC(aide);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(aide, WM_GETFONT, 0, 0)));
  GetTextMetricsW(dc, &mesure);
  ReleaseDC(aide, dc);
  EXPECT_EQ(attendue.cy, 19 * mesure.tmHeight);

  // Chaque retour chariot commence une ligne à l'écran : une bande de texte dessiné par ligne
  // écrite, une bande vide par ligne vide.
  const TCapture capture(aide);
  for (int n = 0; n < 19; ++n) {
    int encre = 0;
    for (int y = n * mesure.tmHeight; y < (n + 1) * mesure.tmHeight; ++y)
      for (int x = 0; x < std::min<LONG>(attendue.cx, 200); ++x)
        if (capture.Pixel(x, y) != GetSysColor(COLOR_BTNFACE)) ++encre;
    EXPECT_EQ(encre > 0, !lignes[n].empty()) << "ligne " << n + 1 << " : " << encre;
  }
}

// L'aide est refaite à chaque retour sur la page, ni doublée ni gardée ; clics réels sur les
// onglets.
TEST_F(Depart, AideRefaiteAuRetour) {
  const HWND aide = Controle("Label2");
  const std::string premiere = Texte(aide);
  EXPECT_EQ(premiere, fenetre::TexteAide());
  for (int page : {0, 2}) {
    ASSERT_TRUE(MontreOnglet(page));
    EXPECT_FALSE(IsWindowVisible(fenetre->Aide.Handle()));
    fenetre->Label2.FixeLegende("Label2");
    ASSERT_TRUE(MontreOnglet(4));
    EXPECT_EQ(Texte(aide), premiere);
  }
}

// Le focus commence sur choixpilote ; Espace et Entrée le déclenchent ; Tab passe d'un contrôle à
// l'autre (reglages, désactivé, est sauté).
TEST_F(Depart, Clavier) {
  const HWND choix = Controle("choixpilote");
  EXPECT_EQ(GetFocus(), choix);

  TRepondeur repondeur;
  std::vector<std::string> titres;
  for (int n = 0; n < 2; ++n)
    repondeur.Ajoute([&](HWND boite) {
      titres.push_back(Texte(boite));
      Touche(VK_ESCAPE);
    });
  TEspion espion(Handle());
  Touche(VK_SPACE);
  ASSERT_TRUE(Attend([&] { return repondeur.Donnees() == 1 && !TRepondeur::BoiteOuverte(); }));
  EXPECT_EQ(GetFocus(), choix);
  Touche(VK_RETURN);
  ASSERT_TRUE(Attend([&] { return repondeur.Donnees() == 2 && !TRepondeur::BoiteOuverte(); }));
  EXPECT_EQ(titres, (std::vector<std::string>{"Ouvrir", "Ouvrir"}));
  EXPECT_EQ(espion.Commandes(fenetre::kIdChoixpilote, BN_CLICKED), 2);
  EXPECT_EQ(repondeur.Forcees(), 0);

  const HWND spin = Controle("SpinEdit1");
  const HWND classeur = Controle("pagecontrol1");
  Touche(VK_TAB);
  ASSERT_TRUE(Attend([&] { return GetFocus() == spin; }));
  // Après une boîte modale, le focus revient où il était.
  repondeur.Ajoute([](HWND) { Touche(VK_RETURN); });
  fenetre->MontreErreur("Saisie numérique incorrecte.");
  EXPECT_EQ(repondeur.Donnees(), 3);
  EXPECT_EQ(GetFocus(), spin);
  ToucheAvec(VK_SHIFT, VK_TAB);
  ASSERT_TRUE(Attend([&] { return GetFocus() == choix; }));
  // Vers l'arrière depuis choixpilote : le classeur, dernier de l'ordre de tabulation.
  ToucheAvec(VK_SHIFT, VK_TAB);
  ASSERT_TRUE(Attend([&] { return GetFocus() == classeur; }));
  // Les flèches changent d'onglet, la nouvelle page se montre ; Ctrl+Tab et Ctrl+Maj+Tab
  // aussi, en faisant le tour.
  Touche(VK_LEFT);
  ASSERT_TRUE(Attend([&] { return fenetre->pagecontrol1.Courant() == 3; }));
  EXPECT_TRUE(IsWindowVisible(fenetre->tabSB.Handle()));
  ToucheAvec(VK_CONTROL, VK_TAB);
  ASSERT_TRUE(Attend([&] { return fenetre->pagecontrol1.Courant() == 4; }));
  ToucheAvec(VK_CONTROL, VK_TAB);
  ASSERT_TRUE(Attend([&] { return fenetre->pagecontrol1.Courant() == 0; }));
  EXPECT_TRUE(IsWindowVisible(fenetre->tabEA.Handle()));
  EXPECT_FALSE(IsWindowVisible(fenetre->Aide.Handle()));
  EXPECT_EQ(GetFocus(), classeur);
  Touche(VK_TAB);
  ASSERT_TRUE(Attend([&] { return GetFocus() == choix; }));
  // Hors du classeur, Ctrl+Tab ne change pas de page.
  ToucheAvec(VK_CONTROL, VK_TAB);
  Digere();
  EXPECT_EQ(fenetre->pagecontrol1.Courant(), 0);
  EXPECT_EQ(GetFocus(), choix);
}

// Timer1 tourne à 200 ms dès la création ; SpinEdit1 ne la change pas, SpinEdit1Change si.
TEST_F(Depart, MinuterieSansLienAvecSpinEdit1) {
  EXPECT_TRUE(fenetre->Timer1.Active());
  EXPECT_EQ(fenetre->Timer1.Intervalle(), 200);
  const HWND spin = Controle("SpinEdit1");
  SetFocus(spin);
  SendMessageW(spin, EM_SETSEL, 0, -1);
  Tape(L"50");
  ASSERT_TRUE(Attend([&] { return fenetre->SpinEdit1.Valeur() == 50; }));
  Touche(VK_UP);
  ASSERT_TRUE(Attend([&] { return fenetre->SpinEdit1.Valeur() == 51; }));
  EXPECT_EQ(Texte(spin), "51");
  SendMessageW(spin, EM_SETSEL, 0, -1);
  Tape(L"0");
  Touche(VK_RETURN);
  ASSERT_TRUE(Attend([&] { return fenetre->SpinEdit1.Valeur() == 0; }));
  EXPECT_EQ(fenetre->Timer1.Intervalle(), 200);
  TEspion espion(Handle());
  ASSERT_TRUE(Attend([&] { return espion.Tics(fenetre->Timer1.Id()) >= 2; }));

  fenetre->SpinEdit1.FixeValeur(350);
  fenetre->SpinEdit1Change();
  EXPECT_EQ(fenetre->Timer1.Intervalle(), 350);
  EXPECT_TRUE(fenetre->Timer1.Active());
}

TEST_F(Depart, MinuterieDesLaCreation) {
  fenetre.reset();
  const TForm1 cachee;
  EXPECT_FALSE(IsWindowVisible(cachee.Handle()));
  EXPECT_TRUE(cachee.Timer1.Active());
  EXPECT_EQ(cachee.Timer1.Intervalle(), 200);
  TEspion espion(cachee.Handle());
  EXPECT_TRUE(Attend([&] { return espion.Tics(cachee.Timer1.Id()) >= 2; }));
}

// Les tics continuent pendant chaque boîte modale : sa boucle les distribue à la fenêtre.
TEST_F(Depart, MinuterieTicteDansLesBoitesModales) {
  struct TCas {
    const char* nom;
    std::function<void(TForm1&)> ouvre;
  };
  const TCas cas[] = {
      {"ouverture", [](TForm1& f) { f.DialogueOuvrir(""); }},
      {"confirmation", [](TForm1& f) { f.Confirme("chargement du pilote terminé"); }},
      {"saisie", [](TForm1& f) { f.DemandeTexte("Fonction de transformation EA0", "entrez", "x"); }},
      {"erreur", [](TForm1& f) { f.MontreErreur("Saisie numérique incorrecte."); }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    TEspion espion(Handle());
    TRepondeur repondeur;
    int ticsDansLaBoite = 0;
    repondeur.Ajoute([&](HWND boite) {
      const int avant = espion.Tics(fenetre->Timer1.Id());
      Attend([&] { return espion.Tics(fenetre->Timer1.Id()) >= avant + 2; });
      ticsDansLaBoite = espion.Tics(fenetre->Timer1.Id()) - avant;
      PostMessageW(boite, WM_COMMAND, IDCANCEL, 0);
    });
    c.ouvre(*fenetre);
    EXPECT_EQ(repondeur.Donnees(), 1);
    EXPECT_GE(ticsDansLaBoite, 2);
  }
}
