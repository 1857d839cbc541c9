// La fenêtre principale, en Win32 : les contrôles de la description commune, créés, placés et
// reliés à leurs gestionnaires (fenetre/Gestionnaires.h), qui passent la main à TPanneau.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fenetre/Description.h"
#include "fenetre/Gestionnaires.h"
#include "monitor/Fenetre.h"
#include "programme/Programme.h"
#include "win32/TBouton.h"
#include "win32/TClasseur.h"
#include "win32/TEdition.h"
#include "win32/TEtiquette.h"
#include "win32/TMinuterie.h"
#include "win32/TPage.h"
#include "win32/TPanneauBouton.h"
#include "win32/TSpinEdit.h"

class TForm1 : public fenetre::TGestionnaires<TForm1>, public monitor::IFenetre {
 public:
  // Crée la fenêtre, cachée, à sa place de départ ; Timer1 tourne déjà.
  TForm1();
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return hwnd_; }
  void Montre(int commande = SW_SHOWNORMAL);
  // Points par pouce de l'écran de la fenêtre.
  int Ppp() const { return ppp_; }

  // Colonne de commandes.
  TBouton choixpilote;
  TBouton reglages;
  TPanneauBouton boutonfichiers;
  TEtiquette Label1;
  TSpinEdit SpinEdit1;

  // Pages.
  TClasseur pagecontrol1;
  TPage tabEA, TabSA, tabEB, tabSB, Aide;

  // tabEA : valeurs et noms des entrées analogiques.
  TEtiquette valeurEA0, valeurEA1, valeurEA2, valeurEA3;
  TEtiquette valeurEA4, valeurEA5, valeurEA6, valeurEA7;
  TEtiquette labelEA0, Labelea1, Labelea2, Labelea3;
  TEtiquette Labelea4, Labelea5, Labelea6, Labelea7;
  // TabSA : noms et éditions des sorties analogiques.
  TEtiquette labelsa0, labelsa1, labelsa2, Labelsa3;
  TEdition valeurSA0, valeursA1, valeurSA2, valeurSA3;
  // tabEB : entrées binaires.
  TEtiquette Labeleb0, labeleb1, labeleb2, labeleb3;
  TEtiquette labeleb4, labeleb5, labeleb6, labeleb7;
  // tabSB : panneaux des sorties binaires.
  TPanneauBouton boutonsb0, boutonsb1, boutonsb2, boutonsb3;
  TPanneauBouton boutonsb4, boutonsb5, boutonsb6, boutonsb7;
  // Aide.
  TEtiquette Label2;

  TMinuterie Timer1;

  // Gestionnaires d'événements : ceux des contrôles et de TabSA viennent de
  // fenetre::TGestionnaires (choixpiloteClick, valeurEA0DblClick…) ; ceux-ci sont à la fenêtre.
  void FormResize();
  void AideShow();
  void FormPaint();
  // Intervalle de Timer1 := valeur de SpinEdit1 ; relié à aucun événement.
  void SpinEdit1Change();

  // Le programme que la fenêtre montre ; ses pannes s'y montrent hors du tic.
  programme::TProgramme& Programme() { return programme_; }
  monitor::TPanneau& Panneau() { return programme_.Panneau(); }
  // Menu du clic droit : la page des courbes, ou celle des marches enregistrées, dans le
  // navigateur.
  void CourbesClick();
  void EnregistrementsClick();
  // Ouverture d'une adresse : le navigateur par défaut (ShellExecuteW) ; les essais la remplacent.
  std::function<void(const std::string&)> ouvreNavigateur;

  // Frontière avec la logique.
  void FixeTitre(const std::string& titre) override;
  void ActiveReglages(bool actif) override;
  void ActiveBoutonFichiers(bool actif) override;
  void MontreBoutonFichiers(const std::string& legende, common::TCouleur couleur) override;
  void ActiveVoie(common::TGenre genre, int i, bool actif) override;
  bool VoieActive(common::TGenre genre, int i) const;
  void NommeVoie(common::TGenre genre, int i, const std::string& nom) override;
  void AfficheValeurEA(int i, const std::string& texte) override;
  std::string TexteSA(int i) const;
  void FixeTexteSA(int i, const std::string& texte) override;
  void ColoreVoie(common::TGenre genre, int i, common::TCouleur couleur) override;
  std::optional<std::string> DialogueOuvrir(const std::string& nomPropose) override;
  void Confirme(const std::string& texte) override;
  std::string DemandeTexte(const std::string& titre, const std::string& invite,
                           const std::string& propose) override;
  void MontreErreur(const std::string& texte) override;

  // Boîte de l'arrêt fatal : information, titre « Information », un seul bouton « &Oui ».
  static void PresenteFatal(const std::string& message);

  // Ctrl+Tab, Ctrl+Maj+Tab, Ctrl+Page suivante ou précédente quand le focus est dans le
  // classeur : page suivante ou précédente. Vrai si le message est pris.
  bool ToucheClasseur(const MSG& message);

  // Contrôle de la description commune, par son identifiant ; nul s'il n'existe pas.
  TFille* Controle(int id);
  // Page de la description commune.
  TPage& Page(fenetre::TPage page) { return *pages_[static_cast<int>(page)]; }

 private:
  // Procédure de la fenêtre : chaque message passe à son gestionnaire On….
  static LRESULT CALLBACK Procedure(HWND fenetre, UINT message, WPARAM w, LPARAM l);
  LRESULT Traite(UINT message, WPARAM w, LPARAM l);
  void OnCreate();
  void OnSize(UINT etat);
  void OnCommand(int id, UINT code);
  LRESULT OnNotify(const NMHDR& notification);
  void OnTimer(UINT_PTR id);
  LRESULT OnCtlColorStatic(HDC dc, HWND controle, WPARAM w, LPARAM l);
  void OnDpiChanged(int ppp, const RECT& suggere);
  void OnActivate(UINT etat, bool reduite);
  void OnShowWindow(bool montree, UINT cause);
  void OnGetMinMaxInfo(MINMAXINFO& limites);
  void OnPaint();
  void OnContextMenu(int x, int y);
  void OnDestroy();
  void OuvreCourbes(std::string_view ancre);
  void OnPanne();

  void CreeControles();
  void CreePages();
  void RangeEnProfondeur();
  void MontrePage(int index);
  void PageMontree(fenetre::TPage page);
  void FixePoliceFenetre();
  HFONT PoliceVoies(int points);
  // Les membres nommés, rangés sous les identifiants consécutifs depuis premier.
  void Range(std::initializer_list<TFille*> membres, int premier);

  // Contrôle de valeur (témoin de la voie) et contrôle du nom d'une voie ; nul hors des places.
  TFille* ControleValeur(common::TGenre genre, int i) const;
  TFille* ControleNom(common::TGenre genre, int i) const;

  // Les contrôles, rangés comme la description.
  std::array<TFille*, fenetre::kNbControles> controles_{};
  std::array<TPage*, fenetre::kNbPages> pages_{&tabEA, &TabSA, &tabEB, &tabSB, &Aide};

  // Messages des pannes du programme, montrés hors du tic.
  static constexpr UINT kWmPanne = WM_APP + 1;
  std::deque<std::string> pannes_;

  HWND hwnd_ = nullptr;
  int ppp_ = USER_DEFAULT_SCREEN_DPI;
  HFONT policeFenetre_ = nullptr;
  HFONT policeVoies_ = nullptr;
  int pointsVoies_ = 0, pppVoies_ = 0;
  HWND focus_ = nullptr;     // contrôle qui reprend le focus quand la fenêtre revient
  bool prete_ = false;       // contrôles créés : leurs notifications comptent
  bool detruite_ = false;    // détruite par son propriétaire, pas fermée par l'utilisateur
  programme::TProgramme programme_;
};

// L'unique fenêtre du programme.
extern TForm1* Form1;
