// Outils des tests du moteur : arbre écrit en texte, décompte des noeuds, état de la trace.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "expression/Expression.h"
#include "runtime/Module.h"

namespace essais {

// « (A+B) » binaire, « SIN(X) » fonction, « X » variable, « 1.5 » constante, « (-X) » signe.
inline std::string Ecrit(const expression::TNoeud* n) {
  using namespace expression;
  switch (n->genre) {
    case NoeudBinaire:
      return "(" + Ecrit(n->gauche) + n->symbole + Ecrit(n->droite) + ")";
    case NoeudFonction:
      return std::string(NomsFonctions[static_cast<unsigned char>(n->symbole)]) + "(" +
             Ecrit(n->gauche) + ")";
    case NoeudVariable:
      return std::string(1, n->symbole);
    case NoeudConstante: {
      char tampon[32];
      auto r = std::to_chars(tampon, tampon + sizeof tampon, n->valeur);
      return std::string(tampon, r.ptr);
    }
    case NoeudSigne:
      return std::string("(") + n->symbole + Ecrit(n->gauche) + ")";
  }
  return "?";
}

inline int64_t CompteNoeuds(const expression::TNoeud* n) {
  using namespace expression;
  if (n == nullptr) return 0;
  int64_t enfants = 0;
  if (n->genre == NoeudBinaire) enfants = CompteNoeuds(n->gauche) + CompteNoeuds(n->droite);
  if (n->genre == NoeudFonction || n->genre == NoeudSigne) enfants = CompteNoeuds(n->gauche);
  return 1 + enfants;
}

// Rien en attente, mode fatal rétabli après chaque test.
class MoteurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::PrendErreur();
    vivants_ = expression::NoeudsVivants();
  }
  void TearDown() override {
    runtime::FixeModeFatal(true);
    EXPECT_EQ(runtime::NiveauModule, runtime::NiveauPrincipal) << "trace déséquilibrée";
  }
  // Noeuds créés depuis le début du test et encore vivants.
  int64_t NouveauxNoeuds() const { return expression::NoeudsVivants() - vivants_; }

  int64_t vivants_ = 0;
};

}  // namespace essais
