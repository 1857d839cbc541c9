// Appel d'un point d'entrée du pilote. En Windows 32 bits, chaque appel passe par une garde qui
// note le pointeur de pile avant l'appel et le remet après : une fonction écrite en convention C
// (cdecl) au lieu de stdcall laisse ses arguments sur la pile, la garde les retire et le compte.
// Ailleurs, il n'y a qu'une convention : l'appel est direct.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "driver/lumo_pilote.h"

#if defined(_WIN32) && defined(__i386__)
#define LUMO_APPEL_GARDE 1
#else
#define LUMO_APPEL_GARDE 0
#endif

namespace driver {

// Octets que le dernier appel au pilote de ce fil a laissés sur la pile (4 par mot d'argument
// pour une fonction cdecl ; négatif s'il en a pris), remis par la garde ; 0 hors Windows 32 bits.
int32_t DerniereDerive();
// Appels au pilote qui ont déplacé la pile, depuis le début du programme.
uint64_t AppelsDerives();

namespace interne {
struct TRetour {
  uint32_t eax = 0, edx = 0;
  double st0 = 0;      // sommet de la pile x87 : le réel rendu
  int32_t derive = 0;  // octets laissés sur la pile
  uint32_t reel = 0;   // 1 : le point rend un réel, à prendre sur la pile x87
};
void AppelGarde(const void* point, const uint32_t* mots, uint32_t n, TRetour& retour);
}  // namespace interne

// Point d'entrée du pilote : nul quand il est absent (et jamais appelé alors).
template <typename R, typename... A>
class TPoint {
 public:
  using TFonction = R(LUMO_APPEL*)(A...);

  constexpr TPoint() = default;
  constexpr TPoint(std::nullptr_t) {}
  constexpr TPoint(TFonction f) : f_(f) {}
  bool operator==(std::nullptr_t) const { return f_ == nullptr; }
  TFonction Fonction() const { return f_; }

  R operator()(A... a) const {
#if LUMO_APPEL_GARDE
    static_assert(((sizeof(A) % 4 == 0) && ...) && (sizeof(A) + ... + 0) <= 16);
    std::array<uint32_t, 4> mots{};
    uint32_t n = 0;
    ((std::memcpy(&mots[n], &a, sizeof a), n += sizeof a / 4), ...);
    interne::TRetour retour;
    retour.reel = std::is_same_v<R, double>;
    interne::AppelGarde(reinterpret_cast<const void*>(f_), mots.data(), n, retour);
    if constexpr (std::is_same_v<R, double>) {
      return retour.st0;
    } else if constexpr (!std::is_void_v<R>) {
      static_assert(sizeof(R) == 4);
      R valeur;
      std::memcpy(&valeur, &retour.eax, sizeof valeur);
      return valeur;
    }
#else
    return f_(a...);
#endif
  }

 private:
  TFonction f_ = nullptr;
};

}  // namespace driver
