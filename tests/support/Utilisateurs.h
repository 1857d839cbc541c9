// Essais sous d'autres utilisateurs : root pose les fichiers d'autrui (chown), puis un
// processus enfant devient un utilisateur ordinaire, comme Lumo dans un dossier partagé.
#pragma once

#include "support/Plateforme.h"

#if LUMO_ESSAIS_POSIX
#include <sys/types.h>

#include <initializer_list>

namespace support {

// Comptes présents sur toute Debian : l'autre programme tourne sous daemon, Lumo sous nobody,
// et le groupe users est celui d'un partage.
constexpr uid_t kDaemon = 1;
constexpr gid_t kGroupeDaemon = 1;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kUsers = 100;

// Vrai quand l'essai tourne en root : il peut donner un fichier à un autre et changer
// d'utilisateur. Sinon l'essai est sauté, en le disant.
bool EnRoot();
// Quitte root pour l'utilisateur, son groupe et ces groupes supplémentaires ; sort avec le
// code 3 quand c'est impossible. À appeler dans un processus enfant (test de mort).
void DevientUtilisateur(uid_t utilisateur, gid_t groupe, std::initializer_list<gid_t> groupes = {});

}  // namespace support
#endif
