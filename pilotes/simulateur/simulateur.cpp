// Simulateur Lumo : une interface de mesure simulée, chargée comme tout autre pilote.
//   EA : un sinus, une rampe, un niveau bruité, une température chauffée par le relais
//        « Chauffage », et la relecture de la consigne 0 ;
//   SA : deux consignes qui gardent la valeur reçue ;
//   EB : les retours des relais 0 et 1, une horloge, deux seuils ;
//   SB : quatre relais qui gardent l'état reçu, tel quel.
// Textes en UTF-8, le jeu 8 bits du système sous Linux.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "driver/lumo_pilote.h"

namespace {

// Secondes écoulées depuis le premier appel.
double Temps() {
  using Horloge = std::chrono::steady_clock;
  static const Horloge::time_point debut = Horloge::now();
  return std::chrono::duration<double>(Horloge::now() - debut).count();
}

// Bruit uniforme dans [-1, 1] (générateur congruentiel : répétable d'un lancement à l'autre).
double Bruit() {
  static uint32_t graine = 12345;
  graine = graine * 1664525u + 1013904223u;
  return graine / 2147483648.0 - 1.0;
}

constexpr int kNbSA = 2, kNbSB = 4;
double consignes[kNbSA];
int32_t relais[kNbSB];
constexpr int kChauffage = 2;

double Sinus() { return 5.0 * std::sin(2.0 * std::numbers::pi * 0.5 * Temps()); }
double Rampe() { return std::fmod(Temps(), 20.0) / 2.0; }
double Niveau() { return 2.5 + 0.05 * Bruit(); }

// Four du premier ordre : tend vers 60 °C en chauffe, vers 20 °C sinon (constante 30 s).
double Temperature() {
  static double temperature = 20.0, instant = Temps();
  const double maintenant = Temps();
  const double cible = relais[kChauffage] == 1 ? 60.0 : 20.0;
  temperature += (cible - temperature) * (1.0 - std::exp(-(maintenant - instant) / 30.0));
  instant = maintenant;
  return temperature + 0.02 * Bruit();
}

double RetourConsigne() { return consignes[0]; }

struct TEntreeAnalogique {
  const char* nom;
  double (*mesure)();
};
const TEntreeAnalogique kEA[] = {
    {"Sinus (V)", Sinus},
    {"Rampe (V)", Rampe},
    {"Bruit (V)", Niveau},
    {"Four (°C)", Temperature},
    {"Retour SA0", RetourConsigne},
};

struct TEntreeBinaire {
  const char* nom;
  int32_t (*etat)();
};
const TEntreeBinaire kEB[] = {
    {"Retour R0", [] { return int32_t{relais[0] == 1}; }},
    {"Retour R1", [] { return int32_t{relais[1] == 1}; }},
    {"Horloge", [] { return int32_t{std::fmod(Temps(), 2.0) < 1.0}; }},
    {"Sinus > 0", [] { return int32_t{Sinus() > 0.0}; }},
    {"Four > 30 °C", [] { return int32_t{Temperature() > 30.0}; }},
};

const char* const kSA[kNbSA] = {"Consigne 0", "Consigne 1"};
const char* const kSB[kNbSB] = {"Relais 0", "Relais 1", "Chauffage", "Voyant"};

constexpr int32_t kNbEA = sizeof kEA / sizeof kEA[0];
constexpr int32_t kNbEB = sizeof kEB / sizeof kEB[0];

bool Dans(int32_t i, int32_t n) { return i >= 0 && i < n; }

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) { return "Simulateur Lumo : interface de mesure simulée"; }

LUMO_PILOTE(const char*) stdnead(int32_t i) { return Dans(i, kNbEA) ? kEA[i].nom : nullptr; }
LUMO_PILOTE(double) stdead(int32_t i) { return Dans(i, kNbEA) ? kEA[i].mesure() : 0.0; }

LUMO_PILOTE(const char*) stdnsad(int32_t i) { return Dans(i, kNbSA) ? kSA[i] : nullptr; }
LUMO_PILOTE(double) stdsad(int32_t i, double v) {
  if (!Dans(i, kNbSA)) return 0.0;
  consignes[i] = v;
  return v;
}
LUMO_PILOTE(double) stdrsad(int32_t i) { return Dans(i, kNbSA) ? consignes[i] : 0.0; }

LUMO_PILOTE(const char*) stdneb(int32_t i) { return Dans(i, kNbEB) ? kEB[i].nom : nullptr; }
LUMO_PILOTE(int32_t) stdeb(int32_t i) { return Dans(i, kNbEB) ? kEB[i].etat() : 0; }

LUMO_PILOTE(const char*) stdnsb(int32_t i) { return Dans(i, kNbSB) ? kSB[i] : nullptr; }
LUMO_PILOTE(void) stdsb(int32_t i, int32_t s) {
  if (Dans(i, kNbSB)) relais[i] = s;
}
LUMO_PILOTE(int32_t) stdrsb(int32_t i) { return Dans(i, kNbSB) ? relais[i] : 0; }

// Présente pour activer le bouton « reglages » ; le simulateur n'a rien à régler.
LUMO_PILOTE(void) stdcalibration(void) {}
