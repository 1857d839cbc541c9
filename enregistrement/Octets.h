// Octets petit-boutistes des blobs de la base (Paquet.h, Resume.h) : écrits à la suite, relus
// sans jamais dépasser la fin (Reste d'abord).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace enregistrement::octets {

inline constexpr uint8_t kEtatsLarges = 0x80;  // octet 0 : états binaires en entiers

inline void Ajoute64(std::vector<uint8_t>& v, uint64_t x) {
  for (int k = 0; k < 8; ++k) v.push_back(static_cast<uint8_t>(x >> (8 * k)));
}
inline void Ajoute32(std::vector<uint8_t>& v, uint32_t x) {
  for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(x >> (8 * k)));
}
inline void AjouteReel(std::vector<uint8_t>& v, double x) { Ajoute64(v, std::bit_cast<uint64_t>(x)); }

class TLecteur {
 public:
  explicit TLecteur(std::span<const uint8_t> octets) : octets_(octets) {}
  bool Reste(std::size_t n) const { return octets_.size() - pos_ >= n; }
  uint8_t Octet() { return octets_[pos_++]; }
  uint64_t Entier(int n) {
    uint64_t x = 0;
    for (int k = 0; k < n; ++k) x |= uint64_t{octets_[pos_++]} << (8 * k);
    return x;
  }
  double Reel() { return std::bit_cast<double>(Entier(8)); }
  bool Fini() const { return pos_ == octets_.size(); }

 private:
  std::span<const uint8_t> octets_;
  std::size_t pos_ = 0;
};

}  // namespace enregistrement::octets
