// Base des essais de la vraie fenêtre : Form1 créée, montrée et au premier plan avant chaque
// cas, détruite après ; ses contrôles se trouvent par leur nom dans la description commune.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string_view>

#include "Outils.h"
#include "Saisie.h"
#include "win32/Ulumo1.h"

class EssaiFenetre : public ::testing::Test {
 protected:
  void SetUp() override {
    fenetre = std::make_unique<TForm1>();
    fenetre->Montre();
    ASSERT_TRUE(Attend([this] { return IsWindowVisible(fenetre->Handle()) != FALSE; }));
    ASSERT_TRUE(PremierPlan(fenetre->Handle()));
  }
  void TearDown() override {
    fenetre.reset();
    Pompe();
  }

  HWND Handle() const { return fenetre->Handle(); }
  HWND Controle(std::string_view nom) const {
    const HWND controle = ParNom(fenetre->Handle(), nom);
    EXPECT_NE(controle, nullptr) << "contrôle absent : " << nom;
    return controle;
  }

  // Clic réel sur l'onglet n ; faux si la page n'est pas devenue la page active.
  bool MontreOnglet(int n) {
    const HWND classeur = fenetre->pagecontrol1.Handle();
    RECT r{};
    SendMessageW(classeur, TCM_GETITEMRECT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&r));
    const POINT p = Ecran(classeur, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    Appuie(p);
    Relache(p);
    return Attend([this, n] {
      return fenetre->pagecontrol1.Courant() == n &&
             IsWindowVisible(fenetre->Page(fenetre::kPages[n].page).Handle());
    });
  }

  std::unique_ptr<TForm1> fenetre;
};
