// Valeurs d'un tic serrées puis desserrées : rendues bit pour bit, voies non scrutées
// comprises, et un blob abîmé refusé plutôt que mal lu.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "enregistrement/Paquet.h"

using common::TGenre;
using enregistrement::Desserre;
using enregistrement::Serre;
using releve::TReleve;

namespace {

// Compares doubles by bit pattern: with plain ==, a NaN would never equal itself and -0.0 would
// pass for 0.0. The instant is not compared, so a difference there goes unnoticed.
void ExpectMemesBits(const TReleve& a, const TReleve& b) {
  EXPECT_EQ(a.scrutees, b.scrutees);
  EXPECT_EQ(std::bit_cast<uint64_t>(a.secondes), std::bit_cast<uint64_t>(b.secondes));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(std::bit_cast<uint64_t>(a.ea[i]), std::bit_cast<uint64_t>(b.ea[i])) << "EA" << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(a.brutEA[i]), std::bit_cast<uint64_t>(b.brutEA[i])) << "EA" << i;
    EXPECT_EQ(a.eb[i], b.eb[i]) << "EB" << i;
    EXPECT_EQ(a.sb[i], b.sb[i]) << "SB" << i;
  }
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::bit_cast<uint64_t>(a.sa[i]), std::bit_cast<uint64_t>(b.sa[i])) << "SA" << i;
}

// All 28 channels are noted and every binary state is 0 or 1, so the states keep their short form;
// the size expected for this reading depends on that.
TReleve Simulateur() {
  TReleve r;
  r.secondes = 12.2;
  const double speciaux[] = {std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::infinity(),
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             1.0 / 3,
                             -273.15,
                             0};
  // Displayed and raw values differ within a channel, so swapping them would show. Doubling max()
  // at i = 4 overflows to +infinity, adding a case the table lacks.
  for (int i = 0; i < 8; ++i) r.NoteEA(i, speciaux[i] * 2, speciaux[7 - i]);
  for (int i = 0; i < 4; ++i) r.NoteSA(i, i * 2.5);
  for (int i = 0; i < 8; ++i) r.NoteEB(i, i % 2), r.NoteSB(i, i / 4);
  return r;
}

TEST(Paquet, RenduBitPourBit) {
  struct TCas {
    const char* nom;
    TReleve releve;
    std::size_t taille;
  };
  TReleve partiel;  // des trous : seules les voies scrutées sont serrées
  partiel.secondes = 0.2;
  partiel.NoteEA(3, 1.5, 150);
  partiel.NoteSA(2, -1);
  partiel.NoteEB(7, 1);
  TReleve larges = Simulateur();  // un état hors de 0 et 1 : les états en entiers
  larges.NoteEB(2, -5);
  larges.NoteSB(6, 1 << 30);
  // Each scanned EA costs 16 bytes (value and raw), each SA 8. The sixteen states take 2 bytes
  // together, even when none was scanned, or 4 bytes each once one is out of range: 175 bytes for
  // the full reading, 237 for the wide one, 39 with gaps.
  const TCas cas[] = {
      {"vingt-huit voies", Simulateur(), 5 + 8 + 8 * 16 + 4 * 8 + 2},
      {"aucune voie", TReleve{}, 5 + 8 + 2},
      {"des trous", partiel, 5 + 8 + 16 + 8 + 2},
      {"états larges", larges, 5 + 8 + 8 * 16 + 4 * 8 + 16 * 4},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::vector<uint8_t> octets = Serre(c.releve);
    EXPECT_EQ(octets.size(), c.taille);
    const std::optional<TReleve> relu = Desserre(octets);
    // Stops here on a refusal, before the empty optional is dereferenced.
    ASSERT_TRUE(relu);
    ExpectMemesBits(*relu, c.releve);
  }
}

TEST(Paquet, UnBlobAbimeEstRefuse) {
  const std::vector<uint8_t> bon = Serre(Simulateur());
  // Empty, one byte, then the last byte cut off.
  std::vector<std::vector<uint8_t>> abimes = {{}, {1}, std::vector<uint8_t>(bon.begin(), bon.end() - 1)};
  abimes.push_back(bon);
  abimes.back().push_back(0);  // un octet de trop
  abimes.push_back(bon);
  abimes.back()[0] = 2;  // format inconnu
  abimes.push_back(bon);
  abimes.back()[2] = 0xff;  // huit sorties analogiques : il n'y en a que quatre
  for (std::size_t k = 0; k < abimes.size(); ++k) EXPECT_FALSE(Desserre(abimes[k])) << k;
  // The intact blob must still be accepted, otherwise a Desserre that refused everything would
  // pass.
  EXPECT_TRUE(Desserre(bon));
}

}  // namespace
