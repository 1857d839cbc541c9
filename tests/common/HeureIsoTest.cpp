// Heure ISO 8601 des documents : locale, avec son décalage et ses millisecondes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <regex>
#include <string>

#include "common/HeureIso.h"

namespace essais {
namespace {

// Secondes UTC d'une date civile (algorithme des jours depuis l'époque).
int64_t JoursDepuisEpoque(int a, unsigned m, unsigned j) {
  a -= m <= 2;
  const int ere = (a >= 0 ? a : a - 399) / 400;
  const unsigned annee = static_cast<unsigned>(a - ere * 400);
  const unsigned jour = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
  const unsigned jourEre = annee * 365 + annee / 4 - annee / 100 + jour;
  return int64_t{ere} * 146097 + static_cast<int64_t>(jourEre) - 719468;
}

TEST(HeureIso, LocaleAvecSonDecalageEtSesMillisecondes) {
  using namespace std::chrono;
  const std::regex forme(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.(\d{3})([+-])(\d\d):(\d\d))");
  const system_clock::time_point maintenant = system_clock::now();
  // Maintenant, en hiver, en été, à la fin d'une année : l'heure locale moins son décalage est
  // l'instant lui-même.
  for (const system_clock::time_point instant :
       {maintenant, system_clock::from_time_t(1736942400) + milliseconds(7),
        system_clock::from_time_t(1752580800) + milliseconds(999), system_clock::from_time_t(1735689599)}) {
    const std::string iso = common::HeureIso(instant);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(iso, m, forme)) << iso;
    const auto n = [&](int k) { return std::stoi(m[k].str()); };
    const int64_t local = JoursDepuisEpoque(n(1), static_cast<unsigned>(n(2)), static_cast<unsigned>(n(3))) * 86400 +
                          n(4) * 3600 + n(5) * 60 + n(6);
    const int64_t decalage = (m[8] == "-" ? -1 : 1) * (n(9) * 3600 + n(10) * 60);
    const auto secondes = floor<seconds>(instant);
    EXPECT_EQ(local - decalage, secondes.time_since_epoch().count()) << iso;
    EXPECT_EQ(n(7), duration_cast<milliseconds>(instant - secondes).count()) << iso;
  }
}

}  // namespace
}  // namespace essais
