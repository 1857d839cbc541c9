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
// Valeur de NomModule hors de toute routine tracée.
constexpr std::string_view NomPrincipal = "le programme principal";

extern int32_t NiveauModule;    // compteur d'imbrication des routines
extern std::string NomModule;   // routine la plus externe entrée depuis le programme principal
extern int32_t CodeModule;      // son code de trace
extern bool ModeFatal;          // vrai : une erreur arrête le programme
extern int32_t ErreurPendante;  // premier code noté hors mode fatal, 0 si aucun

// Entrée et sortie d'une routine tracée. Le cas courant, une routine appelée par une autre,
// ne touche que le compteur et reste en ligne ; l'entrée depuis le programme principal et le
// retour à lui (copie du nom), le débordement du compteur et l'abus passent par les routines
// hors ligne, qui font tout le travail et restent justes dans n'importe quel état.
void DebutModuleHorsCourant(int32_t code, std::string_view nom);
void FinModuleHorsCourant();

inline void DebutModule(int32_t code, std::string_view nom) {
  const int32_t niveau = NiveauModule;
  if (niveau > NiveauPrincipal && niveau != INT32_MAX) [[likely]] {
    NiveauModule = niveau + 1;
  } else if (niveau == NiveauPrincipal && nom.size() <= 80 && nom.size() <= NomModule.size() &&
             (nom.data() + nom.size() <= NomModule.data() ||
              nom.data() >= NomModule.data() + NomModule.size())) {
    // Entrée depuis le programme principal d'un nom pas plus long que celui en place (d'ordinaire
    // « le programme principal ») et pris hors de lui : copié, puis la longueur réduite, sans
    // allocation. Les autres noms passent par la routine hors ligne.
    std::char_traits<char>::copy(NomModule.data(), nom.data(), nom.size());
    NomModule.resize(nom.size());
    CodeModule = code;
    NiveauModule = niveau + 1;
  } else {
    DebutModuleHorsCourant(code, nom);
  }
}

inline void FinModule() {
  const int32_t niveau = NiveauModule;
  if (niveau > NiveauPrincipal + 1) [[likely]]
    NiveauModule = niveau - 1;
  else
    FinModuleHorsCourant();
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
