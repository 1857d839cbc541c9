/*
 * Computes the place of each control from the outer size and the screen density, with no state
 * kept between calls. Dispose fills the whole layout in integer arithmetic, scaling fixed lengths
 * through AEchelle, and Place then finds one control's rectangle in that result by its identifier.
 */
#include "fenetre/Disposition.h"

#include <algorithm>
#include <cstdint>

#include "fenetre/Description.h"

namespace fenetre {

int AEchelle(int longueur, int ppp) {
  if (ppp <= 0 || ppp == 96) return longueur;
  // Adding 48, half of 96, rounds positive lengths to the nearest pixel: 10 at 120 gives 1248 / 96
  // = 13. The 64-bit product avoids overflow.
  return static_cast<int>((int64_t{longueur} * ppp + 48) / 96);
}

TDisposition Dispose(int W, int H, int ppp) {
  W = std::max(0, W);
  H = std::max(0, H);
  auto e = [ppp](int longueur) { return AEchelle(longueur, ppp); };
  TDisposition d;

  d.PW = static_cast<int>(int64_t{4} * W / 5);
  d.PH = std::max(0, H - e(28));
  d.pagecontrol1 = {0, 0, d.PW, d.PH};

  const int colonne = d.PW;
  const int largeurColonne = std::max(0, W / 5 - e(10));
  d.choixpilote = {colonne, 0, largeurColonne, e(49)};
  d.reglages = {colonne, e(48), largeurColonne, e(49)};
  d.boutonfichiers = {colonne, e(96), largeurColonne, e(57)};
  d.Label1 = {colonne, e(152), -1, -1};
  d.SpinEdit1 = {colonne, e(168), e(65), e(22)};

  const int PW = d.PW, PH = d.PH;
  // Multiplying first spreads the remainder over the rows: with PH 357, row 8 starts at 317, where
  // 8 times a truncated 39 would give 312.
  auto T = [PH](int k) { return static_cast<int>(int64_t{k} * PH / 9); };
  // La police suit la largeur du classeur comptée à 96 ppp : mêmes proportions à tout ppp.
  const int PW96 = ppp > 0 ? static_cast<int>(int64_t{PW} * 96 / ppp) : PW;
  d.points = std::max(1, PW96 / 18);

  const int demi = PW / 2;
  const int nomLargeur = std::max(0, PW / 2 - e(10));
  for (int k = 0; k < 8; ++k) {
    d.valeursEA[k] = {e(10), T(k), demi, -1};
    d.nomsEA[k] = {demi, T(k), nomLargeur, -1};
    d.etiquettesEB[k] = {0, T(k), k == 3 ? PW / 3 : demi, PH / 9};
    d.panneauxSB[k] = {0, T(k), demi, PH / 9};
  }
  for (int k = 0; k < 4; ++k) {
    d.editionsSA[k] = {0, T(k), demi, -1};
    d.nomsSA[k] = {demi, T(k), nomLargeur, -1};
  }
  return d;
}

std::optional<TPlace> Place(const TDisposition& d, int id) {
  switch (id) {
    case kIdPagecontrol1: return d.pagecontrol1;
    case kIdChoixpilote: return d.choixpilote;
    case kIdReglages: return d.reglages;
    case kIdBoutonfichiers: return d.boutonfichiers;
    case kIdLabel1: return d.Label1;
    case kIdSpinEdit1: return d.SpinEdit1;
    default: break;
  }
  auto dans = [id](int base, const auto& places) -> std::optional<TPlace> {
    // Bases are ten apart and no array exceeds eight places, so at most one range accepts an
    // identifier: 213 is 13 past kIdValeurEA, refused, and 3 past kIdNomEA, accepted.
    const int k = id - base;
    if (k < 0 || k >= static_cast<int>(places.size())) return std::nullopt;
    return places[static_cast<std::size_t>(k)];
  };
  for (const std::optional<TPlace>& p :
       {dans(kIdValeurEA, d.valeursEA), dans(kIdNomEA, d.nomsEA), dans(kIdNomSA, d.nomsSA),
        dans(kIdValeurSA, d.editionsSA), dans(kIdEtiquetteEB, d.etiquettesEB),
        dans(kIdPanneauSB, d.panneauxSB)})
    if (p) return p;
  return std::nullopt;
}

}  // namespace fenetre
