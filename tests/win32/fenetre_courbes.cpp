// Courbes dans le navigateur depuis la vraie fenêtre Win32 : le clic droit sur une page offre
// le menu, qui démarre le serveur et ouvre l'adresse ; l'API répond sous wine comme sous Linux.
#include <httplib.h>

#include <regex>
#include <string>
#include <vector>

#include "EssaiFenetre.h"
#include "Repondeur.h"
#include "support/DossierTemporaire.h"
#include "support/Pilotes.h"
#include "win32/Larges.h"

namespace {

std::string menuVu;  // textes des articles du menu surgi, séparés par « | »
int choisi = 0;      // rang de l'article à choisir

// Minuterie du fil, qui tourne dans la boucle du menu : lit le menu puis choisit son article au
// clavier (flèche bas jusqu'à lui, Entrée), comme l'utilisateur.
void CALLBACK ChoisitMenu(HWND, UINT, UINT_PTR minuterie, DWORD) {
  const HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu == nullptr || !IsWindowVisible(menu)) return;
  KillTimer(nullptr, minuterie);
  const auto h = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
  for (int k = 0; h != nullptr && k < GetMenuItemCount(h); ++k) {
    wchar_t texte[128] = {};
    GetMenuStringW(h, static_cast<UINT>(k), texte, 128, MF_BYPOSITION);
    menuVu += (k > 0 ? "|" : "") + EnUtf8(texte);
  }
  for (int k = 0; k <= choisi; ++k) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace

class Courbes : public EssaiFenetre {
 protected:
  // Clic droit (WM_CONTEXTMENU, que les enfants remontent) au milieu d'une page.
  // La fenêtre d'abord au premier plan, comme sous la souris : la boîte de confirmation qui
  // vient de se fermer peut le lui avoir laissé un instant, et un menu surgi d'une fenêtre qui
  // ne l'a pas se ferme aussitôt.
  void ClicDroit(HWND page, int article = 0) {
    ASSERT_TRUE(PremierPlan(Handle()));
    menuVu.clear();
    choisi = article;
    RECT r{};
    GetWindowRect(page, &r);
    const UINT_PTR minuterie = SetTimer(nullptr, 0, 50, ChoisitMenu);
    SendMessageW(page, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page),
                 MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    KillTimer(nullptr, minuterie);
  }
};

TEST_F(Courbes, ClicDroitSurUnePageOuvreLesCourbesDuPiloteCharge) {
  std::vector<std::string> ouvertes;
  fenetre->ouvreNavigateur = [&](const std::string& adresse) { ouvertes.push_back(adresse); };
  support::DossierTemporaire dossier;
  enregistrement::TReglages reglages;
  reglages.chemin = dossier.Chemin("enregistrements.sqlite");
  fenetre->Programme().Enregistre(reglages);
  {
    TRepondeur repondeur;
    repondeur.Ajoute([](HWND boite) { TRepondeur::Clique(boite, "&Oui"); });
    fenetre->Programme().ChargeAuDepart(support::CheminPilote("simulateur"));
    ASSERT_EQ(repondeur.Donnees(), 1);
  }
  ClicDroit(fenetre->Page(fenetre::TPage::tabEA).Handle());
  EXPECT_EQ(menuVu, "Courbes dans le navigateur|Enregistrements");
  ASSERT_EQ(ouvertes.size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(ouvertes[0], m, std::regex(R"(http://127\.0\.0\.1:(\d+)/\?jeton=([0-9a-f]{32}))")))
      << ouvertes[0];
  const int port = std::stoi(m[1]);
  const std::string jeton = m[2];

  httplib::Client client("127.0.0.1", port);
  const httplib::Result sans = client.Get("/api/voies");
  ASSERT_TRUE(sans);
  EXPECT_EQ(sans->status, 403);
  const httplib::Result voies = client.Get("/api/voies?jeton=" + jeton);
  ASSERT_TRUE(voies);
  EXPECT_EQ(voies->status, 200);
  EXPECT_NE(voies->body.find("Simulateur"), std::string::npos) << voies->body;
  const httplib::Result csv = client.Get("/api/historique.csv?jeton=" + jeton);
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->status, 200);
  EXPECT_NE(csv->body.find("Heure;Secondes"), std::string::npos);

  // Un autre clic droit rouvre la même adresse : un seul serveur.
  ClicDroit(fenetre->Page(fenetre::TPage::Aide).Handle());
  ASSERT_EQ(ouvertes.size(), 2u);
  EXPECT_EQ(ouvertes[1], ouvertes[0]);

  // « Enregistrements » : la même page, sur les marches enregistrées, dont celle-ci.
  ClicDroit(fenetre->Page(fenetre::TPage::Aide).Handle(), 1);
  ASSERT_EQ(ouvertes.size(), 3u);
  EXPECT_EQ(ouvertes[2], ouvertes[0] + "#enregistrements");
  // La marche écrite (le fil d'écriture a sa période) avant de la demander.
  enregistrement::TEnregistreur& enregistreur = fenetre->Programme().Enregistrement()->Enregistreur();
  enregistreur.Vide();
  const std::optional<std::string> message = enregistreur.Message();
  EXPECT_FALSE(message) << *message;
  const httplib::Result marches = client.Get("/api/marches?jeton=" + jeton);
  ASSERT_TRUE(marches);
  EXPECT_EQ(marches->status, 200);
  EXPECT_NE(marches->body.find("\"etat\":\"en cours\""), std::string::npos) << marches->body;
  EXPECT_NE(marches->body.find("simulateur.dll"), std::string::npos) << marches->body;
}
