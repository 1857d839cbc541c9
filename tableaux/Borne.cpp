/*
 * Reads a bound typed as text and tests values against a pair of bounds. LitBorne picks the
 * format, and either reader returns the inclusive interval du..au that the text covers at its own
 * precision: thousandths for seconds, microseconds since the Unix epoch for a date and time.
 * DansBornes compares with du at the start and au at the end, so a coarse end bound includes its
 * whole last unit.
 */
#include "tableaux/Borne.h"

#include <chrono>
#include <ctime>

namespace tableaux {
namespace {

// Lecteur d'un texte, caractère par caractère.
struct TCurseur {
  std::string_view t;
  std::size_t i = 0;

  bool Fin() const { return i == t.size(); }
  bool Prend(char c) {
    // The cursor moves only on a match, so callers can try one separator after another.
    if (Fin() || t[i] != c) return false;
    ++i;
    return true;
  }
  // Exactement n chiffres.
  bool Chiffres(int n, int64_t& valeur) {
    valeur = 0;
    for (int k = 0; k < n; ++k, ++i) {
      if (Fin() || t[i] < '0' || t[i] > '9') return false;
      valeur = valeur * 10 + (t[i] - '0');
    }
    return true;
  }
  // De 1 à max chiffres ; leur nombre dans n.
  bool Decimales(int max, int64_t& valeur, int& n) {
    valeur = 0;
    for (n = 0; !Fin() && t[i] >= '0' && t[i] <= '9'; ++n, ++i) {
      // One digit too many is a failure, not a place to stop. The limits also keep the later
      // multiplications within int64_t.
      if (n == max) return false;
      valeur = valeur * 10 + (t[i] - '0');
    }
    return n > 0;
  }
};

constexpr int64_t kPuissances[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

std::optional<TBorne> LitSecondes(std::string_view texte) {
  TCurseur c{texte};
  int64_t entier = 0, fraction = 0;
  int n = 0, decimales = 0;
  if (!c.Decimales(12, entier, n)) return std::nullopt;
  if (c.Prend(',') || c.Prend('.'))
    if (!c.Decimales(3, fraction, decimales)) return std::nullopt;
  if (!c.Fin()) return std::nullopt;
  // "12,5" gives 12000 + 5 × 100 = 12500 and ends at 12599; "12" covers 12000 to 12999.
  const int64_t du = entier * 1000 + fraction * kPuissances[3 - decimales];
  return TBorne{TBorne::TSorte::Secondes, du, du + kPuissances[3 - decimales] - 1};
}

std::optional<TBorne> LitHeure(std::string_view texte) {
  using namespace std::chrono;
  TCurseur c{texte};
  int64_t an, mois, jour, heure, minute, seconde = 0, fraction = 0;
  int decimales = 0;
  if (!c.Chiffres(4, an) || !c.Prend('-') || !c.Chiffres(2, mois) || !c.Prend('-') || !c.Chiffres(2, jour))
    return std::nullopt;
  if (!c.Prend('T') && !c.Prend(' ')) return std::nullopt;
  if (!c.Chiffres(2, heure) || !c.Prend(':') || !c.Chiffres(2, minute)) return std::nullopt;
  int64_t unite = 60'000'000;  // µs que couvre le texte, à sa précision
  if (c.Prend(':')) {
    if (!c.Chiffres(2, seconde)) return std::nullopt;
    unite = 1'000'000;
    if (c.Prend('.') || c.Prend(',')) {
      if (!c.Decimales(3, fraction, decimales)) return std::nullopt;
      // Two decimals give a unit of 10000 µs: .25 starts at 250000 and ends at 259999.
      unite = kPuissances[6 - decimales];
    }
  }
  const year_month_day date{year(static_cast<int>(an)), month(static_cast<unsigned>(mois)),
                            day(static_cast<unsigned>(jour))};
  if (!date.ok() || heure > 23 || minute > 59 || seconde > 59) return std::nullopt;

  int64_t secondes = 0;
  if (c.Fin()) {
    // Heure locale de la machine, comme la colonne l'écrit.
    std::tm tm{};
    tm.tm_year = static_cast<int>(an) - 1900;
    tm.tm_mon = static_cast<int>(mois) - 1;
    tm.tm_mday = static_cast<int>(jour);
    tm.tm_hour = static_cast<int>(heure);
    tm.tm_min = static_cast<int>(minute);
    tm.tm_sec = static_cast<int>(seconde);
    // A negative value lets mktime decide whether summer time applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    secondes = static_cast<int64_t>(t);
  } else {
    int64_t decalage = 0;
    if (!c.Prend('Z')) {
      const bool moins = c.Prend('-');
      if (!moins && !c.Prend('+')) return std::nullopt;
      int64_t h, m = 0;
      if (!c.Chiffres(2, h)) return std::nullopt;
      // Accepts +02:00, +0200 and +02; after a colon the minutes are required.
      if (c.Prend(':') ? !c.Chiffres(2, m) : !c.Fin() && !c.Chiffres(2, m)) return std::nullopt;
      if (h > 23 || m > 59) return std::nullopt;
      decalage = (h * 60 + m) * 60 * (moins ? -1 : 1);
    }
    if (!c.Fin()) return std::nullopt;
    // The offset is subtracted to reach UTC: 12:00+02:00 becomes 10:00.
    secondes = sys_days(date).time_since_epoch().count() * 86400 + (heure * 60 + minute) * 60 + seconde - decalage;
  }
  const int64_t du = secondes * 1'000'000 + fraction * unite;
  return TBorne{TBorne::TSorte::Heure, du, du + unite - 1};
}

}  // namespace

std::optional<TBorne> LitBorne(std::string_view texte) {
  if (texte.size() > 64) return std::nullopt;
  // One of these characters is enough to choose the date format; there is no second try as
  // seconds.
  if (texte.find_first_of("-:T ") != std::string_view::npos) return LitHeure(texte);
  return LitSecondes(texte);
}

bool DansBornes(const TBorne& de, const TBorne& a, int64_t instant, int64_t milliemes) {
  using S = TBorne::TSorte;
  // Each bound selects its own scale, so a start given as a time can go with an end given in
  // seconds.
  const int64_t debut = de.sorte == S::Heure ? instant : milliemes;
  const int64_t fin = a.sorte == S::Heure ? instant : milliemes;
  // A bound of sort Aucune leaves its side open.
  return (de.sorte == S::Aucune || debut >= de.du) && (a.sorte == S::Aucune || fin <= a.au);
}

}  // namespace tableaux
