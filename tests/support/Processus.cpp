/*
 * Reads the current process's own counters from the system and converts them to bytes and
 * milliseconds.
 */
#include "support/Processus.h"

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#endif

namespace support {

std::size_t MemoireResidente() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS compteurs{};
  K32GetProcessMemoryInfo(GetCurrentProcess(), &compteurs, sizeof compteurs);
  return compteurs.WorkingSetSize;
#else
  std::ifstream statm("/proc/self/statm");
  std::size_t total = 0, residentes = 0;
  // statm counts in pages, the second field being the resident ones: 500 pages of 4096 bytes give
  // 2048000. If reading fails, the result is 0.
  statm >> total >> residentes;
  return residentes * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

std::chrono::milliseconds TempsProcesseur() {
#if defined(_WIN32)
  FILETIME creation, fin, noyau, utilisateur;
  GetProcessTimes(GetCurrentProcess(), &creation, &fin, &noyau, &utilisateur);
  const auto cent = [](FILETIME t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  // A FILETIME counts units of 100 ns, so 10000 of them make one millisecond.
  return std::chrono::milliseconds((cent(noyau) + cent(utilisateur)) / 10000);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](timeval t) { return std::chrono::milliseconds(t.tv_sec * 1000 + t.tv_usec / 1000); };
  // Each time is truncated before the sum: 1.9 ms and 1.9 ms give 2.
  return ms(usage.ru_utime) + ms(usage.ru_stime);
#endif
}

}  // namespace support
