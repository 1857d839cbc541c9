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

using fenetre::TEvenement, fenetre::TSorte;

// Notification Win32 de chaque événement décrit.
UINT Notification(TEvenement evenement) {
  switch (evenement) {
    case TEvenement::Clic: return BN_CLICKED;
    case TEvenement::DoubleClic: return STN_DBLCLK;
    case TEvenement::Change: return EN_CHANGE;
    case TEvenement::Aucun: break;
  }
  return 0;
}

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

TForm1::TForm1()
    : programme_(*this, [this](const std::string& message) {
        pannes_.push_back(message);
        PostMessageW(hwnd_, kWmPanne, 0, 0);
      }) {
  Form1 = this;
  using namespace fenetre;
  Range({&choixpilote}, kIdChoixpilote);
  Range({&reglages}, kIdReglages);
  Range({&boutonfichiers}, kIdBoutonfichiers);
  Range({&Label1}, kIdLabel1);
  Range({&SpinEdit1}, kIdSpinEdit1);
  Range({&pagecontrol1}, kIdPagecontrol1);
  Range({&Label2}, kIdLabel2);
  Range({&valeurEA0, &valeurEA1, &valeurEA2, &valeurEA3, &valeurEA4, &valeurEA5, &valeurEA6,
         &valeurEA7},
        kIdValeurEA);
  Range({&labelEA0, &Labelea1, &Labelea2, &Labelea3, &Labelea4, &Labelea5, &Labelea6, &Labelea7},
        kIdNomEA);
  Range({&labelsa0, &labelsa1, &labelsa2, &Labelsa3}, kIdNomSA);
  Range({&valeurSA0, &valeursA1, &valeurSA2, &valeurSA3}, kIdValeurSA);
  Range({&Labeleb0, &labeleb1, &labeleb2, &labeleb3, &labeleb4, &labeleb5, &labeleb6, &labeleb7},
        kIdEtiquetteEB);
  Range({&boutonsb0, &boutonsb1, &boutonsb2, &boutonsb3, &boutonsb4, &boutonsb5, &boutonsb6,
         &boutonsb7},
        kIdPanneauSB);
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
  for (int i = 0; i < common::NbPlaces(common::TGenre::EB); ++i)
    static_cast<TEtiquette*>(ControleValeur(common::TGenre::EB, i))
        ->Remplit(common::TCouleur::FaceBouton);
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

void TForm1::Range(std::initializer_list<TFille*> membres, int premier) {
  int id = premier;
  for (TFille* membre : membres) controles_[fenetre::Rang(id++)] = membre;
}

TFille* TForm1::Controle(int id) {
  const int rang = fenetre::Rang(id);
  return rang >= 0 ? controles_[rang] : nullptr;
}

// Chaque événement décrit, sur la notification de sa sorte de contrôle.
void TForm1::OnCommand(int id, UINT code) {
  if (!prete_) return;
  const fenetre::TControle* c = fenetre::Controle(id);
  if (c == nullptr || c->evenement == TEvenement::Aucun || code != Notification(c->evenement))
    return;
  for (const fenetre::TLien<TForm1>& lien : fenetre::kGestionnaires<TForm1>)
    if (lien.id == id) return (this->*lien.gestionnaire)();
}

void TForm1::OnTimer(UINT_PTR id) {
  if (id == Timer1.Id()) Timer1Timer();
}

void TForm1::FormPaint() {}
void TForm1::SpinEdit1Change() { Timer1.FixeIntervalle(SpinEdit1.Valeur()); }
