// lumo-pilote verifie, sur les vrais pilotes construits : le simulateur passe sans erreur ni
// avertissement ; chaque pilote d'essai fautif est dit avec sa faute et sa gravité.
#include <gtest/gtest.h>

#include <string>

#include "driver/Appel.h"
#include "support/Pilotes.h"
#include "verification/Verification.h"

namespace {

using support::CheminPilote;
using verification::TGravite;
using verification::TRapport;

std::string Texte(const TRapport& r) { return verification::EnTexte(r); }

// The three criteria must hold on the same finding: severity and point must match exactly, while
// the fragment may sit anywhere in the text. An empty point therefore matches only findings whose
// own point is empty.
bool Dit(const TRapport& r, TGravite gravite, const std::string& point, const std::string& morceau) {
  for (const auto& c : r.constats)
    if (c.gravite == gravite && c.point == point && c.texte.find(morceau) != std::string::npos) return true;
  return false;
}

TEST(Verification, LeSimulateurPasseSansErreurNiAvertissement) {
  const TRapport r = verification::Verifie(CheminPilote("simulateur"));
  EXPECT_EQ(r.Nombre(TGravite::Erreur), 0) << Texte(r);
  EXPECT_EQ(r.Nombre(TGravite::Avertissement), 0) << Texte(r);
  EXPECT_EQ(verification::StatutDeSortie(r), 0);
  // Ce qu'il a trouvé : voies, boucles de retour, durées, sorties remises à 0.
  for (const auto& [point, morceau] : std::initializer_list<std::pair<const char*, const char*>>{
           {"stdnead", "EA : 5 voies (0 à 4)"}, {"stdnsb", "SB : 4 voies"}, {"stdsad", "EA4 suit SA0"},
           {"stdsb", "EB0 suit SB0"}, {"stdead", "appels, médiane"}, {"", "sorties remises à 0"}})
    EXPECT_TRUE(Dit(r, TGravite::Note, point, morceau)) << morceau << "\n" << Texte(r);
  // The fragment stops after the comma because the count of notes that follows is left free: a new
  // note does not break this test, a new error or warning does.
  EXPECT_NE(Texte(r).find("Bilan : 0 erreur, 0 avertissement, "), std::string::npos);
}

TEST(Verification, ChaquePiloteFautifEstDitAvecSaFaute) {
  // Copied into a bool so that the expected decorated name can be chosen inside the table: «
  // _stdead@4 » when the guard is on, « _stdead » otherwise.
  const bool garde = LUMO_APPEL_GARDE;
#ifdef _WIN32
  // The same driver and the same name EA1 are judged differently by platform, so only the end of
  // the expected message changes; the « EA1 : » prefix is added in the table.
  const char* autreJeu = "le nom semble écrit en UTF-8";
#else
  const char* autreJeu = "octets invalides en UTF-8";
#endif
  // One row per expected finding; a driver with several faults takes several rows. The fragment is
  // a std::string, not a pointer, because some rows build it by concatenation and a pointer into
  // that temporary would dangle.
  const struct {
    const char* pilote;
    TGravite gravite;
    const char* point;
    std::string morceau;
  } cas[] = {
      {"decore", TGravite::Erreur, "stdead", garde ? "nom décoré « _stdead@4 »" : "nom décoré « _stdead »"},
      {"partiel", TGravite::Avertissement, "stddetail", "absent : titre par défaut"},
      {"partiel", TGravite::Note, "stdneb", "absent : la page des entrées binaires reste telle quelle"},
      {"sans_fin", TGravite::Erreur, "stdnead", "ne finit pas : 4096 indices nommés"},
      {"trou", TGravite::Avertissement, "stdnead", "EA2 sans nom mais EA3 nommée"},
      {"dix_entrees", TGravite::Avertissement, "stdnead", "10 EA pour 8 places"},
      {"textes_fautifs", TGravite::Avertissement, "stdnead", "EA0 : nom de 255 octets sans zéro final"},
      {"textes_fautifs", TGravite::Avertissement, "stdnead", std::string("EA1 : ") + autreJeu},
      {"textes_fautifs", TGravite::Avertissement, "stdnead", "EA2 : caractère de commande (octet 09)"},
      {"textes_fautifs", TGravite::Avertissement, "stdnead", "nom en double « Doublon » : EA3 et EA4"},
      {"valeurs_fautives", TGravite::Avertissement, "stdead", "EA0 rend NaN"},
      {"valeurs_fautives", TGravite::Avertissement, "stdead", "EA1 rend l'infini"},
      {"valeurs_fautives", TGravite::Note, "stdead", "EA2 rend 1e+300 : hors de toute plage plausible"},
      {"valeurs_fautives", TGravite::Avertissement, "stdeb", "EB0 rend l'état 2"},
      {"valeurs_fautives", TGravite::Avertissement, "stdrsad", "SA0 écrite à 1,250, relue -1,000"},
      {"lent", TGravite::Erreur, "stdead", "appel trop lent"},
  };
  // Each row loads and checks its driver again, and EXPECT lets the remaining rows run after a
  // failure. Only the presence of the finding is required: others in the same report are accepted.
  for (const auto& c : cas) {
    const TRapport r = verification::Verifie(CheminPilote(c.pilote));
    EXPECT_TRUE(Dit(r, c.gravite, c.point, c.morceau)) << c.pilote << " : " << c.morceau << "\n" << Texte(r);
  }
  // A report holding an error gives status 1, between the 0 of the simulator and the 2 of a file
  // that does not load.
  EXPECT_EQ(verification::StatutDeSortie(verification::Verifie(CheminPilote("lent"))), 1);
}

// Windows 32 bits : chaque point écrit en convention C est une erreur ; ailleurs le même
// pilote est correct.
TEST(Verification, LaConventionCEstUneErreurEnWindows32Bits) {
  const TRapport r = verification::Verifie(CheminPilote("cdecl"));
  if (LUMO_APPEL_GARDE) {
    // A stdcall function removes its own arguments from the stack, a cdecl one leaves that to the
    // caller. The gap equals the size of the arguments: 4 bytes for stdead, 12 for stdsad, none
    // for stddetail, which hence gives no convention error.
    EXPECT_TRUE(Dit(r, TGravite::Erreur, "stdead", "convention C (cdecl) au lieu de stdcall : 4 octets")) << Texte(r);
    EXPECT_TRUE(Dit(r, TGravite::Erreur, "stdsad", "12 octets")) << Texte(r);
    EXPECT_FALSE(Dit(r, TGravite::Erreur, "stddetail", "convention")) << "sans argument, rien ne bouge";
  } else {
    // Only errors are counted here; warnings and notes may still appear.
    EXPECT_EQ(r.Nombre(TGravite::Erreur), 0) << Texte(r);
  }
}

TEST(Verification, UnFichierQuiNeSeChargePasDonneLeStatut2) {
  const TRapport r = verification::Verifie(support::CheminSource("pilotes/essais/faux.so"));
  EXPECT_FALSE(r.charge);
  EXPECT_EQ(verification::StatutDeSortie(r), 2);
  // La raison du système suit le chemin : « invalid ELF header », « erreur 193 », …
  ASSERT_EQ(r.constats.size(), 1u);
  const std::string& texte = r.constats[0].texte;
  const std::size_t fin = texte.find("faux.so » (");
  ASSERT_NE(fin, std::string::npos) << texte;
  // Requires at least one byte between the parentheses. If the fragment starts at 20, an empty «
  // () » would end the text at 20 plus the length of the closed form, so the size must be strictly
  // greater.
  EXPECT_GT(texte.size(), fin + std::string("faux.so » ()").size()) << texte;
  EXPECT_EQ(texte.back(), ')') << texte;
  // Windows system messages can carry a %1 placeholder for the file name; left unreplaced, it
  // would reach the user as is.
  EXPECT_EQ(texte.find("%1"), std::string::npos) << "le fichier à la place de %1 : " << texte;
  const std::string json = verification::EnJson(r);
  EXPECT_NE(json.find("\"charge\":false"), std::string::npos) << json;
  // The load failure also counts as an error in the JSON, although the exit status is 2 and not 1.
  EXPECT_NE(json.find("\"erreurs\":1"), std::string::npos) << json;
}

}  // namespace
