// Base des essais de la vraie fenêtre : Form1 créée, montrée et au premier plan avant chaque
// cas, détruite après ; ses contrôles se trouvent par leur nom dans la description commune.
#pragma once

#include <gtest/gtest.h>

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

  std::unique_ptr<TForm1> fenetre;
};
