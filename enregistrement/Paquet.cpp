/*
 * Packs the scanned channels of a tic into a blob and reads them back. The masks at the front are
 * the only guide to which values follow, so Serre and Desserre must walk the channels in the same
 * order, and a change to one needs the same change in the other.
 */
#include "enregistrement/Paquet.h"

#include <bit>
#include <cstring>

#include "enregistrement/Octets.h"

namespace enregistrement {

using common::TGenre;
using namespace octets;

std::vector<uint8_t> Serre(const releve::TReleve& r) {
  bool larges = false;
  for (TGenre g : {TGenre::EB, TGenre::SB})
    for (int i = 0; i < 8; ++i) {
      const int32_t etat = g == TGenre::EB ? r.eb[i] : r.sb[i];
      // A single scanned state such as 2 or -1 switches both EB and SB to whole integers.
      if (r.Scrutee(g, i) && etat != 0 && etat != 1) larges = true;
    }
  std::vector<uint8_t> v;
  v.reserve(5 + 8 + 8 * 16 + 4 * 8 + 2);
  v.push_back(static_cast<uint8_t>(kFormatPaquet | (larges ? kEtatsLarges : 0)));
  for (uint8_t masque : r.scrutees) v.push_back(masque);
  AjouteReel(v, r.secondes);
  for (int i = 0; i < 8; ++i)
    if (r.Scrutee(TGenre::EA, i)) AjouteReel(v, r.brutEA[i]), AjouteReel(v, r.ea[i]);
  for (int i = 0; i < 4; ++i)
    if (r.Scrutee(TGenre::SA, i)) AjouteReel(v, r.sa[i]);
  for (TGenre g : {TGenre::EB, TGenre::SB}) {
    const auto& etats = g == TGenre::EB ? r.eb : r.sb;
    if (larges) {
      for (int i = 0; i < 8; ++i)
        if (r.Scrutee(g, i)) Ajoute32(v, static_cast<uint32_t>(etats[i]));
    } else {
      uint8_t bits = 0;
      for (int i = 0; i < 8; ++i)
        if (r.Scrutee(g, i) && etats[i] != 0) bits |= static_cast<uint8_t>(1u << i);
      // Written even when no channel of the kind is scanned: Desserre expects this byte
      // regardless.
      v.push_back(bits);
    }
  }
  return v;
}

std::optional<releve::TReleve> Desserre(std::span<const uint8_t> octets) {
  TLecteur l(octets);
  // Covers the header, four masks and secondes. What follows depends on the masks, so each later
  // read checks Reste first; TLecteur itself does not.
  if (!l.Reste(5 + 8)) return std::nullopt;
  const uint8_t entete = l.Octet();
  if ((entete & ~kEtatsLarges) != kFormatPaquet) return std::nullopt;
  const bool larges = (entete & kEtatsLarges) != 0;
  releve::TReleve r;
  for (uint8_t& masque : r.scrutees) masque = l.Octet();
  // SA has four channels: a bit above 3 names none of them.
  if (r.scrutees[static_cast<int>(TGenre::SA)] > 0x0f) return std::nullopt;
  r.secondes = l.Reel();
  for (int i = 0; i < 8; ++i)
    if (r.Scrutee(TGenre::EA, i)) {
      if (!l.Reste(16)) return std::nullopt;
      r.brutEA[i] = l.Reel();
      r.ea[i] = l.Reel();
    }
  for (int i = 0; i < 4; ++i)
    if (r.Scrutee(TGenre::SA, i)) {
      if (!l.Reste(8)) return std::nullopt;
      r.sa[i] = l.Reel();
    }
  for (TGenre g : {TGenre::EB, TGenre::SB}) {
    auto& etats = g == TGenre::EB ? r.eb : r.sb;
    if (larges) {
      for (int i = 0; i < 8; ++i)
        if (r.Scrutee(g, i)) {
          if (!l.Reste(4)) return std::nullopt;
          // Undoes the cast made by Serre: -1 is read as 4294967295 and becomes -1 again.
          etats[i] = static_cast<int32_t>(static_cast<uint32_t>(l.Entier(4)));
        }
    } else {
      if (!l.Reste(1)) return std::nullopt;
      const uint8_t bits = l.Octet();
      for (int i = 0; i < 8; ++i)
        if (r.Scrutee(g, i)) etats[i] = bits >> i & 1;
    }
  }
  // Leftover bytes mean the masks and the contents disagree.
  if (!l.Fini()) return std::nullopt;
  return r;
}

}  // namespace enregistrement
