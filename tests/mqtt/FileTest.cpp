// File entre le tic et le client MQTT : bornée, le plus ancien relevé part et sa place est
// gardée pour le rejeu ; état et description jamais perdus, remplacés par le plus récent ; le
// client réveillé par un message ou par l'arrêt.
#include "mqtt/File.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

// L'instant d'un relevé : 1 ms par numéro, 1 s de plus par marche.
mqtt::TMessage Releve(int64_t marche, uint64_t n) {
  return {"lumo/p/releve", std::to_string(n), false, marche, n, marche * 1'000'000 + static_cast<int64_t>(n) * 1000, std::nullopt};
}
mqtt::TMessage Autre(const std::string& sujet, const std::string& charge) { return mqtt::MessageGarde(sujet, charge); }

TEST(File, PleineElleLaissePartirLesPlusAnciensRelevesEtGardeLeurPlace) {
  mqtt::TFile file(4);
  file.Ajoute(Autre("lumo/p/description", "d1"));
  for (uint64_t n = 1; n <= 6; ++n) file.Ajoute(Releve(7, n));  // 1 et 2 et 3 perdus
  file.Ajoute(Autre("lumo/p/description", "d2"));              // remplace d1, ne compte pas
  file.Ajoute(Releve(8, 1));                                    // 4 perdu : autre marche
  EXPECT_EQ(file.Perdus(), 4u);
  EXPECT_EQ(file.Trous(), (std::vector<mqtt::TTrou>{{7, 1, 4, 7'001'000}}));
  EXPECT_TRUE(file.Trous().empty()) << "rendus une fois";

  std::vector<std::string> pris;
  while (std::optional<mqtt::TMessage> m = file.Prends(0ms)) pris.push_back(m->sujet + "=" + m->charge);
  EXPECT_EQ(pris, (std::vector<std::string>{"lumo/p/description=d2", "lumo/p/releve=5", "lumo/p/releve=6",
                                            "lumo/p/releve=1"}));
}

TEST(File, LesTrousSuiventLesNumerosEtLesMarches) {
  mqtt::TFile file(1);
  for (const auto& [marche, n] : {std::pair<int64_t, uint64_t>{1, 10}, {1, 11}, {1, 12}, {1, 20}, {2, 1}, {2, 2}, {2, 3}})
    file.Ajoute(Releve(marche, n));
  // Chaque ajout pousse le précédent : perdus 10, 11, 12, 20, 1, 2 ; reste (2, 3).
  EXPECT_EQ(file.Trous(), (std::vector<mqtt::TTrou>{{1, 10, 12, 1'010'000}, {1, 20, 20, 1'020'000}, {2, 1, 2, 2'001'000}}));
  EXPECT_EQ(file.Taille(), 1u);

  // Pris puis perdus en route : trous de même, un autre message n'en fait pas.
  file.Manque(Releve(2, 3));
  file.Manque(Releve(2, 4));
  file.Manque(Autre("lumo/p/etat", "en ligne"));
  EXPECT_EQ(file.Trous(), (std::vector<mqtt::TTrou>{{2, 3, 4, 2'003'000}}));
}

// Un état ou une description réveille le client ; un relevé l'attend à son prochain passage.
TEST(File, LeClientEstReveilleParUnMessageOuParLArret) {
  mqtt::TFile file(8);
  std::optional<mqtt::TMessage> recu;
  std::thread client([&] { recu = file.Prends(60s); });
  file.Ajoute(Autre("lumo/p/etat", "en ligne"));
  client.join();
  ASSERT_TRUE(recu);
  EXPECT_EQ(recu->charge, "en ligne");
  file.Ajoute(Releve(1, 1));
  recu = file.Prends(0ms);
  ASSERT_TRUE(recu);
  EXPECT_EQ(recu->numero, 1u);

  std::optional<mqtt::TMessage> apresArret = Releve(0, 0);
  std::thread attente([&] { apresArret = file.Prends(60s); });
  file.Arrete();
  attente.join();
  EXPECT_FALSE(apresArret);
}

}  // namespace
