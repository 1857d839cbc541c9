// Disposition proportionnelle de la vraie fenêtre, à plusieurs tailles et densités d'écran :
// chaque contrôle à la place que donne fenetre::Dispose pour la taille extérieure.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "EssaiFenetre.h"
#include "fenetre/Description.h"
#include "fenetre/Disposition.h"
#include "win32/Larges.h"

using common::TGenre;

namespace {

const char* const kNomsEA[] = {"labelEA0", "Labelea1", "Labelea2", "Labelea3",
                               "Labelea4", "Labelea5", "Labelea6", "Labelea7"};
const char* const kNomsSA[] = {"labelsa0", "labelsa1", "labelsa2", "Labelsa3"};
const char* const kEditionsSA[] = {"valeurSA0", "valeursA1", "valeurSA2", "valeurSA3"};
const char* const kEtiquettesEB[] = {"Labeleb0", "labeleb1", "labeleb2", "labeleb3",
                                     "labeleb4", "labeleb5", "labeleb6", "labeleb7"};

std::string Nom(const char* racine, int k) { return racine + std::to_string(k); }

RECT Rect(const fenetre::TPlace& p) {
  return {p.gauche, p.haut, p.gauche + p.largeur, p.haut + p.hauteur};
}

// Une étiquette garde la largeur (et la hauteur) que la disposition lui demande, et grandit
// au-delà quand son texte le demande.
RECT Etiquette(HWND etiquette, const fenetre::TPlace& p) {
  const SIZE texte = TailleTexte(etiquette, Texte(etiquette));
  const LONG largeur = std::max<LONG>(texte.cx, std::max(0, p.largeur));
  const LONG hauteur = std::max<LONG>(texte.cy, std::max(0, p.hauteur));
  return {p.gauche, p.haut, p.gauche + largeur, p.haut + hauteur};
}

struct TCas {
  const char* nom;
  int W, H, ppp;
};

// Les lignes s'enchaînent sur la même fenêtre ; un changement de densité passe par
// WM_DPICHANGED, comme quand la fenêtre change d'écran.
const TCas kCas[] = {
    {"depart 641 x 385", 641, 385, 96},
    {"800 x 600", 800, 600, 96},
    {"retour a 641 x 385", 641, 385, 96},
    {"723 x 457", 723, 457, 96},
    {"ecran a 144 ppp", 962, 578, 144},
    {"1200 x 700 a 144 ppp", 1200, 700, 144},
    {"retour a 96 ppp", 641, 385, 96},
    {"1270 x 1000", 1270, 1000, 96},
    {"toute petite", 40, 30, 96},
    {"fin a 641 x 385", 641, 385, 96},
};

}  // namespace

class Disposition : public EssaiFenetre {
 protected:
  // Taille extérieure voulue, et densité quand elle change.
  void Redimensionne(int W, int H, int ppp) {
    RECT r;
    GetWindowRect(Handle(), &r);
    if (ppp != fenetre->Ppp()) {
      RECT suggere{r.left, r.top, r.left + W, r.top + H};
      SendMessageW(Handle(), WM_DPICHANGED, MAKEWPARAM(ppp, ppp), reinterpret_cast<LPARAM>(&suggere));
    } else {
      SetWindowPos(Handle(), nullptr, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Pompe();
  }

  void VerifieDisposition(int W, int H, int ppp) {
    const auto e = [ppp](int longueur) { return fenetre::AEchelle(longueur, ppp); };
    RECT exterieur;
    GetWindowRect(Handle(), &exterieur);
    ASSERT_EQ(exterieur.right - exterieur.left, W);
    ASSERT_EQ(exterieur.bottom - exterieur.top, H);
    EXPECT_EQ(fenetre->Ppp(), ppp);
    const fenetre::TDisposition d = fenetre::Dispose(W, H, ppp);
    const LONG hauteurVoies = -MulDiv(d.points, ppp, 72);

    const HWND classeur = Controle("pagecontrol1");
    EXPECT_EQ(Place(classeur), Rect(d.pagecontrol1)) << EnTexte(Place(classeur));
    EXPECT_EQ(Place(Controle("choixpilote")), Rect(d.choixpilote));
    EXPECT_EQ(Place(Controle("reglages")), Rect(d.reglages));
    EXPECT_EQ(Place(Controle("boutonfichiers")), Rect(d.boutonfichiers));
    EXPECT_EQ(Place(Controle("Label1")), Etiquette(Controle("Label1"), d.Label1));
    // SpinEdit1 : l'édition puis ses flèches, qui finissent la place.
    const RECT edition = Place(Controle("SpinEdit1"));
    const RECT fleches = Place(fenetre->SpinEdit1.Fleches());
    RECT spin;
    UnionRect(&spin, &edition, &fleches);
    EXPECT_EQ(spin, Rect(d.SpinEdit1)) << EnTexte(spin);
    EXPECT_EQ(edition.right, fleches.left);
    // Colonne et aide : la police de la fenêtre, 11 pixels à 96 ppp.
    for (const char* nom : {"choixpilote", "reglages", "boutonfichiers", "Label1", "SpinEdit1",
                            "pagecontrol1", "Label2"}) {
      EXPECT_EQ(Police(Controle(nom)).lfHeight, -e(11)) << nom;
      EXPECT_STREQ(Police(Controle(nom)).lfFaceName, L"Microsoft Sans Serif") << nom;
    }
    // Les pages couvrent la zone d'affichage du classeur.
    RECT affichage;
    GetClientRect(classeur, &affichage);
    SendMessageW(classeur, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&affichage));
    affichage.bottom = std::max(affichage.bottom, affichage.top);  // classeur trop petit
    affichage.right = std::max(affichage.right, affichage.left);
    MapWindowPoints(classeur, Handle(), reinterpret_cast<POINT*>(&affichage), 2);
    for (const fenetre::TPageDecrite& p : fenetre::kPages)
      EXPECT_EQ(Place(fenetre->Page(p.page).Handle()), affichage) << p.nom;

    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(k);
      const HWND valeur = Controle(Nom("valeurEA", k));
      const HWND nom = Controle(kNomsEA[k]);
      const HWND eb = Controle(kEtiquettesEB[k]);
      const HWND sb = Controle(Nom("boutonsb", k));
      EXPECT_EQ(Place(valeur), Etiquette(valeur, d.valeursEA[k])) << EnTexte(Place(valeur));
      EXPECT_EQ(Place(nom), Etiquette(nom, d.nomsEA[k])) << EnTexte(Place(nom));
      EXPECT_EQ(Place(eb), Etiquette(eb, d.etiquettesEB[k])) << EnTexte(Place(eb));
      EXPECT_EQ(Place(sb), Rect(d.panneauxSB[k])) << EnTexte(Place(sb));
      for (HWND controle : {valeur, nom, eb, sb}) {
        EXPECT_EQ(Police(controle).lfHeight, hauteurVoies);
        EXPECT_STREQ(Police(controle).lfFaceName, L"Microsoft Sans Serif");
      }
    }
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const HWND edition = Controle(kEditionsSA[k]);
      const RECT place = Place(edition);
      EXPECT_EQ(place.left, d.editionsSA[k].gauche);
      EXPECT_EQ(place.top, d.editionsSA[k].haut);
      EXPECT_EQ(place.right - place.left, d.editionsSA[k].largeur);
      // L'édition prend la hauteur de sa police : une ligne et ses bordures.
      const LONG bordures = place.bottom - place.top - TailleTexte(edition, "0").cy;
      EXPECT_GE(bordures, e(4)) << EnTexte(place);
      EXPECT_LE(bordures, e(12)) << EnTexte(place);
      EXPECT_EQ(Police(edition).lfHeight, hauteurVoies);
      const HWND nom = Controle(kNomsSA[k]);
      EXPECT_EQ(Place(nom), Etiquette(nom, d.nomsSA[k])) << EnTexte(Place(nom));
      EXPECT_EQ(Police(nom).lfHeight, hauteurVoies);
    }
    // La page d'aide n'est pas touchée.
    EXPECT_EQ(Place(Controle("Label2")).left, 0);
    EXPECT_EQ(Place(Controle("Label2")).top, 0);
  }
};

TEST_F(Disposition, PlacesAChaqueTailleEtDensite) {
  for (const TCas& c : kCas) {
    SCOPED_TRACE(c.nom);
    if (c.W != kCas[0].W || c.H != kCas[0].H || &c != &kCas[0]) Redimensionne(c.W, c.H, c.ppp);
    VerifieDisposition(c.W, c.H, c.ppp);
  }
}

// Les chiffres de départ, lus tels quels : classeur de 512 × 357, colonne de 118 de large,
// police des voies de 28 points (37 pixels à 96 ppp).
TEST_F(Disposition, ChiffresDeDepart) {
  if (fenetre->Ppp() != 96) GTEST_SKIP() << "écran à " << fenetre->Ppp() << " ppp";
  EXPECT_EQ(Place(Controle("pagecontrol1")), (RECT{0, 0, 512, 357}));
  EXPECT_EQ(Place(Controle("choixpilote")), (RECT{512, 0, 630, 49}));
  EXPECT_EQ(Place(Controle("boutonsb7")), (RECT{0, 277, 256, 316}));
  EXPECT_EQ(Place(Controle("Labelea3")).left, 256);
  EXPECT_EQ(Police(Controle("valeurEA0")).lfHeight, -37);
}

// Un nom plus long que sa place élargit l'étiquette ; un nom court la rend à sa place.
TEST_F(Disposition, EtiquetteSuitSonTexte) {
  const HWND labelea3 = Controle("Labelea3");
  const auto e = [this](int longueur) { return fenetre::AEchelle(longueur, fenetre->Ppp()); };
  fenetre->NommeVoie(TGenre::EA, 3, "Température du four à l'entrée (°C)");
  fenetre::TDisposition d = fenetre::Dispose(e(641), e(385), fenetre->Ppp());
  EXPECT_GT(Place(labelea3).right - Place(labelea3).left, d.nomsEA[3].largeur);
  EXPECT_EQ(Place(labelea3), Etiquette(labelea3, d.nomsEA[3]));

  Redimensionne(e(800), e(600), fenetre->Ppp());
  d = fenetre::Dispose(e(800), e(600), fenetre->Ppp());
  EXPECT_EQ(Place(labelea3), Etiquette(labelea3, d.nomsEA[3]));
  EXPECT_GT(Place(labelea3).right - Place(labelea3).left, d.nomsEA[3].largeur);

  fenetre->NommeVoie(TGenre::EA, 3, "T");
  EXPECT_EQ(Place(labelea3).right - Place(labelea3).left, d.nomsEA[3].largeur);
  Redimensionne(e(641), e(385), fenetre->Ppp());
  d = fenetre::Dispose(e(641), e(385), fenetre->Ppp());
  EXPECT_EQ(Place(labelea3), Etiquette(labelea3, d.nomsEA[3]));
  EXPECT_EQ(Place(labelea3).right - Place(labelea3).left, d.nomsEA[3].largeur);
}

// Les étiquettes se chevauchent (la valeur déborde de dix pixels sur le nom) : le nom, créé
// après, est dessus, comme dans la fenêtre Qt.
TEST_F(Disposition, NomsAuDessusDesValeurs) {
  const HWND page = fenetre->tabEA.Handle();
  fenetre->NommeVoie(TGenre::EA, 0, "mesure 0");
  for (int k = 0; k < 8; ++k) {
    const RECT nom = Place(Controle(kNomsEA[k]));
    const RECT valeur = Place(Controle(Nom("valeurEA", k)));
    ASSERT_LT(nom.left, valeur.right) << k;  // ils se chevauchent
    const POINT commun{nom.left + 1, nom.top + 1};
    EXPECT_EQ(ChildWindowFromPointEx(page, commun, CWP_ALL), Controle(kNomsEA[k])) << k;
  }
}

// Démarrage sur un écran à 144 ppp : place et taille de départ à l'échelle, disposition et
// polices à cette densité. Les points par pouce se lisent au démarrage d'un programme : un
// programme relancé (ce même essai, cas enfant) les trouve dans le registre de wine.
namespace {

const char kFiltreEnfant[] = "Disposition.DISABLED_DemarrageSurEcranA144ppp";
const std::string kTemoinEnfant = ::testing::TempDir() + "lumo_ppp_144_enfant";

// Points par pouce de l'écran, le temps d'un essai (HKCU\Control Panel\Desktop\LogPixels).
class TPppDuRegistre {
 public:
  explicit TPppDuRegistre(DWORD ppp) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &cle_, nullptr);
    DWORD taille = sizeof precedent_;
    avait_ = RegQueryValueExW(cle_, L"LogPixels", nullptr, nullptr,
                              reinterpret_cast<BYTE*>(&precedent_), &taille) == ERROR_SUCCESS;
    RegSetValueExW(cle_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ppp), sizeof ppp);
  }
  ~TPppDuRegistre() {
    if (avait_)
      RegSetValueExW(cle_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&precedent_),
                     sizeof precedent_);
    else
      RegDeleteValueW(cle_, L"LogPixels");
    RegCloseKey(cle_);
  }
  TPppDuRegistre(const TPppDuRegistre&) = delete;
  TPppDuRegistre& operator=(const TPppDuRegistre&) = delete;

 private:
  HKEY cle_ = nullptr;
  DWORD precedent_ = 0;
  bool avait_ = false;
};

}  // namespace

TEST_F(Disposition, DISABLED_DemarrageSurEcranA144ppp) {
  ASSERT_EQ(fenetre->Ppp(), 144);
  RECT r;
  GetWindowRect(Handle(), &r);
  EXPECT_EQ(r, (RECT{254, 198, 254 + 962, 198 + 578})) << EnTexte(r);
  VerifieDisposition(962, 578, 144);
  EXPECT_EQ(Police(Controle("valeurEA0")).lfHeight, -56);  // 28 points à 144 ppp
  if (!HasFailure()) std::fclose(std::fopen(kTemoinEnfant.c_str(), "w"));
}

TEST(DispositionAuDemarrage, EcranA144ppp) {
  std::remove(kTemoinEnfant.c_str());
  DWORD fin = 1;
  {
    const TPppDuRegistre ppp(144);
    wchar_t programme[MAX_PATH];
    GetModuleFileNameW(nullptr, programme, MAX_PATH);
    std::wstring ligne = L"\"" + std::wstring(programme) + L"\" --gtest_also_run_disabled_tests " +
                         L"--gtest_filter=" + EnLarge(kFiltreEnfant);
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    PROCESS_INFORMATION enfant{};
    ASSERT_TRUE(CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &demarrage, &enfant));
    WaitForSingleObject(enfant.hProcess, INFINITE);
    GetExitCodeProcess(enfant.hProcess, &fin);
    CloseHandle(enfant.hThread);
    CloseHandle(enfant.hProcess);
  }
  EXPECT_EQ(fin, 0u);
  // L'enfant a vraiment fait l'essai, jusqu'au bout.
  EXPECT_EQ(std::remove(kTemoinEnfant.c_str()), 0);
}
