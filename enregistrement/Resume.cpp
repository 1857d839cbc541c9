/*
 * Folds ticks into the smallest and largest value of each channel per block, and packs those
 * summaries to bytes and back. Each tick goes through TPyramide::Ajoute to the one open block of
 * each level, whose TResume::Ajoute widens the bounds; a block seen whole is handed to the
 * callback on its last tick. The bit masks in points decide which bounds mean something, so
 * packing and unpacking walk them in the same order. Ticks must arrive in increasing number.
 */
#include "enregistrement/Resume.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "enregistrement/Octets.h"

namespace enregistrement {
namespace {

using namespace octets;
using common::TGenre;

void Marque(TResume& s, TGenre g, int i) { s.points[static_cast<int>(g)] |= static_cast<uint8_t>(1u << i); }

// Le premier point garde sa place à égalité (−0 et +0) : l'ordre des tics décide, comme dans
// l'aperçu tic par tic.
void NoteReel(TResume& s, TGenre g, int i, int place, double x) {
  // A NaN taken as first point would stay for good, since every later comparison with it is false.
  if (!std::isfinite(x)) return;
  if (!s.Point(g, i)) {
    s.bas[place] = s.haut[place] = x;
    Marque(s, g, i);
    return;
  }
  if (x < s.bas[place]) s.bas[place] = x;
  if (x > s.haut[place]) s.haut[place] = x;
}

void NoteEtat(TResume& s, TGenre g, int i, int place, int32_t x) {
  if (!s.Point(g, i)) {
    s.basB[place] = s.hautB[place] = x;
    Marque(s, g, i);
    return;
  }
  s.basB[place] = std::min(s.basB[place], x);
  s.hautB[place] = std::max(s.hautB[place], x);
}

int PlaceReel(TGenre g, int i) { return g == TGenre::EA ? i : 8 + i; }
int PlaceEtat(TGenre g, int i) { return g == TGenre::EB ? i : 8 + i; }

}  // namespace

void TResume::Ajoute(const releve::TReleve& r, int64_t instant) {
  premier = tics == 0 ? instant : std::min(premier, instant);
  dernier = tics == 0 ? instant : std::max(dernier, instant);
  ++tics;
  for (int i = 0; i < 8; ++i)
    if (r.Scrutee(TGenre::EA, i)) NoteReel(*this, TGenre::EA, i, i, r.ea[i]);
  for (int i = 0; i < 4; ++i)
    if (r.Scrutee(TGenre::SA, i)) NoteReel(*this, TGenre::SA, i, 8 + i, r.sa[i]);
  for (int i = 0; i < 8; ++i) {
    if (r.Scrutee(TGenre::EB, i)) NoteEtat(*this, TGenre::EB, i, i, r.eb[i]);
    if (r.Scrutee(TGenre::SB, i)) NoteEtat(*this, TGenre::SB, i, 8 + i, r.sb[i]);
  }
}

double TResume::Bas(TGenre g, int i) const {
  return g == TGenre::EA || g == TGenre::SA ? bas[PlaceReel(g, i)] : basB[PlaceEtat(g, i)];
}

double TResume::Haut(TGenre g, int i) const {
  return g == TGenre::EA || g == TGenre::SA ? haut[PlaceReel(g, i)] : hautB[PlaceEtat(g, i)];
}

std::vector<uint8_t> SerreResume(const TResume& s) {
  bool larges = false;
  for (TGenre g : {TGenre::EB, TGenre::SB})
    for (int i = 0; i < 8; ++i) {
      const int p = PlaceEtat(g, i);
      // One state outside 0 and 1 switches all EB and SB bounds to the wide form.
      if (s.Point(g, i) && (s.basB[p] < 0 || s.hautB[p] > 1)) larges = true;
    }
  std::vector<uint8_t> v;
  v.reserve(5 + 12 * 16 + 4);
  v.push_back(static_cast<uint8_t>(kFormatResume | (larges ? kEtatsLarges : 0)));
  for (uint8_t masque : s.points) v.push_back(masque);
  for (TGenre g : {TGenre::EA, TGenre::SA})
    for (int i = 0; i < common::NbPlaces(g); ++i)
      if (s.Point(g, i)) {
        Ajoute64(v, std::bit_cast<uint64_t>(s.bas[PlaceReel(g, i)]));
        Ajoute64(v, std::bit_cast<uint64_t>(s.haut[PlaceReel(g, i)]));
      }
  for (TGenre g : {TGenre::EB, TGenre::SB}) {
    if (larges) {
      for (int i = 0; i < 8; ++i)
        if (s.Point(g, i)) {
          Ajoute32(v, static_cast<uint32_t>(s.basB[PlaceEtat(g, i)]));
          Ajoute32(v, static_cast<uint32_t>(s.hautB[PlaceEtat(g, i)]));
        }
    } else {
      uint8_t bas = 0, haut = 0;
      for (int i = 0; i < 8; ++i)
        if (s.Point(g, i)) {
          // Without larges, 0 <= smallest <= largest <= 1, so the single bit loses nothing: EB 0
          // seen at 0 and 1, with EB 2 always at 1, gives bas 4 and haut 5.
          bas |= static_cast<uint8_t>((s.basB[PlaceEtat(g, i)] & 1) << i);
          haut |= static_cast<uint8_t>((s.hautB[PlaceEtat(g, i)] & 1) << i);
        }
      v.push_back(bas);
      v.push_back(haut);
    }
  }
  return v;
}

std::optional<TResume> DesserreResume(std::span<const uint8_t> octets, int64_t tics, int64_t premier,
                                      int64_t dernier) {
  TLecteur l(octets);
  // These five bytes cover the header and the four masks, which are then read without further
  // checks.
  if (!l.Reste(5)) return std::nullopt;
  const auto entete = static_cast<uint8_t>(l.Entier(1));
  if ((entete & ~kEtatsLarges) != kFormatResume) return std::nullopt;
  const bool larges = (entete & kEtatsLarges) != 0;
  TResume s;
  s.tics = tics, s.premier = premier, s.dernier = dernier;
  for (uint8_t& masque : s.points) masque = static_cast<uint8_t>(l.Entier(1));
  // SA has four places; a higher bit would make Point true for an index that has no bounds in bas
  // and haut.
  if (s.points[static_cast<int>(TGenre::SA)] > 0x0f) return std::nullopt;
  for (TGenre g : {TGenre::EA, TGenre::SA})
    for (int i = 0; i < common::NbPlaces(g); ++i)
      if (s.Point(g, i)) {
        if (!l.Reste(16)) return std::nullopt;
        s.bas[PlaceReel(g, i)] = std::bit_cast<double>(l.Entier(8));
        s.haut[PlaceReel(g, i)] = std::bit_cast<double>(l.Entier(8));
      }
  for (TGenre g : {TGenre::EB, TGenre::SB}) {
    if (larges) {
      for (int i = 0; i < 8; ++i)
        if (s.Point(g, i)) {
          if (!l.Reste(8)) return std::nullopt;
          s.basB[PlaceEtat(g, i)] = static_cast<int32_t>(static_cast<uint32_t>(l.Entier(4)));
          s.hautB[PlaceEtat(g, i)] = static_cast<int32_t>(static_cast<uint32_t>(l.Entier(4)));
        }
    } else {
      if (!l.Reste(2)) return std::nullopt;
      const auto bas = static_cast<uint8_t>(l.Entier(1)), haut = static_cast<uint8_t>(l.Entier(1));
      for (int i = 0; i < 8; ++i)
        if (s.Point(g, i)) s.basB[PlaceEtat(g, i)] = bas >> i & 1, s.hautB[PlaceEtat(g, i)] = haut >> i & 1;
    }
  }
  // Leftover bytes mean the masks and the length disagree, so the whole line is refused.
  if (!l.Fini()) return std::nullopt;
  return s;
}

void TPyramide::Ajoute(int64_t n, const releve::TReleve* releve, int64_t instant, const TRend& rend) {
  for (int l = 0; l < kNiveaux; ++l) {
    const int64_t taille = TailleBloc(l + 1);
    // Ticks count from 1, hence the minus one: at level 1, ticks 1 to 8 give block 0 and tick 9
    // gives block 1.
    const int64_t numero = (n - 1) / taille;
    TBloc& b = blocs_[static_cast<std::size_t>(l)];
    if (b.numero != numero) {
      b = TBloc{};
      b.numero = numero;
      // A block joined after its first tick stays incomplete to its end: at level 1, block 1 must
      // open on tick 9, not 11.
      b.complet = n == numero * taille + 1;
    } else if (n != b.dernierTic + 1) {
      b.complet = false;
    }
    b.dernierTic = n;
    if (releve != nullptr) b.resume.Ajoute(*releve, instant);
    if (n == (numero + 1) * taille) {
      // Tick 64 closes block 7 of level 1, then block 0 of level 2, in that order.
      if (b.complet) rend(l + 1, numero, b.resume);
      b = TBloc{};
    }
  }
}

void TPyramide::Incomplets() {
  // Only blocks already open are affected; the next one at each level sets its own flag when it
  // opens.
  for (TBloc& b : blocs_) b.complet = false;
}

}  // namespace enregistrement
