// Essais sous d'autres utilisateurs.
#include "support/Utilisateurs.h"

#if LUMO_ESSAIS_POSIX
#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace support {

bool EnRoot() { return ::geteuid() == 0; }

void DevientUtilisateur(uid_t utilisateur, gid_t groupe, std::initializer_list<gid_t> groupes) {
  // An empty list drops all supplementary groups inherited from root.
  const std::vector<gid_t> liste(groupes);
  // The order matters: setgroups and setgid need the privileges that setuid gives up, so the user
  // changes last.
  if (::setgroups(liste.size(), liste.data()) != 0 || ::setgid(groupe) != 0 || ::setuid(utilisateur) != 0 ||
      ::geteuid() != utilisateur) {
    std::fprintf(stderr, "impossible de devenir l'utilisateur %u\n", static_cast<unsigned>(utilisateur));
    std::exit(3);
  }
}

}  // namespace support
#endif
