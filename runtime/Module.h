// Trace des modules de bibliothèque et signalement des erreurs.
// Chaque routine tracée encadre son corps par DebutModule/FinModule ; une erreur passe
// par SignaleErreur, qui arrête le programme (ModeFatal) ou note un code en attente.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace runtime {

// Niveau du programme principal : le plus petit entier 32 bits plus un.
constexpr int32_t NiveauPrincipal = -2147483647;
// Valeur de NomModule hors de toute routine tracée.
constexpr std::string_view NomPrincipal = "le programme principal";

// Texte d'au plus 80 caractères tenu en place : la trace le réécrit sans allocation.
class TTexte80 {
 public:
  TTexte80(std::string_view texte = {}) { *this = texte; }
  TTexte80& operator=(std::string_view texte) {
    longueur_ = static_cast<unsigned char>(texte.size() < 80 ? texte.size() : 80);
    std::memmove(caracteres_, texte.data(), longueur_);  // le texte peut venir de lui-même
    return *this;
  }
  operator std::string_view() const { return {caracteres_, longueur_}; }
  std::string Texte() const { return std::string(caracteres_, longueur_); }
  friend bool operator==(const TTexte80& a, std::string_view b) { return std::string_view(a) == b; }
  friend std::ostream& operator<<(std::ostream& flot, const TTexte80& t) {
    return flot << std::string_view(t);
  }

 private:
  char caracteres_[80];
  unsigned char longueur_ = 0;
};

extern int32_t NiveauModule;    // compteur d'imbrication des routines
extern TTexte80 NomModule;      // routine la plus externe entrée depuis le programme principal
extern int32_t CodeModule;      // son code de trace
extern bool ModeFatal;          // vrai : une erreur arrête le programme
extern int32_t ErreurPendante;  // premier code noté hors mode fatal, 0 si aucun

// Entrée et sortie d'une routine tracée, en ligne ; le débordement du compteur et l'abus
// passent par les routines hors ligne, qui arrêtent le programme.
[[noreturn]] void TropDeModules();
[[noreturn]] void TropDeFinModule();

inline void DebutModule(int32_t code, std::string_view nom) {
  const int32_t niveau = NiveauModule;
  if (niveau == INT32_MAX) [[unlikely]] TropDeModules();
  if (niveau <= NiveauPrincipal) {
    NomModule = nom;
    CodeModule = code;
  }
  NiveauModule = niveau + 1;
}

inline void FinModule() {
  // « <= » : un compteur mis en dessous du niveau principal ne descend jamais plus bas.
  const int32_t niveau = NiveauModule;
  if (niveau <= NiveauPrincipal) [[unlikely]] TropDeFinModule();
  NiveauModule = niveau - 1;
  if (niveau - 1 <= NiveauPrincipal) NomModule = NomPrincipal;  // CodeModule garde sa valeur
}

void SignaleErreur(int32_t code, std::string_view texte);
void NoteErreur(int32_t code);
void FixeModeFatal(bool fatal);
bool LitModeFatal();
int32_t PrendErreur();
[[noreturn]] void ArretFatal(std::string_view message);

// Présentation de la boîte fatale (information, un seul bouton « &Oui ») : la fenêtre
// installe la sienne ; sans fenêtre, le message va sur la sortie d'erreur.
using TPresentateurFatal = void (*)(const std::string& message);
void FixePresentateurFatal(TPresentateurFatal presentateur);  // nullptr : celui par défaut
// Vrai dès qu'un arrêt fatal a commencé (sa boîte est affichée) : les tics se retiennent.
bool ArretEnCours();

// Texte coupé à ses 80 premiers caractères.
std::string Coupe80(std::string_view texte);

}  // namespace runtime
