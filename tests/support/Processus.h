// Mesures du programme d'essai lui-même : mémoire résidente et temps de processeur consommé,
// pour vérifier des bornes (larges), jamais des performances.
#pragma once

#include <chrono>
#include <cstddef>

namespace support {

std::size_t MemoireResidente();             // octets
std::chrono::milliseconds TempsProcesseur();  // tous fils, utilisateur et système

}  // namespace support
