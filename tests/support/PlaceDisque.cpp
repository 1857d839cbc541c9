/*
 * Drops the soft file-size limit to zero, then lifts it.
 */
#include "support/PlaceDisque.h"

#if LUMO_ESSAIS_POSIX

#include <sys/resource.h>

#include <csignal>

namespace support {

void SansPlaceDansLesFichiers() {
  // Left at its default, SIGXFSZ would kill the process before the write could return EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limite{0, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limite);
}

void PlaceRendue() {
  const rlimit limite{RLIM_INFINITY, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limite);
}

}  // namespace support

#endif
