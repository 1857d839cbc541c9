/*
 * Runs a program to its end and returns what it wrote on its two outputs together with its exit
 * status. The Windows and POSIX versions take the same path: two pipes, a child that writes into
 * them, reading until both end, then waiting for the status. The parent must close its own write
 * ends before reading, or the end of the pipes would never come. Both pipes are drained at the
 * same time, because a child blocked on a full one would never finish. If the launch fails, statut
 * keeps its initial value.
 */
#include "support/Lancement.h"

#if defined(_WIN32)
#include <windows.h>

#include <thread>

#include "common/NomLarge.h"
#else
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;
#endif

namespace support {

#if defined(_WIN32)
namespace {

// Argument pour CommandLineToArgvW : entre guillemets, barres obliques inverses doublées
// devant un guillemet.
std::wstring Cite(const std::wstring& a) {
  std::wstring s = L"\"";
  std::size_t barres = 0;
  for (const wchar_t c : a) {
    if (c == L'\\') {
      ++barres;
      continue;
    }
    // Backslashes count as escapes only before a quote: one backslash followed by a quote becomes
    // three and the quote, while before another character they stay as they are.
    s.append(c == L'"' ? barres * 2 + 1 : barres, L'\\');
    barres = 0;
    s += c;
  }
  s.append(barres * 2, L'\\');
  return s + L"\"";
}

void Vide(HANDLE lecture, std::string& texte) {
  char tampon[65536];
  DWORD lus = 0;
  while (::ReadFile(lecture, tampon, sizeof tampon, &lus, nullptr) && lus > 0) texte.append(tampon, lus);
}

}  // namespace

TLancement Lance(const std::string& programme, const std::vector<std::string>& arguments) {
  TLancement r;
  std::wstring ligne = Cite(common::NomLarge(programme).value_or(std::wstring()));
  for (const std::string& a : arguments) ligne += L" " + Cite(common::NomLarge(a).value_or(std::wstring()));
  // Makes the pipe handles inheritable so that the child can write to them; the read ends are then
  // taken out of the inheritance, as they belong to the parent alone.
  SECURITY_ATTRIBUTES heritage{sizeof heritage, nullptr, TRUE};
  HANDLE sortie[2], erreurs[2];
  if (!::CreatePipe(&sortie[0], &sortie[1], &heritage, 0)) return r;
  if (!::CreatePipe(&erreurs[0], &erreurs[1], &heritage, 0)) return r;
  ::SetHandleInformation(sortie[0], HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(erreurs[0], HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW depart{};
  depart.cb = sizeof depart;
  depart.dwFlags = STARTF_USESTDHANDLES;
  depart.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  depart.hStdOutput = sortie[1];
  depart.hStdError = erreurs[1];
  PROCESS_INFORMATION processus{};
  // CreateProcessW may write into the command line, hence the modifiable buffer. Inheritance must
  // be on for the child to receive the three standard handles.
  const BOOL lance = ::CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &depart, &processus);
  ::CloseHandle(sortie[1]);
  ::CloseHandle(erreurs[1]);
  if (lance) {
    // The thread and this function fill two different strings, so they need no lock; the join
    // guarantees that r.erreurs is complete before the return.
    std::thread fil([&] { Vide(erreurs[0], r.erreurs); });
    Vide(sortie[0], r.sortie);
    fil.join();
    ::WaitForSingleObject(processus.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(processus.hProcess, &code)) r.statut = static_cast<int>(code);
    ::CloseHandle(processus.hThread);
    ::CloseHandle(processus.hProcess);
  }
  ::CloseHandle(sortie[0]);
  ::CloseHandle(erreurs[0]);
  return r;
}

#else

TLancement Lance(const std::string& programme, const std::vector<std::string>& arguments) {
  TLancement r;
  int sortie[2], erreurs[2];
  if (::pipe(sortie) != 0) return r;
  if (::pipe(erreurs) != 0) {
    ::close(sortie[0]), ::close(sortie[1]);
    return r;
  }
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
  ::posix_spawn_file_actions_adddup2(&actions, erreurs[1], 2);
  // The actions run in the order they were added: the ends are first copied onto 1 and 2, then the
  // child drops the original descriptors.
  for (const int d : {sortie[0], sortie[1], erreurs[0], erreurs[1]}) ::posix_spawn_file_actions_addclose(&actions, d);
  std::vector<std::string> mots{programme};
  mots.insert(mots.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of mots, which must not change or grow until the child is
  // started.
  for (std::string& m : mots) argv.push_back(m.data());
  argv.push_back(nullptr);
  pid_t enfant = 0;
  // posix_spawn returns the error number itself, and 0 on success. It takes programme as a path,
  // without searching PATH.
  const int lance = ::posix_spawn(&enfant, programme.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(sortie[1]);
  ::close(erreurs[1]);
  // Les deux sorties lues ensemble : un enfant bloqué sur l'une ne bloque pas l'autre.
  pollfd tubes[2] = {{sortie[0], POLLIN, 0}, {erreurs[0], POLLIN, 0}};
  std::string* textes[2] = {&r.sortie, &r.erreurs};
  int ouverts = 2;
  while (lance == 0 && ouverts > 0) {
    if (::poll(tubes, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int k = 0; k < 2; ++k) {
      // Any event leads to a read, not just POLLIN: a pipe closed by the child may report only
      // POLLHUP, and the read then returns 0.
      if (tubes[k].fd < 0 || tubes[k].revents == 0) continue;
      char tampon[65536];
      const ssize_t lus = ::read(tubes[k].fd, tampon, sizeof tampon);
      if (lus > 0) {
        textes[k]->append(tampon, static_cast<std::size_t>(lus));
      } else if (lus == 0 || errno != EINTR) {
        // poll skips negative descriptors, so the finished pipe no longer wakes the loop. The real
        // descriptor is still in sortie or erreurs, where it is closed after the loop.
        tubes[k].fd = -1;
        --ouverts;
      }
    }
  }
  ::close(sortie[0]);
  ::close(erreurs[0]);
  int etat = 0;
  // A child ended by a signal has no exit code, so statut is left as it was.
  if (lance == 0 && ::waitpid(enfant, &etat, 0) == enfant && WIFEXITED(etat)) r.statut = WEXITSTATUS(etat);
  return r;
}

#endif

}  // namespace support
