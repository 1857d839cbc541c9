// Heure locale en ISO 8601, avec son décalage sur UTC, telle qu'un tableur ou un navigateur la
// relit sans ambiguïté, même au changement d'heure.
#pragma once

#include <chrono>
#include <string>

namespace common {

// « 2025-05-20T14:03:01.200+02:00 » : heure locale de la machine, millisecondes, décalage.
std::string HeureIso(std::chrono::system_clock::time_point instant);

}  // namespace common
