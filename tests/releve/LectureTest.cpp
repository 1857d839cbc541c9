// Messages des postes reçus par la salle : ce qu'un poste écrit se relit à l'identique ; tout
// ce qu'un autre publieur pourrait envoyer sous le préfixe est refusé avec sa raison.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "releve/Messages.h"
#include "releve/Sujets.h"

namespace {

using common::TGenre;

// Builds the same value at each call, so the test can compare what was read with a fresh copy. The
// texts carry what encoding could damage: backslashes, quotes, accents and a degree sign. Both EA
// channels have a formula, which the reader requires for that kind.
releve::TDescriptionVoies Description() {
  releve::TDescriptionVoies d;
  d.detail = "Simulateur Lumo : interface de mesure simulée";
  d.pilote = "C:\\Program Files\\Lumo\\pilotes\\simulateur.dll";
  d.voies = {{TGenre::EA, 0, "Sinus (V)", "x"},           {TGenre::EA, 3, "Four (°C)", "(x-32)*5/9"},
             {TGenre::SA, 0, "Consigne 0", ""},           {TGenre::EB, 7, "Horloge", ""},
             {TGenre::SB, 2, "Chauffage \"four\"", ""}};
  return d;
}

// Reading used for the round trip and, further down, as the source of a truncated message. It
// mixes noted channels with gaps in each kind, so a shift of one place between channels would be
// seen.
releve::TReleve Releve() {
  releve::TReleve r;
  r.instant = std::chrono::system_clock::time_point(std::chrono::microseconds(1'797'572'602'934'422));
  r.secondes = 0.180510752;
  // This value and the next need 16 or 17 significant digits to come back as the same double. A
  // writer that printed fewer would fail the exact comparisons of the round trip.
  r.NoteEA(0, 9.424777960769323e-07);
  r.NoteEA(3, -19.980661913929506);
  r.NoteEA(5, std::numeric_limits<double>::quiet_NaN());  // écrit null : non scrutée à la relecture
  r.NoteSA(1, 120);
  r.NoteEB(0, 1);
  r.NoteEB(7, 0);
  r.NoteSB(3, 2);  // un état hors de 0 et 1, gardé tel quel
  return r;
}

TEST(MessagesSalle, CeQuEcritUnPosteSeRelitALIdentique) {
  const releve::TLu<releve::TDescriptionRecue> d = releve::LitDescription(releve::JsonDescription(Description(), 12));
  ASSERT_TRUE(d.valeur) << d.refus;
  EXPECT_EQ(d.valeur->marche, 12);
  EXPECT_EQ(d.valeur->debut, 0) << "un poste qui ne dit pas le début de sa marche";
  EXPECT_EQ(d.valeur->description, Description());
  // Same description with the optional third argument: debut is then published and must come back
  // to the last digit, where the message without it reads as 0.
  const releve::TLu<releve::TDescriptionRecue> avecDebut =
      releve::LitDescription(releve::JsonDescription(Description(), 12, 1'797'580'981'200'000));
  ASSERT_TRUE(avecDebut.valeur) << avecDebut.refus;
  EXPECT_EQ(avecDebut.valeur->debut, 1'797'580'981'200'000);

  const releve::TLu<releve::TReleveRecu> r = releve::LitReleve(releve::JsonReleve(Releve(), 12, 1234));
  ASSERT_TRUE(r.valeur) << r.refus;
  EXPECT_EQ(r.valeur->marche, 12);
  EXPECT_EQ(r.valeur->numero, 1234u);
  const releve::TReleve& lu = r.valeur->releve;
  releve::TReleve attendu = Releve();
  // scrutees[0] is the EA mask, one bit per channel. Noting 0, 3 and 5 gives 0b101001; a null is
  // not read back as scanned, so bit 5 is cleared and 0b001001 is expected.
  attendu.scrutees[0] &= static_cast<uint8_t>(~(1u << 5));  // NaN publié null
  // The NaN has to be replaced before the arrays are compared: NaN differs from itself, so the
  // equality on ea would fail even after a correct reading. A null leaves 0 in the value.
  attendu.ea[5] = 0;
  EXPECT_EQ(lu.instant, attendu.instant);
  EXPECT_EQ(lu.secondes, attendu.secondes);
  EXPECT_EQ(lu.scrutees, attendu.scrutees);
  EXPECT_EQ(lu.ea, attendu.ea);
  EXPECT_EQ(lu.sa, attendu.sa);
  EXPECT_EQ(lu.eb, attendu.eb);
  EXPECT_EQ(lu.sb, attendu.sb);
}

// A subject is accepted only as the prefix, one non-empty station level, then one of the known
// endings. The refused rows each break one part of that; "\xC3" for instance opens a two-byte
// UTF-8 sequence that the following slash cannot complete.
TEST(MessagesSalle, LesSujetsDesPostes) {
  const struct {
    const char* sujet;
    const char* poste;  // nullptr : refusé
    // Looked at for accepted rows only; in the refused ones Etat merely fills the place.
    releve::TSorte sorte;
  } cas[] = {
      {"lumo/banc-1/etat", "banc-1", releve::TSorte::Etat},
      {"lumo/salle 12 é/releve", "salle 12 é", releve::TSorte::Releve},
      {"lycee/b/lumo/banc-1/description", nullptr, releve::TSorte::Etat},  // autre préfixe
      {"lumo/banc-1/consigne/SA0", nullptr, releve::TSorte::Etat},
      {"lumo/banc-1/releve/x", nullptr, releve::TSorte::Etat},
      {"lumo//releve", nullptr, releve::TSorte::Etat},
      {"lumo/\x01/releve", nullptr, releve::TSorte::Etat},
      {"lumo/\xC3/releve", nullptr, releve::TSorte::Etat},
      {"lumox/banc/etat", nullptr, releve::TSorte::Etat},
  };
  for (const auto& c : cas) {
    const std::optional<releve::TSujetRecu> s = releve::LitSujet("lumo", c.sujet);
    ASSERT_EQ(s.has_value(), c.poste != nullptr) << c.sujet;
    // Refused as expected: there is no value to dereference for the checks below.
    if (!s) continue;
    EXPECT_EQ(s->poste, c.poste);
    EXPECT_EQ(s->sorte, c.sorte);
  }
  // A prefix may itself span several levels. The station is the level that follows the whole
  // prefix, so "lycee/b" yields banc-1 and not b.
  EXPECT_EQ(releve::LitSujet("lycee/b", "lycee/b/banc-1/etat")->poste, "banc-1");
  EXPECT_EQ(releve::LitEtat("en ligne"), true);
  EXPECT_EQ(releve::LitEtat("hors ligne"), false);
  // The state text is compared exactly. One trailing space gives no value at all, which is
  // distinct from false, the answer for a station that is offline.
  EXPECT_EQ(releve::LitEtat("en ligne "), std::nullopt);
}

TEST(MessagesSalle, CeQuUnAutrePublieurEnverraitEstRefuse) {
  const std::string releve = releve::JsonReleve(Releve(), 12, 1234);
  // Well-formed, with the required members all valid. Since an unknown member is ignored, as
  // checked further down, only the 20,000 characters of x are left as a ground for refusal.
  const std::string grand = "{\"marche\":1,\"n\":1,\"instant\":0,\"secondes\":0,\"x\":\"" + std::string(20'000, 'a') + "\"}";
  // Most entries are the smallest valid message with one thing wrong. 4294967296 is 2^32: narrowed
  // to 32 bits before the range check it would become 0 and pass for a normal state. 1e999 is
  // valid JSON syntax but exceeds what a double can hold. The last entry is a real message without
  // its closing brace.
  const std::string releves[] = {
      grand,
      "[1,2]",
      R"({"marche":1,"n":0,"instant":0,"secondes":0})",                       // numéro 0
      R"({"marche":1.5,"n":1,"instant":0,"secondes":0})",
      R"({"marche":-1,"n":1,"instant":0,"secondes":0})",
      R"({"marche":0,"n":1,"instant":0,"secondes":0})",                       // marche 0
      R"({"marche":1,"n":1,"instant":0})",                                    // sans secondes
      R"({"marche":1,"n":1,"instant":0,"secondes":0,"ea":[1,2,3,4,5,6,7,8,9]})",  // 9 EA
      R"({"marche":1,"n":1,"instant":0,"secondes":0,"sa":[1,2,3,4,5]})",
      R"({"marche":1,"n":1,"instant":0,"secondes":0,"ea":["1"]})",
      R"({"marche":1,"n":1,"instant":0,"secondes":0,"eb":[0.5]})",
      R"({"marche":1,"n":1,"instant":0,"secondes":0,"sb":[4294967296]})",
      R"({"marche":1,"n":1,"instant":0,"secondes":0,"ea":[1e999]})",         // infini
      R"({"marche":1,"n":1,"instant":0,"secondes":0,"ea":[[[[1]]]]})",        // trop profond
      "{\"marche\":1,\"n\":1,\"instant\":0,\"secondes\":0,\"x\":\"\xFF\"}",  // UTF-8 invalide
      releve.substr(0, releve.size() - 1),
  };
  for (const std::string& r : releves) {
    const releve::TLu<releve::TReleveRecu> lu = releve::LitReleve(r);
    // The cut keeps a failure readable when the message is the 20,000-character one.
    EXPECT_FALSE(lu.valeur) << r.substr(0, 120);
    EXPECT_FALSE(lu.refus.empty());
  }
  // Counterpart of the refusals: the same four required members are enough, so the entries above
  // fail for their own defect. It also shows that a nested object is accepted at this depth,
  // unlike the four nested arrays in ea.
  EXPECT_TRUE(releve::LitReleve(R"({"marche":1,"n":1,"instant":0,"secondes":0,"nouveau":{"a":1}})").valeur)
      << "un membre inconnu est ignoré";

  std::string centMille = R"({"marche":1,"detail":"","pilote":"","voies":[)";
  // Grows until the text reaches twice kChargeMax, or stops at 100,000 channels, whichever comes
  // first. The first element takes no comma, so the array stays valid JSON.
  for (int k = 0; k < 100'000 && centMille.size() < 2 * releve::kChargeMax; ++k)
    centMille += std::string(k ? "," : "") + R"({"genre":"EB","indice":0,"nom":"x"})";
  centMille += "]}";
  std::string vingtNeuf = R"({"marche":1,"detail":"","pilote":"","voies":[)";
  // k % 8 keeps each index between 0 and 7, so no entry is out of range taken alone. What is wrong
  // is the list: 29 channels, with EB 0 coming back at k = 8.
  for (int k = 0; k < 29; ++k) vingtNeuf += std::string(k ? "," : "") + R"({"genre":"EB","indice":)" + std::to_string(k % 8) + R"(,"nom":"x"})";
  vingtNeuf += "]}";
  const std::string descriptions[] = {
      centMille,
      vingtNeuf,
      R"({"detail":"","pilote":"","voies":[]})",                                              // sans marche
      R"({"marche":1,"debut":-5,"detail":"","pilote":"","voies":[]})",                       // début négatif
      R"({"marche":1,"debut":"hier","detail":"","pilote":"","voies":[]})",
      R"({"marche":1,"detail":"a\u0007","pilote":"","voies":[]})",                            // commande
      R"({"marche":1,"detail":"","pilote":"","voies":[{"genre":"XX","indice":0,"nom":"x"}]})",
      R"({"marche":1,"detail":"","pilote":"","voies":[{"genre":"SA","indice":4,"nom":"x"}]})",
      R"({"marche":1,"detail":"","pilote":"","voies":[{"genre":"EA","indice":0,"nom":"x"}]})",  // sans formule
      R"({"marche":1,"detail":"","pilote":"","voies":[{"genre":"EB","indice":1,"nom":"x"},{"genre":"EB","indice":1,"nom":"y"}]})",
      R"({"marche":1,"detail":"","pilote":"","voies":[{"genre":"EB","indice":1,"nom":")" + std::string(300, 'n') + R"("}]})",
  };
  for (const std::string& d : descriptions) {
    const releve::TLu<releve::TDescriptionRecue> lu = releve::LitDescription(d);
    EXPECT_FALSE(lu.valeur) << d.substr(0, 120);
    // A refusal without a reason is a failure too: the caller relies on refus to say why valeur is
    // empty.
    EXPECT_FALSE(lu.refus.empty());
  }
}

}  // namespace
