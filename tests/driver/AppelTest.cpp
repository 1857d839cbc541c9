// Garde des appels au pilote : un pilote écrit en convention C (cdecl) au lieu de stdcall est
// appelé sans que la pile du programme bouge. En Windows 32 bits, la garde mesure ce que chaque
// appel y laisse (4 octets par mot d'argument) et le chargement le dit une fois ; ailleurs il
// n'y a qu'une convention, et rien n'est dit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver/Appel.h"
#include "monitor/Chargement.h"
#include "driver/Pilote.h"
#include "support/FenetreMemoire.h"
#include "support/Pilotes.h"

namespace {

using support::CheminPilote;

constexpr bool kGarde = LUMO_APPEL_GARDE;

TEST(Appel, ChaquePointCdeclRendSaValeurEtLaPileEstRemise) {
  const driver::TPilote p = driver::ChargePilote(CheminPilote("cdecl"));
  ASSERT_NE(p.stdead, nullptr);
  const uint64_t avant = driver::AppelsDerives();
  const struct {
    const char* point;
    std::function<void()> appel;
    int32_t derive;  // octets d'arguments laissés par une fonction cdecl
  } cas[] = {
      {"stddetail", [&] { EXPECT_EQ(driver::CopieTexte(p.stddetail()), "Pilote en convention C"); }, 0},
      {"stdnead", [&] { EXPECT_EQ(driver::CopieTexte(p.stdnead(1)), "Compteur"); }, 4},
      {"stdsad", [&] { EXPECT_EQ(p.stdsad(0, 2.5), 2.5); }, 12},
      {"stdrsad", [&] { EXPECT_EQ(p.stdrsad(0), 2.5); }, 4},
      {"stdsb", [&] { p.stdsb(0, 1); }, 8},
      {"stdrsb", [&] { EXPECT_EQ(p.stdrsb(0), 1); }, 4},
      {"stdeb", [&] { EXPECT_EQ(p.stdeb(0), 1); }, 4},
      {"stdead", [&] { EXPECT_GT(p.stdead(1), 0); }, 4},
  };
  int derives = 0;
  for (const auto& c : cas) {
    c.appel();
    EXPECT_EQ(driver::DerniereDerive(), kGarde ? c.derive : 0) << c.point;
    derives += kGarde && c.derive != 0;
  }
  // Sans la garde, chaque appel laisserait 4 octets : 40 Ko de pile perdus, le retour égaré.
  double somme = 0;
  for (int n = 0; n < 10000; ++n) somme += p.stdead(1);
  EXPECT_GT(somme, 0);
  EXPECT_EQ(driver::AppelsDerives() - avant, uint64_t(derives + (kGarde ? 10000 : 0)));
}

TEST(Appel, UnPiloteStdcallNeDeplaceRien) {
  const driver::TPilote p = driver::ChargePilote(CheminPilote("simulateur"));
  const uint64_t avant = driver::AppelsDerives();
  p.stdsad(0, 1.5);
  EXPECT_EQ(driver::DerniereDerive(), 0);
  EXPECT_EQ(p.stdrsad(0), 1.5);
  p.stdsb(0, 0);
  EXPECT_EQ(driver::CopieTexte(p.stdnead(0)), "Sinus (V)");
  EXPECT_EQ(driver::AppelsDerives(), avant);
}

// Le chargement dit la faute une fois, à sa toute fin ; rien pour un pilote correct.
TEST(Appel, LeChargementDitLaConventionFautiveUneFois) {
  for (const char* nom : {"simulateur", "cdecl"}) {
    support::FenetreMemoire fenetre;
    driver::TLumoCommun etat;
    fenetre.RepondOuvrir(CheminPilote(nom));
    monitor::choixpiloteClick(etat, fenetre, {});
    EXPECT_EQ(fenetre.confirmations.size(), 1u) << nom;
    const bool fautif = kGarde && std::string(nom) == "cdecl";
    EXPECT_EQ(fenetre.erreurs, fautif ? std::vector<std::string>{monitor::kConventionFautive}
                                      : std::vector<std::string>{})
        << nom;
  }
}

}  // namespace
