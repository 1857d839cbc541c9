// Vocabulaire du moteur : une table constante, une ligne par fonction, constante et opérateur,
// avec sa routine et son étape dans le programme compilé. Tout est fixé à la compilation : rien
// à remplir au démarrage, et le moteur sert dès l'initialisation statique.
// Ajouter une fonction, c'est ajouter sa ligne (FonctionRoutine si le programme l'appelle par
// sa routine) ; son indice est son rang dans la table, à partir de 1.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "expression/Etapes.h"
#include "runtime/Reels.h"

namespace expression {

using TRoutine1 = double (*)(double);
using TRoutine2 = double (*)(double, double);

// Fonctions calculées ici (Tables.cpp) : elles ne signalent rien, et donnent NaN pour NaN.
namespace routines {
double Abs(double x);
double Cos(double x);
double Frac(double x);
double Int(double x);
double Sin(double x);
double Identite(double x);
double Zero(double x);
double Arg(double x);
}  // namespace routines

struct TLigneFonction {
  std::string_view nom;
  TRoutine1 routine;
  programme::TCode etape;  // une étape de fonction (EstFonction)
};

struct TLigneConstante {
  std::string_view nom;
  double valeur;
};

struct TLigneOperateur {
  char symbole;
  TRoutine2 routine;
  programme::TCode etape;  // premier des cinq codes de son opération (EstOperation)
};

// Le réel 64 bits le plus proche de pi.
inline constexpr double ReelPi = std::bit_cast<double>(UINT64_C(0x400921FB54442D18));
// Celui de e, tel que le rend runtime::ValeurE (vérifié par les essais).
inline constexpr double ReelE = std::bit_cast<double>(UINT64_C(0x4005BF0A8B145769));

// ---- La table.

inline constexpr TLigneFonction TableFonctions[] = {
    {"ABS", routines::Abs, programme::FonctionAbs},
    {"ACH", runtime::ACh, programme::FonctionRoutine},
    {"ACOS", runtime::ACos, programme::FonctionRoutine},
    {"ASH", runtime::ASh, programme::FonctionRoutine},
    {"ASIN", runtime::ASin, programme::FonctionRoutine},
    {"ATAN", runtime::ATan, programme::FonctionRoutine},
    {"ATH", runtime::ATh, programme::FonctionRoutine},
    {"CH", runtime::Ch, programme::FonctionRoutine},
    {"COS", routines::Cos, programme::FonctionCos},
    {"EXP", runtime::Exp, programme::FonctionExp},
    {"FRAC", routines::Frac, programme::FonctionFrac},
    {"INT", routines::Int, programme::FonctionInt},
    {"LOG", runtime::LOG, programme::FonctionRoutine},
    {"LN", runtime::Ln, programme::FonctionLn},
    {"SH", runtime::Sh, programme::FonctionRoutine},
    {"SIN", routines::Sin, programme::FonctionSin},
    {"SQR", runtime::Sqr, programme::FonctionCarre},
    {"SQRT", runtime::Sqrt, programme::FonctionRacine},
    {"TG", runtime::Tg, programme::FonctionRoutine},
    {"TH", runtime::Th, programme::FonctionRoutine},
    {"CONJ", routines::Identite, programme::FonctionIdentite},
    {"RE", routines::Identite, programme::FonctionIdentite},
    {"IM", routines::Zero, programme::FonctionRoutine},
    {"ARG", routines::Arg, programme::FonctionRoutine},
};

inline constexpr TLigneConstante TableConstantes[] = {
    {"E", ReelE},
    {"PI", ReelPi},
};

// Dans l'ordre de leurs indices ; la grammaire (Analyse.cpp) fixe leurs priorités.
inline constexpr TLigneOperateur TableOperateurs[] = {
    {'+', runtime::AddReal, programme::SommePile},
    {'-', runtime::SubReal, programme::DifferencePile},
    {'*', runtime::MultReal, programme::ProduitPile},
    {'/', runtime::DivReal, programme::QuotientPile},
    {'^', runtime::PuissReal, programme::PuissancePile},
    {'%', runtime::ModReal, programme::ModuloPile},
    {'>', runtime::MaxReal, programme::MaximumPile},
    {'<', runtime::MinReal, programme::MinimumPile},
};

constexpr int NombreFonctions = static_cast<int>(std::size(TableFonctions));
constexpr int NombreConstantes = static_cast<int>(std::size(TableConstantes));
constexpr int NombreOperateurs = static_cast<int>(std::size(TableOperateurs));

// ---- Vues de la table, indicées à partir de 1 (l'entrée 0, inutilisée, vaut zéro ou vide).

template <const auto& Table, auto Champ>
class TColonne {
 public:
  using value_type = std::remove_cvref_t<decltype(Table[0].*Champ)>;
  static constexpr size_t size() { return std::size(Table) + 1; }
  constexpr value_type operator[](size_t i) const {
    return i == 0 ? value_type{} : Table[i - 1].*Champ;
  }
};

inline constexpr TColonne<TableFonctions, &TLigneFonction::nom> NomsFonctions{};
inline constexpr TColonne<TableFonctions, &TLigneFonction::routine> RoutinesFonctions{};
inline constexpr TColonne<TableConstantes, &TLigneConstante::nom> NomsConstantes{};
inline constexpr TColonne<TableConstantes, &TLigneConstante::valeur> ValeursConstantes{};
inline constexpr TColonne<TableOperateurs, &TLigneOperateur::routine> RoutinesOperateurs{};

namespace tables {

inline constexpr auto Symboles = [] {
  std::array<char, NombreOperateurs> s{};
  for (int i = 0; i < NombreOperateurs; ++i) s[i] = TableOperateurs[i].symbole;
  return s;
}();

// Un nom de 1 à 7 caractères tient dans un entier, longueur comprise : une comparaison suffit.
inline constexpr size_t LongueurCle = 7;
constexpr uint64_t Cle(std::string_view nom) {
  uint64_t cle = nom.size();
  for (char c : nom) cle = cle << 8 | static_cast<unsigned char>(c);
  return cle;
}

inline constexpr auto ClesFonctions = [] {
  std::array<uint64_t, NombreFonctions> c{};
  for (int i = 0; i < NombreFonctions; ++i) c[i] = Cle(TableFonctions[i].nom);
  return c;
}();

// Indice (1 à 8) et routine de chaque caractère, 0 et nullptr hors des opérateurs.
inline constexpr auto IndicesDeSymbole = [] {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < NombreOperateurs; ++i)
    t[static_cast<unsigned char>(TableOperateurs[i].symbole)] = static_cast<uint8_t>(i + 1);
  return t;
}();
inline constexpr auto RoutinesDeSymbole = [] {
  std::array<TRoutine2, 256> t{};
  for (const TLigneOperateur& o : TableOperateurs)
    t[static_cast<unsigned char>(o.symbole)] = o.routine;
  return t;
}();

}  // namespace tables

// Chaîne des opérateurs : la position (depuis 1) d'un caractère est son indice.
inline constexpr std::string_view Operateurs(tables::Symboles.data(), tables::Symboles.size());

// ---- Recherche par le nom.

// Indice 1 à 8 du caractère dans Operateurs, 0 s'il n'y est pas.
constexpr int IndiceOperateur(char c) {
  return tables::IndicesDeSymbole[static_cast<unsigned char>(c)];
}
// Routine de l'opérateur noté c, nullptr si c n'est pas dans Operateurs.
constexpr TRoutine2 RoutineOperateur(char c) {
  return tables::RoutinesDeSymbole[static_cast<unsigned char>(c)];
}

// Indice 1 à 24 (ou 1 à 2) du nom dans sa table, 0 s'il n'y est pas.
constexpr int IndiceFonction(std::string_view nom) {
  if (nom.size() > tables::LongueurCle) return 0;
  const uint64_t cle = tables::Cle(nom);
  for (int i = 0; i < NombreFonctions; ++i)
    if (tables::ClesFonctions[i] == cle) return i + 1;
  return 0;
}
constexpr int IndiceConstante(std::string_view nom) {
  for (int i = 0; i < NombreConstantes; ++i)
    if (TableConstantes[i].nom == nom) return i + 1;
  return 0;
}

// ---- Cohérence de la table, vérifiée à la compilation.

namespace tables {

// Un nom : des lettres majuscules, sans MOD, MIN ni MAX, que Normalise réécrit.
constexpr bool NomValide(std::string_view nom) {
  if (nom.empty() || nom.size() > LongueurCle) return false;
  for (char c : nom)
    if (c < 'A' || c > 'Z') return false;
  for (std::string_view mot : {"MOD", "MIN", "MAX"})
    if (nom.find(mot) != std::string_view::npos) return false;
  return true;
}

constexpr bool TableCoherente() {
  for (int i = 0; i < NombreFonctions; ++i) {
    const TLigneFonction& f = TableFonctions[i];
    if (!NomValide(f.nom) || f.routine == nullptr || !programme::EstFonction(f.etape)) return false;
    // Chaque nom retrouve sa propre ligne : pas de doublon, ni de constante du même nom.
    if (IndiceFonction(f.nom) != i + 1 || IndiceConstante(f.nom) != 0) return false;
  }
  for (int i = 0; i < NombreConstantes; ++i)
    if (!NomValide(TableConstantes[i].nom) || IndiceConstante(TableConstantes[i].nom) != i + 1)
      return false;
  for (int i = 0; i < NombreOperateurs; ++i) {
    const TLigneOperateur& o = TableOperateurs[i];
    if (o.routine == nullptr || !programme::EstOperation(o.etape)) return false;
    if (IndiceOperateur(o.symbole) != i + 1 || RoutineOperateur(o.symbole) != o.routine)
      return false;
    // Une opération du programme par opérateur.
    for (int j = 0; j < i; ++j)
      if (TableOperateurs[j].etape == o.etape) return false;
  }
  return true;
}

}  // namespace tables

static_assert(tables::TableCoherente(), "table du vocabulaire incohérente");
// L'indice d'une fonction tient dans le symbole d'un noeud (char) et dans une étape.
static_assert(NombreFonctions < 128);

}  // namespace expression
