// Gestionnaires d'événements des deux fenêtres, écrits une fois. F est la fenêtre (TForm1) :
// elle hérite de TGestionnaires<F>, qui passe chaque événement au panneau (F::Panneau()), et
// relie les événements de ses contrôles d'après kGestionnaires, par identifiant.
#pragma once

#include "fenetre/Description.h"

namespace fenetre {

template <class F>
class TGestionnaires {
 public:
  void choixpiloteClick() { LePanneau().choixpiloteClick(); }
  void Timer1Timer() { LePanneau().Timer1Timer(); }
  void valeurEA0DblClick() { LePanneau().valeurEADblClick(0); }
  void valeurEA1DblClick() { LePanneau().valeurEADblClick(1); }
  void valeurEA2DblClick() { LePanneau().valeurEADblClick(2); }
  void valeurEA3DblClick() { LePanneau().valeurEADblClick(3); }
  void valeurEA4DblClick() { LePanneau().valeurEADblClick(4); }
  void valeurEA5DblClick() { LePanneau().valeurEADblClick(5); }
  void valeurEA6DblClick() { LePanneau().valeurEADblClick(6); }
  void valeurEA7DblClick() { LePanneau().valeurEADblClick(7); }
  void TabSAShow() { LePanneau().TabSAShow(); }
  void boutonsb0Click() { LePanneau().boutonsbClick(0); }
  void boutonsb1Click() { LePanneau().boutonsbClick(1); }
  void boutonsB2Click() { LePanneau().boutonsbClick(2); }
  void Boutonsb3Click() { LePanneau().boutonsbClick(3); }
  void boutonsb4Click() { LePanneau().boutonsbClick(4); }
  void boutonsb5Click() { LePanneau().boutonsbClick(5); }
  void boutonsb6Click() { LePanneau().boutonsbClick(6); }
  void boutonsb7Click() { LePanneau().boutonsbClick(7); }
  void boutonfichiersClick() { LePanneau().boutonfichiersClick(); }
  // Le texte de l'édition, lu au moment de l'événement.
  void valeurSA0Change() { SAChange(0); }
  void valeursA1Change() { SAChange(1); }
  void valeurSA2Change() { SAChange(2); }
  void valeurSA3Change() { SAChange(3); }

 private:
  decltype(auto) LePanneau() { return static_cast<F*>(this)->Panneau(); }
  void SAChange(int k) { LePanneau().valeurSAChange(k, static_cast<F*>(this)->TexteSA(k)); }
};

// Gestionnaire relié à l'événement (TControle::evenement) du contrôle de cet identifiant.
template <class F>
struct TLien {
  int id;
  void (F::*gestionnaire)();
};

template <class F>
inline constexpr TLien<F> kGestionnaires[] = {
    {kIdChoixpilote, &F::choixpiloteClick},
    {kIdBoutonfichiers, &F::boutonfichiersClick},

    {kIdValeurEA + 0, &F::valeurEA0DblClick},
    {kIdValeurEA + 1, &F::valeurEA1DblClick},
    {kIdValeurEA + 2, &F::valeurEA2DblClick},
    {kIdValeurEA + 3, &F::valeurEA3DblClick},
    {kIdValeurEA + 4, &F::valeurEA4DblClick},
    {kIdValeurEA + 5, &F::valeurEA5DblClick},
    {kIdValeurEA + 6, &F::valeurEA6DblClick},
    {kIdValeurEA + 7, &F::valeurEA7DblClick},

    {kIdValeurSA + 0, &F::valeurSA0Change},
    {kIdValeurSA + 1, &F::valeursA1Change},
    {kIdValeurSA + 2, &F::valeurSA2Change},
    {kIdValeurSA + 3, &F::valeurSA3Change},

    {kIdPanneauSB + 0, &F::boutonsb0Click},
    {kIdPanneauSB + 1, &F::boutonsb1Click},
    {kIdPanneauSB + 2, &F::boutonsB2Click},
    {kIdPanneauSB + 3, &F::Boutonsb3Click},
    {kIdPanneauSB + 4, &F::boutonsb4Click},
    {kIdPanneauSB + 5, &F::boutonsb5Click},
    {kIdPanneauSB + 6, &F::boutonsb6Click},
    {kIdPanneauSB + 7, &F::boutonsb7Click},
};

// Pages qui ont un gestionnaire d'affichage : appelé quand la page est montrée par le
// changement d'onglet ou par l'affichage de la fenêtre, pas au retour d'une fenêtre réduite.
template <class F>
struct TLienPage {
  TPage page;
  void (F::*gestionnaire)();
};

template <class F>
inline constexpr TLienPage<F> kGestionnairesPages[] = {
    {TPage::TabSA, &F::TabSAShow},
    {TPage::Aide, &F::AideShow},
};

}  // namespace fenetre
