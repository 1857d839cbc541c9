// Sujets d'un poste : noms de poste et préfixes refusés avant d'entrer dans un sujet,
// consignes reçues lues ou ignorées.
#include "releve/Sujets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using common::TGenre;

// Both functions return the reason for refusing, or nothing when the name is accepted, hence the
// negations below. A station name is a single level of at most 64 bytes; a prefix may hold several
// levels, but none of them empty.
TEST(Sujets, NomsDePosteEtPrefixes) {
  // "$SYS" separates the two rules: MQTT treats subjects that begin with $ apart, and a prefix
  // opens the subject whereas a station name comes after it. In "\xC3\x28" the second byte is a
  // plain parenthesis, not the continuation the first one calls for.
  const struct {
    std::string nom;
    bool poste, prefixe;
  } cas[] = {
      {"banc-3", true, true},
      {"Salle 12 — paillasse 4", true, true},
      {std::string(64, 'p'), true, true},
      {std::string(65, 'p'), false, true},
      {"lycee/salle-12", false, true},  // un niveau de plus : préfixe seulement
      {"", false, false},
      {"a+b", false, false},
      {"a#", false, false},
      {"tab\there", false, false},
      {"nul\x7f", false, false},
      {"\xC3\x28", false, false},  // UTF-8 invalide
      {"/lumo", false, false},
      {"lumo/", false, false},
      {"lumo//x", false, false},
      {"$SYS", true, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // value_or prints the reason if a name was refused against expectation.
    EXPECT_EQ(!common::RefusPoste(c.nom).has_value(), c.poste) << common::RefusPoste(c.nom).value_or("");
    EXPECT_EQ(!common::RefusPrefixe(c.nom).has_value(), c.prefixe) << common::RefusPrefixe(c.nom).value_or("");
  }
  // The reason names the offending character, so each one is compared in full.
  EXPECT_EQ(common::RefusPoste("a/b"), "le nom de poste ne peut contenir « / »");
  EXPECT_EQ(common::RefusPoste("a+b"), "le nom de poste ne peut contenir « + »");
}

TEST(Sujets, ChaqueSujetDuPosteEtLesConsignesLues) {
  const releve::TSujets s("lumo", "banc-3");
  EXPECT_EQ(s.etat, "lumo/banc-3/etat");
  EXPECT_EQ(s.description, "lumo/banc-3/description");
  EXPECT_EQ(s.releve, "lumo/banc-3/releve");
  // In MQTT, + stands for exactly one level, so this single subscription covers the setpoints of
  // all the channels.
  EXPECT_EQ(s.consignes, "lumo/banc-3/consigne/+");

  // genre and indice count only where lue is true. SB takes just "0" or "1", while the SA text is
  // not judged as a number here, so "-2,5" passes with its comma. "SA01" is refused though its
  // number would be in range: a channel has one spelling. The text is bounded as well, and 65
  // characters are too many.
  const struct {
    std::string sujet, texte;
    bool lue;
    TGenre genre;
    int indice;
  } cas[] = {
      {"lumo/banc-3/consigne/SA0", "120", true, TGenre::SA, 0},
      {"lumo/banc-3/consigne/SA3", "-2,5", true, TGenre::SA, 3},  // jugée ensuite comme tapée
      {"lumo/banc-3/consigne/SB7", "1", true, TGenre::SB, 7},
      {"lumo/banc-3/consigne/SB0", "0", true, TGenre::SB, 0},
      {"lumo/banc-3/consigne/SA4", "1", false, {}, 0},   // pas de SA4
      {"lumo/banc-3/consigne/SB8", "1", false, {}, 0},
      {"lumo/banc-3/consigne/SB1", "2", false, {}, 0},
      {"lumo/banc-3/consigne/SB1", "", false, {}, 0},
      {"lumo/banc-3/consigne/SA01", "1", false, {}, 0},
      {"lumo/banc-3/consigne/EA0", "1", false, {}, 0},
      {"lumo/banc-3/consigne/sa0", "1", false, {}, 0},
      {"lumo/banc-3/consigne/", "1", false, {}, 0},
      {"lumo/banc-4/consigne/SA0", "1", false, {}, 0},   // un autre poste
      {"lumo/banc-3/releve", "1", false, {}, 0},
      {"lumo/banc-3/consigne/SA0", std::string(65, '1'), false, {}, 0},
      {"lumo/banc-3/consigne/SA0", "1\n2", false, {}, 0},
      {"lumo/banc-3/consigne/SA0", "\xFF", false, {}, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.sujet + " = " + c.texte);
    const std::optional<releve::TConsigne> lue = releve::LitConsigne(s, c.sujet, c.texte);
    ASSERT_EQ(lue.has_value(), c.lue);
    if (!lue) continue;
    EXPECT_EQ(lue->genre, c.genre);
    EXPECT_EQ(lue->indice, c.indice);
    // The text comes back unchanged, neither converted nor normalised, for whoever judges it next.
    EXPECT_EQ(lue->texte, c.texte);
  }
}

}  // namespace
