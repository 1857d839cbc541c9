#include "common/HeureIso.h"

#include <cstdio>
#include <ctime>

#include "common/HeureLocale.h"

namespace common {

namespace {

// Secondes de l'heure locale sur UTC. strftime("%z") ne convient pas : la bibliothèque C de
// Windows y met le nom du fuseau.
long Decalage(const std::tm& local, const std::tm& utc) {
  long jours = local.tm_yday - utc.tm_yday;
  if (local.tm_year != utc.tm_year) jours = local.tm_year > utc.tm_year ? 1 : -1;  // 31 déc. / 1er janv.
  return ((jours * 24 + local.tm_hour - utc.tm_hour) * 60 + local.tm_min - utc.tm_min) * 60 +
         local.tm_sec - utc.tm_sec;
}

}  // namespace

std::string HeureIso(std::chrono::system_clock::time_point instant) {
  using namespace std::chrono;
  const auto seconde = floor<seconds>(instant);
  const auto millis = duration_cast<milliseconds>(instant - seconde).count();
  const std::time_t t = system_clock::to_time_t(seconde);
  std::tm local{}, utc{};
  if (!common::HeureLocale(t, local) || !common::HeureUniverselle(t, utc)) return {};
  const long decalage = Decalage(local, utc);
  const long minutes = (decalage < 0 ? -decalage : decalage) / 60;
  char texte[48];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec, static_cast<int>(millis), decalage < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return texte;
}

}  // namespace common
