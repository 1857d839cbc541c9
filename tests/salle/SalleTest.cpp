// La salle : chaque poste, son état, sa description, ses relevés les plus récents ; bornée
// contre tout publieur (postes en trop, messages refusés, file d'un poste pleine), et servie à
// tour de rôle : un poste qui inonde ne retarde pas les autres.
#include "salle/Salle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "releve/Messages.h"

namespace {

using common::TGenre;

// Only detail varies, so Description("").voies equals the channel list of any station built here,
// which the history check relies on. The two channels, EA 0 and SB 0, are the ones Releve fills
// in.
releve::TDescriptionVoies Description(const std::string& detail) {
  releve::TDescriptionVoies d;
  d.detail = detail;
  d.pilote = "/opt/lumo/pilotes/simulateur.so";
  d.voies = {{TGenre::EA, 0, "Sinus (V)", "x"}, {TGenre::SB, 0, "Relais 0", ""}};
  return d;
}

// Builds the JSON payload of reading n in run marche. Both time fields derive from n at 200 ms a
// step: n = 5 gives the base instant plus 1 s, and secondes = 1.0. The same n comes back as numero
// once the message is received.
std::string Releve(int64_t marche, uint64_t n, double valeur) {
  releve::TReleve r;
  r.instant = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000) + std::chrono::milliseconds(200 * n));
  r.secondes = 0.2 * static_cast<double>(n);
  r.NoteEA(0, valeur);
  r.NoteSB(0, 1);
  return releve::JsonReleve(r, marche, n);
}

// Observateur qui note ce que le fil de traitement lui passe, et peut le retenir.
struct TTemoin {
  // Guards retenu, bloque and vus, which the test thread and the processing thread share. The
  // tests read vus without it, but only after Vide().
  std::mutex verrou;
  std::condition_variable change;
  // The test sets retenu to ask for a hold; the observer sets bloque to report that it has been
  // entered.
  bool retenu = false, bloque = false;
  std::vector<std::string> vus;  // « poste:n » ou « poste:description »
  // The lambda captures this, so the witness must outlive the room that calls it. The tests
  // declare it before the TSalle, which is therefore destroyed first.
  salle::TObservateur Observateur() {
    return [this](const std::string& poste, const releve::TDescriptionRecue*, const releve::TReleveRecu* r) {
      std::unique_lock<std::mutex> garde(verrou);
      vus.push_back(poste + ":" + (r ? std::to_string(r->numero) : "description"));
      bloque = true;
      change.notify_all();
      // The wait gives up verrou while held, which lets AttendsBloque and Relache take it. When
      // retenu is false it returns at once with the lock still held, so bloque goes true then
      // false without another thread seeing it.
      change.wait(garde, [this] { return !retenu; });
      bloque = false;
    };
  }
  // Call this before sending the message to be held; a message already past the observer will not
  // stop, and AttendsBloque would then wait for another one.
  void Retiens() {
    std::lock_guard<std::mutex> garde(verrou);
    retenu = true;
  }
  void AttendsBloque() {
    std::unique_lock<std::mutex> garde(verrou);
    change.wait(garde, [this] { return bloque; });
  }
  // The inner scope frees verrou before the notification, so the woken observer does not run
  // straight into a lock still held here.
  void Relache() {
    {
      std::lock_guard<std::mutex> garde(verrou);
      retenu = false;
    }
    change.notify_all();
  }
};

TEST(Salle, ChaquePosteSonEtatSaDescriptionSesRelevesLesPlusRecents) {
  TTemoin temoin;
  salle::TSalle salle({}, temoin.Observateur());
  // banc-2 is sent first on purpose: Postes() must still list banc-1 first.
  for (const std::string poste : {"banc-2", "banc-1"}) {
    salle.Recoit("lumo/" + poste + "/etat", "en ligne");
    salle.Recoit("lumo/" + poste + "/description", releve::JsonDescription(Description("Simulateur " + poste), 7));
    for (uint64_t n = 1; n <= 5; ++n) salle.Recoit("lumo/" + poste + "/releve", Releve(7, n, 1.5 * n));
  }
  // Number 3 arrives after 5 with the value -1. It must change neither dernier nor the history,
  // which keeps 5 entries ending at 7.5 (1.5 * 5), yet the observer must still see it.
  salle.Recoit("lumo/banc-1/releve", Releve(7, 3, -1));  // en retard : rejoué par le poste
  salle.Vide();

  const std::vector<salle::TVuePoste> postes = salle.Postes();
  ASSERT_EQ(postes.size(), 2u);
  EXPECT_EQ(postes[0].nom, "banc-1");
  EXPECT_EQ(postes[1].nom, "banc-2");
  for (const salle::TVuePoste& p : postes) {
    SCOPED_TRACE(p.nom);
    EXPECT_EQ(p.enLigne, true);
    ASSERT_TRUE(p.description);
    EXPECT_EQ(p.description->marche, 7);
    EXPECT_EQ(p.description->description.detail, "Simulateur " + p.nom);
    ASSERT_TRUE(p.dernier);
    EXPECT_EQ(p.dernier->numero, 5u) << "le relevé en retard ne remplace pas le plus récent";
    EXPECT_EQ(p.dernier->releve.ea[0], 7.5);
    EXPECT_EQ(p.compteurs, salle::TCompteurs{});
    const std::shared_ptr<const historique::THistorique> h = salle.Historique(p.nom);
    ASSERT_TRUE(h);
    const historique::TLot lot = h->Copie(0, 100, true);
    ASSERT_EQ(lot.entrees.size(), 5u);
    EXPECT_EQ(lot.entrees.back().releve.ea[0], 7.5);
    ASSERT_TRUE(lot.description);
    EXPECT_EQ(lot.description->voies, Description("").voies);
  }
  // L'enregistrement de la salle reçoit tout, le relevé en retard compris.
  EXPECT_EQ(std::count(temoin.vus.begin(), temoin.vus.end(), "banc-1:3"), 2);
  // Per station, one description and five readings make 6 calls; two stations give 12, and the
  // late reading makes 13. State messages do not reach the observer.
  EXPECT_EQ(temoin.vus.size(), 2u * 6 + 1);

  const auto depuis = salle.Poste("banc-1")->depuis;
  salle.Recoit("lumo/banc-1/etat", "hors ligne");
  salle.Vide();
  EXPECT_EQ(salle.Poste("banc-1")->enLigne, false);
  // Equality is accepted because both state changes may fall on the same clock value.
  EXPECT_GE(salle.Poste("banc-1")->depuis, depuis);
  EXPECT_FALSE(salle.Poste("banc-9"));
}

TEST(Salle, BorneeContreLesPublieurs) {
  salle::TReglagesSalle reglages;
  reglages.postesMax = 3;
  reglages.octetsParPoste = 4096;
  TTemoin temoin;
  salle::TSalle salle(reglages, temoin.Observateur());
  // With postesMax at 3, p1 to p3 take the places, and p4 and p5 make up the 2 refused stations.
  for (int k = 1; k <= 5; ++k) salle.Recoit("lumo/p" + std::to_string(k) + "/etat", "en ligne");
  salle.Recoit("lumo/p1/releve", "{pas du JSON");
  salle.Recoit("lumo/p1/releve", "\xFF\xFE");
  // One byte over the limit is enough for a refusal, charged to p2 alone.
  salle.Recoit("lumo/p2/description", std::string(releve::kChargeMax + 1, ' '));
  salle.Recoit("lumo/p3/etat", "peut-être");
  // A foreign prefix and an unexpected subject count as the room's 2 refused subjects. The second
  // one names p1 but leaves that station's own count at 2, from the two bad readings.
  salle.Recoit("autre/p1/etat", "en ligne");
  salle.Recoit("lumo/p1/consigne/SA0", "1");
  salle.Vide();
  EXPECT_EQ(salle.Postes().size(), 3u);
  EXPECT_EQ(salle.PostesRefuses(), 2u);
  EXPECT_EQ(salle.SujetsRefuses(), 2u);
  EXPECT_EQ(salle.Poste("p1")->compteurs.refuses, 2u);
  EXPECT_EQ(salle.Poste("p1")->compteurs.dernierRefus, "JSON invalide");
  EXPECT_EQ(salle.Poste("p2")->compteurs.refuses, 1u);
  EXPECT_EQ(salle.Poste("p3")->compteurs.dernierRefus, "état inconnu");

  // Le traitement retenu, la file de p1 se remplit jusqu'à sa borne : le reste est perdu, compté.
  temoin.Retiens();
  salle.Recoit("lumo/p1/releve", Releve(7, 1, 0));
  // Reading 1 must be inside the observer before the flood starts; otherwise processing could
  // drain the queue meanwhile and the losses would depend on timing.
  temoin.AttendsBloque();
  for (uint64_t n = 2; n <= 100; ++n) salle.Recoit("lumo/p1/releve", Releve(7, n, 0));
  temoin.Relache();
  salle.Vide();
  const salle::TCompteurs c = salle.Poste("p1")->compteurs;
  EXPECT_GT(c.perdus, 0u);
  EXPECT_LT(c.perdus, 99u);
  // The sum holds only if the newest readings are the ones dropped: with 60 lost, for instance,
  // the last one kept would be number 40.
  EXPECT_EQ(salle.Poste("p1")->dernier->numero + c.perdus, 100u) << "gardés dans l'ordre, les derniers perdus";
}

TEST(Salle, UnPosteAuDelaDeSaCadenceNePerdQueSesMessages) {
  salle::TReglagesSalle reglages;
  reglages.cadence = 0;  // rien ne se remplit pendant l'essai : la rafale seule compte
  reglages.rafale = 3;
  salle::TSalle salle(reglages);
  // With a burst of 3 and no refill, readings 1 to 3 pass and 4 and 5 are lost. The next station
  // still gets its reading through, since the allowance is counted per station.
  for (uint64_t n = 1; n <= 5; ++n) salle.Recoit("lumo/rapide/releve", Releve(1, n, 0));
  salle.Recoit("lumo/calme/releve", Releve(1, 1, 0));
  salle.Vide();
  EXPECT_EQ(salle.Poste("rapide")->compteurs.perdus, 2u);
  EXPECT_EQ(salle.Poste("rapide")->dernier->numero, 3u) << "les premiers gardés, dans la rafale";
  EXPECT_EQ(salle.Poste("calme")->compteurs.perdus, 0u);
  EXPECT_EQ(salle.Poste("calme")->dernier->numero, 1u);
}

TEST(Salle, UnPosteQuiInondeNeRetardePasLesAutres) {
  TTemoin temoin;
  salle::TSalle salle({}, temoin.Observateur());
  temoin.Retiens();
  salle.Recoit("lumo/inonde/releve", Releve(1, 1, 0));
  // inonde:1 is now at index 0 of vus, and the 299 readings that follow pile up ahead of calme's
  // single one.
  temoin.AttendsBloque();
  for (uint64_t n = 2; n <= 300; ++n) salle.Recoit("lumo/inonde/releve", Releve(1, n, 0));
  salle.Recoit("lumo/calme/releve", Releve(1, 1, 0));
  temoin.Relache();
  salle.Vide();
  const auto calme = std::find(temoin.vus.begin(), temoin.vus.end(), "calme:1");
  ASSERT_NE(calme, temoin.vus.end());
  // Index 1 or 2 is allowed, as one more inonde reading may be served before the turn passes to
  // calme. A single first-in, first-out queue would put it at index 300.
  EXPECT_LE(calme - temoin.vus.begin(), 2) << "servi au tour suivant, pas après les 299 autres";
  // 300 readings from inonde plus one from calme: the default settings must hold the whole backlog
  // without loss.
  EXPECT_EQ(temoin.vus.size(), 301u);
}

}  // namespace
