// Cible libFuzzer : un texte quelconque devient la formule de fonctions de l'utilisateur.
// - Le programme compilé (Evalue1) et le parcours de l'arbre (Evalue1Arbre) rendent, pour
//   chaque valeur essayée, les mêmes bits, la même erreur notée, la même trace (niveau, nom,
//   code) et les mêmes variables ; en mode fatal, le même message au même niveau. Hors du
//   programme principal aussi, dans une autre routine tracée.
// - Evalue rend la même valeur et note la même première erreur qu'un parcours d'arbre écrit
//   au plus simple.
// - Un NaN traversant toutes les routines, la formule en x = NaN ne signale rien que la même
//   formule ne signale en x = 0 (seules les parties sans x le peuvent), et vaut NaN ou
//   exactement sa valeur en x = 0.
// - Toute entrée laisse la trace au programme principal et aucun noeud hors des arbres rangés.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "expression/Expression.h"
#include "runtime/Module.h"
#include "tests/expression/Evaluation.h"

namespace {

using namespace expression;

int64_t Noeuds(const TNoeud* n) {
  if (n == nullptr) return 0;
  int64_t enfants = 0;
  if (n->genre == NoeudBinaire) enfants = Noeuds(n->gauche) + Noeuds(n->droite);
  if (n->genre == NoeudFonction || n->genre == NoeudSigne) enfants = Noeuds(n->gauche);
  return 1 + enfants;
}

void Exige(bool condition) {
  if (!condition) std::abort();
}

bool MemesBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Parcours de référence : gauche, droite, puis la routine trouvée par sa position.
double Reference(const TNoeud* n, const TVariables& v) {
  switch (n->genre) {
    case NoeudBinaire: {
      const double g = Reference(n->gauche, v);
      const double d = Reference(n->droite, v);
      return RoutinesOperateurs[IndiceOperateur(n->symbole)](g, d);
    }
    case NoeudFonction:
      return RoutinesFonctions[static_cast<unsigned char>(n->symbole)](Reference(n->gauche, v));
    case NoeudVariable:
      return v[n->symbole - 'A'];
    case NoeudConstante:
      return n->valeur;
    default:
      return n->symbole == '+' ? Reference(n->gauche, v) : -Reference(n->gauche, v);
  }
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// Valeurs de toujours : signes, zéros, bornes des gardes et des domaines, non finis.
const double Valeurs[] = {0,     -0.0,   1,     -1,    3,      -2.5,   0.7,     1e-30,
                          1e20,  -1e36,  85.2,  -85.2, 4e36,   3e18,   1e-37,   2e-37,
                          1e37,  DBL_MIN, 5e-324, DBL_MAX, 2,  0.5,    Inf,     -Inf,
                          std::numeric_limits<double>::quiet_NaN()};

// Valeurs tirées du texte : motifs binaires quelconques et grandeurs de 1e-40 à 1e40.
std::vector<double> ValeursTirees(std::string_view texte) {
  uint64_t h = 1469598103934665603u;
  for (char c : texte) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
  std::vector<double> v;
  for (int i = 0; i < 6; ++i) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 29;
    double x;
    std::memcpy(&x, &h, sizeof x);
    if (i % 2 == 1) x = std::ldexp(1.0 + (h & 0xfffff) * 0x1p-20, static_cast<int>(h >> 58) * 4 - 128);
    if (i == 4) x = static_cast<double>(static_cast<int64_t>(h % 2001) - 1000) / 8;
    v.push_back(h >> 63 ? -x : x);
  }
  return v;
}

void CompareProgrammeEtArbre(TDefFonction& f, double x) {
  TVariables depart{};
  for (int i = 0; i < 26; ++i) depart[i] = i * 0.25 - 2;
  for (bool imbrique : {false, true})
    for (bool fatal : {false, true}) {
      const essais::TEtat a = essais::Evalue(f, x, false, fatal, imbrique, depart);
      Exige(essais::MemeEtat(a, essais::Evalue(f, x, true, fatal, imbrique, depart)));
      // Sans erreur notée hors mode fatal, le mode fatal ne change rien.
      if (!fatal && a.erreur == 0) break;
    }
  Exige(runtime::NiveauModule == runtime::NiveauPrincipal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static const bool pret = [] {
    runtime::FixeModeFatal(false);
    return true;
  }();
  (void)pret;
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  ValeursVariables = {};
  {
    TDefFonction f, g;
    Definis_Fonction("x", texte, f);
    Definis_Fonction("tx", texte, g);
    Exige(runtime::PrendErreur() == 0);
    Exige(f.arbre != nullptr && f.parametres == "X" && g.parametres == "TX");
    Exige(f.programme.Pret() && g.programme.Pret());
    Exige(NoeudsVivants() == Noeuds(f.arbre) + Noeuds(g.arbre));
    std::vector<double> valeurs(std::begin(Valeurs), std::end(Valeurs));
    for (double x : ValeursTirees(texte)) valeurs.push_back(x);
    for (double x : valeurs) {
      CompareProgrammeEtArbre(f, x);
      CompareProgrammeEtArbre(g, x);
      ValeursVariables = {};
      const double y = Evalue1(f, x);
      const int32_t code = runtime::PrendErreur();
      Exige(code == 0 || code == 52);
      // Appelées du programme principal, les routines notent leur propre code : la première
      // routine en faute doit être la même.
      const double e = Evalue(f.arbre, ValeursVariables);
      const int32_t codeEvalue = runtime::PrendErreur();
      Exige(MemesBits(e, y) && (code == 0) == (codeEvalue == 0));
      Exige(MemesBits(Reference(f.arbre, ValeursVariables), e));
      Exige(runtime::PrendErreur() == codeEvalue);
      Exige(runtime::NiveauModule == runtime::NiveauPrincipal);
    }
    const double enZero = Evalue1(f, 0);
    const int32_t codeZero = runtime::PrendErreur();
    const double enNaN = Evalue1(f, std::numeric_limits<double>::quiet_NaN());
    const int32_t codeNaN = runtime::PrendErreur();
    Exige(codeNaN == 0 || codeZero != 0);
    Exige(std::isnan(enNaN) || MemesBits(enNaN, enZero));
    Definis_Fonction("x", texte, f);  // redéfinition : l'ancien arbre est rendu
    Exige(NoeudsVivants() == Noeuds(f.arbre) + Noeuds(g.arbre));
  }
  Exige(NoeudsVivants() == 0);
  Exige(runtime::NiveauModule == runtime::NiveauPrincipal && runtime::PrendErreur() == 0);
  return 0;
}
