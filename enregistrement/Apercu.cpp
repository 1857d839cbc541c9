#include "enregistrement/Apercu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "enregistrement/Schema.h"

namespace enregistrement {

namespace {

double Valeur(const TVoieEnregistree& v, const monitor::TReleve& r) {
  switch (v.genre) {
    case common::TGenre::EA: return r.ea[v.indice];
    case common::TGenre::SA: return r.sa[v.indice];
    case common::TGenre::EB: return r.eb[v.indice];
    case common::TGenre::SB: return r.sb[v.indice];
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

TApercu Apercu(TLecture& lecture, int64_t marche, int largeur, int64_t de, int64_t jusque) {
  TApercu a;
  a.largeur = std::clamp(largeur, 1, kLargeurApercuMax);
  a.voies = lecture.Voies(marche);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  a.min.assign(a.voies.size(), std::vector<double>(static_cast<std::size_t>(a.largeur), nan));
  a.max = a.min;
  // Les bornes du temps d'abord (deux lectures d'index), puis un seul parcours.
  if (!lecture.Bornes(marche, a.debut, a.fin)) return a;
  if (de > 0) a.debut = std::max(a.debut, de);
  if (jusque > 0) a.fin = std::min(a.fin, jusque);
  if (a.fin < a.debut) a.fin = a.debut;
  // Sans débordement : t × largeur reste sous 2⁶³ pour des marches de plus d’un demi-siècle.
  const int64_t duree = a.fin - a.debut + 1;
  lecture.Parcourt(marche, [&](int64_t, const monitor::TReleve& r) {
    const int64_t instant = Microsecondes(r.instant);
    if (instant < a.debut) return true;
    if (instant > a.fin) return false;  // les instants croissent avec les numéros
    ++a.tics;
    const int64_t t = instant - a.debut;
    const auto k = static_cast<std::size_t>(t * a.largeur / duree);
    for (std::size_t v = 0; v < a.voies.size(); ++v) {
      if (!r.Scrutee(a.voies[v].genre, a.voies[v].indice)) continue;
      const double x = Valeur(a.voies[v], r);
      if (!std::isfinite(x)) continue;
      double& bas = a.min[v][k];
      double& haut = a.max[v][k];
      if (std::isnan(bas) || x < bas) bas = x;
      if (std::isnan(haut) || x > haut) haut = x;
    }
    return true;
  });
  return a;
}

}  // namespace enregistrement
