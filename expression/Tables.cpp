#include "expression/Tables.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "runtime/Reels.h"

namespace expression {

std::array<std::string_view, NombreFonctions + 1> NomsFonctions{};
std::array<TRoutine1, NombreFonctions + 1> RoutinesFonctions{};
std::array<std::string_view, NombreConstantes + 1> NomsConstantes{};
std::array<double, NombreConstantes + 1> ValeursConstantes{};
std::array<TRoutine2, NombreOperateurs + 1> RoutinesOperateurs{};
std::array<TRoutine2, 256> RoutineDeSymbole{};

namespace {

// Le réel 64 bits le plus proche de pi.
const double Pi = std::bit_cast<double>(UINT64_C(0x400921FB54442D18));

// Fonctions calculées ici : elles ne signalent rien, et donnent NaN pour NaN.
double Abs(double x) { return std::fabs(x); }
double Cos(double x) { return std::cos(x); }
double Frac(double x) { return x - std::trunc(x); }
double Int(double x) { return std::trunc(x); }
double Sin(double x) { return std::sin(x); }
double Identite(double x) { return x; }
double Zero(double x) { return std::isnan(x) ? x : 0; }
double Arg(double x) { return x < 0 ? Pi : std::isnan(x) ? x : 0; }

struct TFonction {
  std::string_view nom;
  TRoutine1 routine;
};

// Une ligne par fonction, dans l'ordre des indices 1 à 24.
constexpr TFonction Fonctions[NombreFonctions] = {
    {"ABS", Abs},           {"ACH", runtime::ACh},   {"ACOS", runtime::ACos},
    {"ASH", runtime::ASh},  {"ASIN", runtime::ASin}, {"ATAN", runtime::ATan},
    {"ATH", runtime::ATh},  {"CH", runtime::Ch},     {"COS", Cos},
    {"EXP", runtime::Exp},  {"FRAC", Frac},          {"INT", Int},
    {"LOG", runtime::LOG},  {"LN", runtime::Ln},     {"SH", runtime::Sh},
    {"SIN", Sin},           {"SQR", runtime::Sqr},   {"SQRT", runtime::Sqrt},
    {"TG", runtime::Tg},    {"TH", runtime::Th},     {"CONJ", Identite},
    {"RE", Identite},       {"IM", Zero},            {"ARG", Arg},
};

// Dans l'ordre de Operateurs.
constexpr TRoutine2 Routines2[NombreOperateurs] = {
    runtime::AddReal, runtime::SubReal, runtime::MultReal, runtime::DivReal,
    runtime::PuissReal, runtime::ModReal, runtime::MaxReal, runtime::MinReal,
};

// Un nom de 1 à 4 caractères tient dans un entier, longueur comprise : une comparaison suffit.
uint64_t Cle(std::string_view nom) {
  uint64_t cle = nom.size();
  for (char c : nom) cle = cle << 8 | static_cast<unsigned char>(c);
  return cle;
}

std::array<uint64_t, NombreFonctions + 1> ClesFonctions{};

bool initialise = false;

}  // namespace

void InitialiseExpression() {
  if (initialise) return;
  for (int i = 1; i <= NombreFonctions; ++i) {
    NomsFonctions[i] = Fonctions[i - 1].nom;
    RoutinesFonctions[i] = Fonctions[i - 1].routine;
  }
  for (int i = 1; i <= NombreFonctions; ++i) ClesFonctions[i] = Cle(NomsFonctions[i]);
  NomsConstantes[1] = "E";
  ValeursConstantes[1] = runtime::ValeurE();
  NomsConstantes[2] = "PI";
  ValeursConstantes[2] = Pi;
  for (int i = 1; i <= NombreOperateurs; ++i) {
    RoutinesOperateurs[i] = Routines2[i - 1];
    RoutineDeSymbole[static_cast<unsigned char>(Operateurs[i - 1])] = RoutinesOperateurs[i];
  }
  initialise = true;
}

int IndiceOperateur(char c) {
  auto p = Operateurs.find(c);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int IndiceFonction(std::string_view nom) {
  if (nom.size() > 4) return 0;
  const uint64_t cle = Cle(nom);
  for (int i = 1; i <= NombreFonctions; ++i)
    if (ClesFonctions[i] == cle) return i;
  return 0;
}

int IndiceConstante(std::string_view nom) {
  for (int i = 1; i <= NombreConstantes; ++i)
    if (NomsConstantes[i] == nom) return i;
  return 0;
}

}  // namespace expression
