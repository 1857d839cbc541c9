// Trace des modules de bibliothèque et signalement des erreurs.
#include "runtime/Module.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace runtime {

namespace {

// Sans fenêtre, la boîte fatale devient une ligne sur la sortie d'erreur.
void PresentateurParDefaut(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

TPresentateurFatal presentateur = PresentateurParDefaut;
bool arretEnCours = false;
bool sortieEnCours = false;

bool AuNiveauPrincipal() { return NiveauModule <= NiveauPrincipal; }

// Fin normale du programme, statut 0 ; rien ne revient d'ici.
[[noreturn]] void Termine() {
  std::fflush(stdout);
  // Un nouvel arrêt demandé pendant la fin normale (destructeurs) ne la relance pas.
  if (sortieEnCours) std::_Exit(0);
  sortieEnCours = true;
  std::exit(0);
}

// Ligne qui prolonge le texte de la boîte ; une sortie absente ou fermée la perd en silence.
void EcritLigneSortie() {
#ifdef SIGPIPE
  // Un tube fermé ne doit pas tuer le processus : l'écriture échoue simplement.
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
  // La ligne finit par CR LF tels quels : pas de traduction du mode texte.
  std::fflush(stdout);
  ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
  std::string ligne = ErreurPendante != 0
                          ? ", une erreur " + std::to_string(ErreurPendante) +
                                " s'étant produite auparavant."
                          : std::string(".");
  ligne += "\r\n";
  std::fwrite(ligne.data(), 1, ligne.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int32_t NiveauModule = NiveauPrincipal;
TTexte80 NomModule(NomPrincipal);
int32_t CodeModule = 0;
bool ModeFatal = true;
int32_t ErreurPendante = 0;

std::string Coupe80(std::string_view texte) { return std::string(texte.substr(0, 80)); }

void TropDeModules() { ArretFatal("Appels de modules de bibliotheques trop nombreux"); }

void TropDeFinModule() { ArretFatal("Plus de 'FinModule' que de 'DebutModule'"); }

void SignaleErreur(int32_t code, std::string_view texte) {
  if (!ModeFatal) {
    // Appelée par une autre routine de bibliothèque : c'est la plus externe qui est notée.
    NoteErreur(NiveauModule <= NiveauPrincipal + 1 ? code : CodeModule);
    return;
  }
  arretEnCours = true;
  // Hors de toute routine tracée, le code est montré négatif ; 64 bits pour -|INT32_MIN|.
  int64_t montre = code;
  if (AuNiveauPrincipal() && montre > 0) montre = -montre;
  std::string message = "Erreur fatale " + std::to_string(montre) + ": '" + Coupe80(texte) +
                        "'détectée dans " + NomModule.Texte();
  presentateur(message);
  EcritLigneSortie();
  Termine();
}

void NoteErreur(int32_t code) {
  if (ErreurPendante == 0) ErreurPendante = code;
}

void FixeModeFatal(bool fatal) { ModeFatal = fatal; }

bool LitModeFatal() { return ModeFatal; }

int32_t PrendErreur() {
  int32_t code = ErreurPendante;
  ErreurPendante = 0;
  return code;
}

void ArretFatal(std::string_view message) {
  arretEnCours = true;
  presentateur("Erreur fatale " + Coupe80(message));
  Termine();
}

void FixePresentateurFatal(TPresentateurFatal nouveau) {
  presentateur = nouveau != nullptr ? nouveau : PresentateurParDefaut;
}

bool ArretEnCours() { return arretEnCours; }

}  // namespace runtime
