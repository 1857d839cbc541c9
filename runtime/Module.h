// Trace des modules de bibliothèque et signalement des erreurs.
// Chaque routine tracée encadre son corps par DebutModule/FinModule ; une erreur passe
// par SignaleErreur, qui arrête le programme (ModeFatal) ou note un code en attente.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// Niveau du programme principal : le plus petit entier 32 bits plus un.
constexpr int32_t NiveauPrincipal = -2147483647;

extern int32_t NiveauModule;    // compteur d'imbrication des routines
extern std::string NomModule;   // routine la plus externe entrée depuis le programme principal
extern int32_t CodeModule;      // son code de trace
extern bool ModeFatal;          // vrai : une erreur arrête le programme
extern int32_t ErreurPendante;  // premier code noté hors mode fatal, 0 si aucun

void DebutModule(int32_t code, std::string_view nom);
void FinModule();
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
