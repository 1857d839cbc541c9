// Textes des vues web : UTF-8 rendu valide, JSON échappé (relu par un lecteur strict), cellules
// et nombres du tableau CSV, heure ISO 8601, jeton d'accès.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <regex>
#include <set>

#include "LectureJson.h"
#include "web/Heure.h"
#include "web/Jeton.h"
#include "web/Json.h"
#include "web/TableauCsv.h"
#include "web/Utf8.h"
#include "web/Voies.h"

namespace essais {
namespace {

// U+FFFD, the replacement character, encoded in UTF-8.
const std::string kFFFD = "\xEF\xBF\xBD";

// A lead byte whose next byte is out of range is replaced alone, and the bytes after it are then
// judged as isolated. After \xE0 the second byte must be at least \xA0, so \xE0\x80\xAF gives
// three replacements. In "\xC3(" the parenthesis is not swallowed: one replacement, then "(".
TEST(TextesWeb, Utf8InvalideRemplaceSequenceParSequence) {
  const struct {
    std::string entree, sortie;
  } cas[] = {
      {"Température", "Température"},
      {"\xF0\x9F\x8C\xA1 4 octets", "\xF0\x9F\x8C\xA1 4 octets"},
      {"Temp\xE9rature", "Temp" + kFFFD + "rature"},     // Latin-1
      {"\xC3", kFFFD},                                   // tronquée en fin
      {"\xC3(", kFFFD + "("},                            // tronquée au milieu
      {"\xC0\xAF", kFFFD + kFFFD},                       // forme trop longue de « / »
      {"\xE0\x80\xAF", kFFFD + kFFFD + kFFFD},           // idem sur 3 octets
      {"\xED\xA0\x80", kFFFD + kFFFD + kFFFD},           // demi-code de substitution
      {"\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},  // au-delà de U+10FFFF
      {"\x80\xBF", kFFFD + kFFFD},                       // suites isolées
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // l'octet nul est de l'UTF-8
  };
  // The texts holding a null byte are built with an explicit length, because a string made from a
  // plain literal would stop at that byte.
  for (const auto& c : cas) EXPECT_EQ(web::Utf8Valide(c.entree), c.sortie) << c.entree;
}

TEST(TextesWeb, UnTexteJsonSeRelitALIdentique) {
  // The expected reading is kept apart from the source text because the two differ when the source
  // is not valid UTF-8: "Latin\xE9" comes back with U+FFFD in place of its last byte.
  const struct {
    std::string texte, json, relu;  // relu : ce qu'un lecteur JSON en tire
  } cas[] = {
      {"Four (°C)", "\"Four (°C)\"", "Four (°C)"},
      {"a\"b", "\"a\\\"b\"", "a\"b"},
      {"c:\\pilote", "\"c:\\\\pilote\"", "c:\\pilote"},
      {"ligne\r\nsuite\ttab", "\"ligne\\r\\nsuite\\ttab\"", "ligne\r\nsuite\ttab"},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\"", "\x01\x1f\x7f"},
      {std::string("nul\0!", 5), "\"nul\\u0000!\"", std::string("nul\0!", 5)},
      {"</script>", "\"</script>\"", "</script>"},
      {"Latin\xE9", "\"Latin" + kFFFD + "\"", "Latin" + kFFFD},
  };
  for (const auto& c : cas) {
    std::string json;
    web::AjouteTexteJson(json, c.texte);
    EXPECT_EQ(json, c.json);
    const std::optional<TJson> relu = LitJson(json);
    ASSERT_TRUE(relu.has_value()) << json;
    EXPECT_EQ(relu->Texte(), c.relu);
  }
}

TEST(TextesWeb, UnNombreJsonEstLePlusCourtQuiSeRelitOuNull) {
  // The values include a fraction with no finite binary form, a very large number and the smallest
  // positive double. The comparison is exact, without tolerance, but `==` holds 0.0 and -0.0
  // equal, so either sign is accepted.
  const double cas[] = {0.0, 1.5, -2.25, 0.1, 1.0 / 3, 1e20, 5e-324, 123456789.125, -0.0};
  for (const double x : cas) {
    std::string json;
    web::AjouteNombreJson(json, x);
    const std::optional<TJson> relu = LitJson(json);
    ASSERT_TRUE(relu.has_value()) << json;
    EXPECT_EQ(relu->Nombre(), x) << json;
  }
  std::string court;
  web::AjouteNombreJson(court, 0.1);
  // Reading back to the same value is not enough to prove the text is short: 0.1 written with 17
  // digits would pass the loop above. This check requires "0.1" itself.
  EXPECT_EQ(court, "0.1");
  // JSON has no notation for infinities or NaN, so these values have to come out as null for the
  // document to stay readable.
  for (const double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
    std::string json;
    web::AjouteNombreJson(json, x);
    EXPECT_EQ(json, "null");
  }
}

TEST(TextesWeb, CellulesEtNombresDuTableau) {
  // Control characters turn into spaces one for one, so CR LF leaves two. They do not cause
  // quoting by themselves: "EA3" stays bare, while "EA4" is quoted for its separator and its
  // quote, the latter doubled.
  const struct {
    std::string texte, cellule;
  } cellules[] = {
      {"EA0 Température", "EA0 Température"},
      {"EA1 a;b", "\"EA1 a;b\""},
      {"EA2 dit \"oui\"", "\"EA2 dit \"\"oui\"\"\""},
      {"EA3 deux\r\nlignes\tet\x01", "EA3 deux  lignes et "},
      {"EA4 ;\"\n", "\"EA4 ;\"\" \""},
      {"EA5 \xE9", "EA5 " + kFFFD},
  };
  for (const auto& c : cellules) EXPECT_EQ(web::CelluleCsv(c.texte), c.cellule);

  const struct {
    double x;
    std::string affiche, csv;
  } nombres[] = {
      {1.5, "1.500", "1,500"},
      {-0.25, "-0.250", "-0,250"},
      {123456.789, "123456.789", "123456,789"},
      {2e36, "2.0E+0036", "2,0E+0036"},
  };
  for (const auto& n : nombres) {
    EXPECT_EQ(web::TexteAffiche(n.x), n.affiche);
    // The conversion receives the displayed text and not the number. The digits are thus those of
    // the window and only the separator changes, including in the exponent form: "2.0E+0036" gives
    // "2,0E+0036".
    EXPECT_EQ(web::NombreCsv(web::TexteAffiche(n.x)), n.csv);
  }
  // Unlike the displayed text, the short form adds no trailing zeros.
  EXPECT_EQ(web::TexteCourt(31), "31");
  EXPECT_EQ(web::TexteCourt(2.5), "2.5");
}

// Secondes UTC d'une date civile (algorithme des jours depuis l'époque).
int64_t JoursDepuisEpoque(int a, unsigned m, unsigned j) {
  // The year is counted from March, so January and February belong to the previous one. The leap
  // day then falls at the very end of the year and shifts no other month.
  a -= m <= 2;
  // Division truncates towards zero, so negative years are lowered by 399 first to round down to
  // the right 400-year era.
  const int ere = (a >= 0 ? a : a - 399) / 400;
  const unsigned annee = static_cast<unsigned>(a - ere * 400);
  // Months run from 0 for March to 11 for February, and adding -3 to an unsigned value wraps round
  // to the right result. (153 * month + 2) / 5 gives the days before the month: for April, 155 / 5
  // = 31.
  const unsigned jour = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
  const unsigned jourEre = annee * 365 + annee / 4 - annee / 100 + jour;
  // An era has 146097 days, and 719468 is the count reached on 1 January 1970. That date gives era
  // 4, year 369 and day 306, so 584388 + 135080 - 719468 = 0.
  return int64_t{ere} * 146097 + static_cast<int64_t>(jourEre) - 719468;
}

TEST(TextesWeb, LHeureIsoEstLocaleAvecSonDecalageEtSesMillisecondes) {
  using namespace std::chrono;
  const std::regex forme(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.(\d{3})([+-])(\d\d):(\d\d))");
  const system_clock::time_point maintenant = system_clock::now();
  // Maintenant, en hiver, en été, à la fin d'une année : l'heure locale moins son décalage est
  // l'instant lui-même.
  for (const system_clock::time_point instant :
       {maintenant, system_clock::from_time_t(1736942400) + milliseconds(7),
        system_clock::from_time_t(1752580800) + milliseconds(999), system_clock::from_time_t(1735689599)}) {
    const std::string iso = web::HeureIso(instant);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(iso, m, forme)) << iso;
    const auto n = [&](int k) { return std::stoi(m[k].str()); };
    // The local fields are counted as if they were UTC, then the offset is removed. With
    // 14:03:01+02:00, taking off 7200 seconds gives 12:03:01 UTC. The test therefore holds in
    // whatever time zone the machine uses.
    const int64_t local = JoursDepuisEpoque(n(1), static_cast<unsigned>(n(2)), static_cast<unsigned>(n(3))) * 86400 +
                          n(4) * 3600 + n(5) * 60 + n(6);
    // The sign covers the minutes as well as the hours: -03:30 is -12600 seconds.
    const int64_t decalage = (m[8] == "-" ? -1 : 1) * (n(9) * 3600 + n(10) * 60);
    // Rounding is downwards, which keeps the remaining milliseconds between 0 and 999.
    const auto secondes = floor<seconds>(instant);
    EXPECT_EQ(local - decalage, secondes.time_since_epoch().count()) << iso;
    EXPECT_EQ(n(7), duration_cast<milliseconds>(instant - secondes).count()) << iso;
  }
}

TEST(TextesWeb, LeJetonFait128BitsNeufsEtSeCompareEnEntier) {
  const std::regex forme("[0-9a-f]{32}");
  std::set<std::string> vus;
  for (int k = 0; k < 50; ++k) {
    const std::string jeton = web::NouveauJeton();
    EXPECT_TRUE(std::regex_match(jeton, forme)) << jeton;
    vus.insert(jeton);
  }
  // The set drops duplicates, so a single repeated token would bring its size below 50. Thirty-two
  // hexadecimal digits of 4 bits make the 128 bits.
  EXPECT_EQ(vus.size(), 50u) << "un tirage s'est répété";

  const std::string jeton = "0123456789abcdef0123456789abcdef";
  const struct {
    std::string donne;
    bool egal;
  } cas[] = {
      {jeton, true},
      {"", false},
      {jeton.substr(0, 31), false},                  // préfixe
      {jeton + "0", false},                          // plus long
      {"1123456789abcdef0123456789abcdef", false},   // premier chiffre
      {"0123456789abcdef0123456789abcdee", false},   // dernier chiffre
      {"0123456789ABCDEF0123456789ABCDEF", false},   // casse
  };
  // The wrong tokens differ by length, by the first digit or by the last, so a comparison that
  // looked at only part of the text would fail. Upper case is refused too, although it writes the
  // same hexadecimal value.
  for (const auto& c : cas) EXPECT_EQ(web::JetonEgal(jeton, c.donne), c.egal) << c.donne;
}

}  // namespace
}  // namespace essais
