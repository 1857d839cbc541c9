// Heure locale d'un instant, la même fonction sûre pour les fils sous POSIX et sous Windows.
#pragma once

#include <ctime>

namespace common {

// Faux si la plate-forme ne sait pas la donner.
bool HeureLocale(std::time_t instant, std::tm& heure);

}  // namespace common
