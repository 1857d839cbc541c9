// Heure locale (ou universelle) d'un instant, la même fonction sûre pour les fils sous POSIX et sous Windows.
#pragma once

#include <ctime>

namespace common {

// Faux si la plate-forme ne sait pas la donner.
bool HeureLocale(std::time_t instant, std::tm& heure);
// La même en temps universel.
bool HeureUniverselle(std::time_t instant, std::tm& heure);

}  // namespace common
