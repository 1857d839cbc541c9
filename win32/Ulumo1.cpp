#include "win32/Ulumo1.h"

#include "fenetre/Description.h"
#include "runtime/Module.h"
#include "win32/Larges.h"
#include "win32/Ppp.h"
#include "win32/Ressources.h"

TForm1* Form1 = nullptr;

namespace {

constexpr wchar_t kClasse[] = L"TForm1";
constexpr UINT_PTR kIdTimer1 = 1;

// Un événement par contrôle : (identifiant, notification) → gestionnaire. « reglages » et
// SpinEdit1Change ne sont reliés à rien.
struct TLien {
  int id;
  UINT code;
  void (TForm1::*gestionnaire)();
};

using fenetre::kIdBoutonfichiers, fenetre::kIdChoixpilote, fenetre::kIdLabel1, fenetre::kIdLabel2,
    fenetre::kIdPagecontrol1, fenetre::kIdPanneauSB, fenetre::kIdReglages, fenetre::kIdSpinEdit1,
    fenetre::kIdValeurEA, fenetre::kIdValeurSA, fenetre::TRole, fenetre::TSorte;
const TLien kLiens[] = {
    {kIdChoixpilote, BN_CLICKED, &TForm1::choixpiloteClick},
    {kIdBoutonfichiers, BN_CLICKED, &TForm1::boutonfichiersClick},

    {kIdValeurEA + 0, STN_DBLCLK, &TForm1::valeurEA0DblClick},
    {kIdValeurEA + 1, STN_DBLCLK, &TForm1::valeurEA1DblClick},
    {kIdValeurEA + 2, STN_DBLCLK, &TForm1::valeurEA2DblClick},
    {kIdValeurEA + 3, STN_DBLCLK, &TForm1::valeurEA3DblClick},
    {kIdValeurEA + 4, STN_DBLCLK, &TForm1::valeurEA4DblClick},
    {kIdValeurEA + 5, STN_DBLCLK, &TForm1::valeurEA5DblClick},
    {kIdValeurEA + 6, STN_DBLCLK, &TForm1::valeurEA6DblClick},
    {kIdValeurEA + 7, STN_DBLCLK, &TForm1::valeurEA7DblClick},

    {kIdValeurSA + 0, EN_CHANGE, &TForm1::valeurSA0Change},
    {kIdValeurSA + 1, EN_CHANGE, &TForm1::valeursA1Change},
    {kIdValeurSA + 2, EN_CHANGE, &TForm1::valeurSA2Change},
    {kIdValeurSA + 3, EN_CHANGE, &TForm1::valeurSA3Change},

    {kIdPanneauSB + 0, BN_CLICKED, &TForm1::boutonsb0Click},
    {kIdPanneauSB + 1, BN_CLICKED, &TForm1::boutonsb1Click},
    {kIdPanneauSB + 2, BN_CLICKED, &TForm1::boutonsB2Click},
    {kIdPanneauSB + 3, BN_CLICKED, &TForm1::Boutonsb3Click},
    {kIdPanneauSB + 4, BN_CLICKED, &TForm1::boutonsb4Click},
    {kIdPanneauSB + 5, BN_CLICKED, &TForm1::boutonsb5Click},
    {kIdPanneauSB + 6, BN_CLICKED, &TForm1::boutonsb6Click},
    {kIdPanneauSB + 7, BN_CLICKED, &TForm1::boutonsb7Click},
};

ATOM EnregistreClasse(WNDPROC procedure) {
  const HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = procedure;
  c.hInstance = module;
  c.hIcon = LoadIconW(module, MAKEINTRESOURCEW(ICONE_LUMO));
  c.hIconSm = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(ICONE_LUMO), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXSMICON),
                                            GetSystemMetrics(SM_CYSMICON), 0));
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  c.lpszClassName = kClasse;
  return RegisterClassExW(&c);
}

}  // namespace

TForm1::TForm1() : panneau_(*this), courbes_(std::make_unique<web::TCourbes>(panneau_)) {
  Form1 = this;
  static const ATOM classe = EnregistreClasse(&TForm1::Procedure);
  (void)classe;
  // Place et taille extérieures de départ, à l'échelle de l'écran.
  const int ppp = PppSysteme();
  const auto e = [](int longueur, int p) { return fenetre::AEchelle(longueur, p); };
  CreateWindowExW(0, kClasse, EnLarge(fenetre::kTitreDepart).c_str(),
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, e(fenetre::kGaucheDepart, ppp),
                  e(fenetre::kHautDepart, ppp), e(fenetre::kLargeurDepart, ppp),
                  e(fenetre::kHauteurDepart, ppp), nullptr, nullptr, GetModuleHandleW(nullptr),
                  this);
  // Sur un écran d'une autre densité que celle du système, la fenêtre prend la sienne.
  if (hwnd_ != nullptr && ppp_ != ppp)
    SetWindowPos(hwnd_, nullptr, e(fenetre::kGaucheDepart, ppp_), e(fenetre::kHautDepart, ppp_),
                 e(fenetre::kLargeurDepart, ppp_), e(fenetre::kHauteurDepart, ppp_),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  runtime::FixePresentateurFatal(&TForm1::PresenteFatal);
}

TForm1::~TForm1() {
  Timer1.Arrete();
  if (hwnd_ != nullptr) {
    detruite_ = true;
    DestroyWindow(hwnd_);
  }
  if (Form1 == this) {
    runtime::FixePresentateurFatal(nullptr);
    Form1 = nullptr;
  }
  if (policeVoies_ != nullptr) DeleteObject(policeVoies_);
  if (policeFenetre_ != nullptr) DeleteObject(policeFenetre_);
}

void TForm1::Montre(int commande) {
  ShowWindow(hwnd_, commande);
  UpdateWindow(hwnd_);
}

void TForm1::OnCreate() {
  ppp_ = PppFenetre(hwnd_);
  CreeControles();
  choixpilote.FixeDefaut(true);
  focus_ = choixpilote.Handle();
  FixePoliceFenetre();
  MontrePage(static_cast<int>(fenetre::kPageDepart));
  Timer1.Demarre(hwnd_, kIdTimer1, fenetre::kIntervalleTimer1);
  prete_ = true;
}

// Contrôles de la description commune : identifiant, légende, état de départ, page.
void TForm1::CreeControles() {
  for (const fenetre::TControle& c : fenetre::Controles()) {
    Controle(c.id)->Cree(c.surPage ? Page(c.page).Handle() : hwnd_, c);
    if (c.sorte == fenetre::TSorte::Classeur) CreePages();
  }
  // Les étiquettes des entrées binaires montrent leur couleur d'état sur toute leur place.
  for (TEtiquette* etiquette : etiquettesEB_) etiquette->Remplit(common::TCouleur::FaceBouton);
  RangeEnProfondeur();
}

void TForm1::CreePages() {
  for (const fenetre::TPageDecrite& p : fenetre::kPages) {
    Page(p.page).Cree(hwnd_, p);
    pagecontrol1.AjouteOnglet(p.onglet);
  }
}

// Profondeur explicite (les contrôles Win32 sont opaques, ceux de Qt transparents) : le
// classeur sous ses pages, qui le couvriraient sinon ; dans une page, chaque étiquette et
// chaque panneau au-dessus des contrôles créés avant lui, comme les contrôles Qt s'empilent.
// Les éditions gardent l'ordre de création, qui est celui de la touche Tab.
void TForm1::RangeEnProfondeur() {
  constexpr UINT kSansBouger = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(pagecontrol1.Handle(), HWND_BOTTOM, 0, 0, 0, 0, kSansBouger);
  for (const fenetre::TControle& c : fenetre::Controles())
    if (c.surPage && (c.sorte == TSorte::Etiquette || c.sorte == TSorte::Panneau))
      SetWindowPos(Controle(c.id)->Handle(), HWND_TOP, 0, 0, 0, 0, kSansBouger);
}

TFille* TForm1::Controle(int id) {
  switch (id) {
    case kIdChoixpilote: return &choixpilote;
    case kIdReglages: return &reglages;
    case kIdBoutonfichiers: return &boutonfichiers;
    case kIdLabel1: return &Label1;
    case kIdSpinEdit1: return &SpinEdit1;
    case kIdPagecontrol1: return &pagecontrol1;
    case kIdLabel2: return &Label2;
    default: break;
  }
  for (const fenetre::TControle& c : fenetre::Controles())
    if (c.id == id && c.role != TRole::Aucun)
      return c.role == TRole::Nom ? ControleNom(c.genre, c.indice) : ControleValeur(c.genre, c.indice);
  return nullptr;
}

void TForm1::OnCommand(int id, UINT code) {
  if (!prete_) return;
  for (const TLien& lien : kLiens)
    if (lien.id == id && lien.code == code) return (this->*lien.gestionnaire)();
}

void TForm1::OnTimer(UINT_PTR id) {
  if (id == Timer1.Id()) Timer1Timer();
}

void TForm1::choixpiloteClick() { panneau_.choixpiloteClick(); }
void TForm1::Timer1Timer() { panneau_.Timer1Timer(); }
void TForm1::valeurEA0DblClick() { panneau_.valeurEADblClick(0); }
void TForm1::valeurEA1DblClick() { panneau_.valeurEADblClick(1); }
void TForm1::valeurEA2DblClick() { panneau_.valeurEADblClick(2); }
void TForm1::valeurEA3DblClick() { panneau_.valeurEADblClick(3); }
void TForm1::valeurEA4DblClick() { panneau_.valeurEADblClick(4); }
void TForm1::valeurEA5DblClick() { panneau_.valeurEADblClick(5); }
void TForm1::valeurEA6DblClick() { panneau_.valeurEADblClick(6); }
void TForm1::valeurEA7DblClick() { panneau_.valeurEADblClick(7); }
void TForm1::TabSAShow() { panneau_.TabSAShow(); }
void TForm1::boutonsb0Click() { panneau_.boutonsbClick(0); }
void TForm1::boutonsb1Click() { panneau_.boutonsbClick(1); }
void TForm1::boutonsB2Click() { panneau_.boutonsbClick(2); }
void TForm1::Boutonsb3Click() { panneau_.boutonsbClick(3); }
void TForm1::boutonsb4Click() { panneau_.boutonsbClick(4); }
void TForm1::boutonsb5Click() { panneau_.boutonsbClick(5); }
void TForm1::boutonsb6Click() { panneau_.boutonsbClick(6); }
void TForm1::boutonsb7Click() { panneau_.boutonsbClick(7); }
void TForm1::boutonfichiersClick() { panneau_.boutonfichiersClick(); }
void TForm1::valeurSA0Change() { panneau_.valeurSAChange(0, TexteSA(0)); }
void TForm1::valeursA1Change() { panneau_.valeurSAChange(1, TexteSA(1)); }
void TForm1::valeurSA2Change() { panneau_.valeurSAChange(2, TexteSA(2)); }
void TForm1::valeurSA3Change() { panneau_.valeurSAChange(3, TexteSA(3)); }
void TForm1::FormPaint() {}
void TForm1::SpinEdit1Change() { Timer1.FixeIntervalle(SpinEdit1.Valeur()); }
