#include "programme/Arret.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <csignal>
#include <pthread.h>
#endif

namespace programme {

#ifdef _WIN32

namespace {

HANDLE fin = nullptr;

BOOL WINAPI Demande(DWORD) {
  ::SetEvent(fin);
  // Fermeture de la console : Windows tue le processus au retour ; on lui laisse le temps de
  // tout fermer.
  ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void PrepareArret() {
  fin = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(Demande, TRUE);
}

void AttendsArret() { ::WaitForSingleObject(fin, INFINITE); }

#else

namespace {

sigset_t Signaux() {
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, SIGINT);
  sigaddset(&signaux, SIGTERM);
  return signaux;
}

}  // namespace

void PrepareArret() {
  const sigset_t signaux = Signaux();
  pthread_sigmask(SIG_BLOCK, &signaux, nullptr);
}

void AttendsArret() {
  const sigset_t signaux = Signaux();
  int signal = 0;
  while (sigwait(&signaux, &signal) != 0) {
  }
}

#endif

}  // namespace programme
