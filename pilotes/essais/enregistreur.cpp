// Pilote d'essai complet : les quinze points d'entrée, 8 EA, 4 SA, 8 EB, 8 SB au départ.
// Chaque appel reçu est noté au journal ; le nombre de voies et les valeurs se règlent.
#include <cstdio>

#include "Journal.h"

namespace {

constexpr int kMaxVoies = 16;
enum { EA, SA, EB, SB, kGenres };

int nombre[kGenres];
double valeur[kGenres][kMaxVoies];  // EA lue, SA relue, EB lue, SB relue
char nom[kGenres][kMaxVoies][24];

void RemetEtat() {
  const int depart[kGenres] = {8, 4, 8, 8};
  const char* prefixe[kGenres] = {"mesure", "consigne", "contact", "relais"};
  for (int g = 0; g < kGenres; ++g) {
    nombre[g] = depart[g];
    for (int i = 0; i < kMaxVoies; ++i) {
      std::snprintf(nom[g][i], sizeof nom[g][i], "%s %d", prefixe[g], i);
      valeur[g][i] = 0;
    }
  }
  for (int i = 0; i < kMaxVoies; ++i) {
    valeur[EA][i] = i + 0.5;
    valeur[EB][i] = i % 2;
  }
}

// État de départ dès le chargement de la bibliothèque.
struct TDepart {
  TDepart() { RemetEtat(); }
} depart;

bool Existe(int genre, int32_t i) { return i >= 0 && i < nombre[genre]; }
const char* Nom(int genre, int32_t i) { return Existe(genre, i) ? nom[genre][i] : nullptr; }
double Valeur(int genre, int32_t i) { return Existe(genre, i) ? valeur[genre][i] : 0; }

}  // namespace

LUMO_PILOTE(const char*) stddetail(void) {
  Note("stddetail()");
  return "Enregistreur d'appels Lumo";
}
LUMO_PILOTE(void) stdtitre(void) { Note("stdtitre()"); }
LUMO_PILOTE(void) stdnea(void) { Note("stdnea()"); }
LUMO_PILOTE(void) stdea(void) { Note("stdea()"); }
LUMO_PILOTE(void) stdcalibration(void) { Note("stdcalibration()"); }

LUMO_PILOTE(const char*) stdnead(int32_t i) {
  Note("stdnead(%d)", i);
  return Nom(EA, i);
}
LUMO_PILOTE(const char*) stdnsad(int32_t i) {
  Note("stdnsad(%d)", i);
  return Nom(SA, i);
}
LUMO_PILOTE(const char*) stdneb(int32_t i) {
  Note("stdneb(%d)", i);
  return Nom(EB, i);
}
LUMO_PILOTE(const char*) stdnsb(int32_t i) {
  Note("stdnsb(%d)", i);
  return Nom(SB, i);
}

LUMO_PILOTE(double) stdead(int32_t i) {
  Note("stdead(%d)", i);
  return Valeur(EA, i);
}
LUMO_PILOTE(double) stdrsad(int32_t i) {
  Note("stdrsad(%d)", i);
  return Valeur(SA, i);
}
LUMO_PILOTE(double) stdsad(int32_t i, double v) {
  Note("stdsad(%d,%g)", i, v);
  if (Existe(SA, i)) valeur[SA][i] = v;
  return v;
}
LUMO_PILOTE(int32_t) stdeb(int32_t i) {
  Note("stdeb(%d)", i);
  return static_cast<int32_t>(Valeur(EB, i));
}
LUMO_PILOTE(int32_t) stdrsb(int32_t i) {
  Note("stdrsb(%d)", i);
  return static_cast<int32_t>(Valeur(SB, i));
}
LUMO_PILOTE(void) stdsb(int32_t i, int32_t s) {
  Note("stdsb(%d,%d)", i, s);
  if (Existe(SB, i)) valeur[SB][i] = s;
}

// Nombre de voies d'un genre (0 EA, 1 SA, 2 EB, 3 SB), de 0 à 16.
LUMO_PILOTE(void) essai_voies(int32_t genre, int32_t n) {
  if (genre < 0 || genre >= kGenres) return;
  nombre[genre] = n < 0 ? 0 : n > kMaxVoies ? kMaxVoies : n;
}

// Valeur rendue pour la voie i : EA lue, SA relue, EB lue, SB relue (un état est tronqué).
LUMO_PILOTE(void) essai_valeur(int32_t genre, int32_t i, double v) {
  if (genre >= 0 && genre < kGenres && i >= 0 && i < kMaxVoies) valeur[genre][i] = v;
}

// Nom rendu pour la voie i (23 octets au plus) ; un nom vide fait un trou.
LUMO_PILOTE(void) essai_nom(int32_t genre, int32_t i, const char* texte) {
  if (genre < 0 || genre >= kGenres || i < 0 || i >= kMaxVoies || texte == nullptr) return;
  std::snprintf(nom[genre][i], sizeof nom[genre][i], "%s", texte);
}
