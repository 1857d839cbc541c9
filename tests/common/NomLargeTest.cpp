// Noms de fichiers UTF-8 → UTF-16 pour les fonctions W de Windows.
#ifdef _WIN32

#include "common/NomLarge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Runs a table of names through common::NomLarge and compares each whole result: valid UTF-8 up to
// kNomLargeMax units must convert exactly, the rest must yield no value.
TEST(NomLarge, Utf8ValideDonneSonUtf16EtLeResteEstRefuse) {
  // Stays without a value, which differs from the empty wide string expected for an empty name.
  const std::optional<std::wstring> refuse;
  const struct {
    const char* cas;
    // Held as std::string so the null-byte row keeps its 13 bytes; a plain C string would end
    // after 11.
    std::string utf8;
    std::optional<std::wstring> large;
  } cas[] = {
      {"vide", "", L""},
      {"ASCII et séparateurs", "C:\\essai/capteur.EA0", L"C:\\essai/capteur.EA0"},
      {"Latin-1 sur deux octets", "dossier \xC3\xA9", L"dossier \u00E9"},
      {"€ sur trois octets", "\xE2\x82\xAC", L"\u20AC"},
      {"hors du plan de base : deux unités", "\xF0\x9F\x98\x80.EA0", L"\xD83D\xDE00.EA0"},
      {"le plus long nom", std::string(common::kNomLargeMax, 'n'),
       std::wstring(common::kNomLargeMax, L'n')},
      {"une unité de trop", std::string(common::kNomLargeMax + 1, 'n'), refuse},
      {"é en page de code 1252", "dossier \xE9", refuse},
      {"suite coupée", "\xE2\x82", refuse},
      {"forme trop longue de « / »", "\xC0\xAF", refuse},
      {"moitié de paire UTF-16 codée seule", "\xED\xA0\xBD", refuse},
      {"octet nul", std::string("capteur.EA0\0x", 13), refuse},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    // Optionals compare equal when both are empty or both hold equal text.
    EXPECT_EQ(common::NomLarge(c.utf8), c.large);
  }
}

}  // namespace

#endif
