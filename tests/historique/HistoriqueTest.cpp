// Historique des tics : anneau borné, tour complet, marches, copies par numéro, attente des
// lecteurs et ajout concurrent.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "historique/Historique.h"

namespace {

using historique::TEntree;
using historique::THistorique;
using historique::TLot;
using namespace std::chrono_literals;

// Relevé reconnaissable : sa première entrée analogique porte la valeur k.
releve::TReleve Releve(double k) {
  releve::TReleve r;
  r.NoteEA(0, k);
  r.secondes = k / 5;
  return r;
}

releve::TDescriptionVoies Chargement(uint64_t n) {
  return {n, "pilote " + std::to_string(n), {{common::TGenre::EA, 0, "mesure", "x"}}, {}};
}

std::vector<double> Valeurs(const TLot& lot) {
  std::vector<double> v;
  for (const TEntree& e : lot.entrees) v.push_back(e.releve.ea[0]);
  return v;
}

std::vector<uint64_t> Numeros(const TLot& lot) {
  std::vector<uint64_t> v;
  for (const TEntree& e : lot.entrees) v.push_back(e.numero);
  return v;
}

TEST(Historique, LAnneauGardeLesDerniersRelevesDansLOrdreAuFilDesTours) {
  struct Cas {
    int ajouts;
    std::vector<double> gardes;  // capacité 4
  };
  const Cas cas[] = {
      {0, {}},
      {1, {1}},
      {4, {1, 2, 3, 4}},
      {5, {2, 3, 4, 5}},      // premier tour dépassé d'un
      {8, {5, 6, 7, 8}},      // tour complet, retombe sur la place 0
      {11, {8, 9, 10, 11}},   // au milieu du troisième tour
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ajouts);
    THistorique h(4);
    h.Decris(Chargement(1));
    for (int k = 1; k <= c.ajouts; ++k) h.Ajoute(Releve(k));
    const TLot lot = h.Copie(0, 100);
    EXPECT_EQ(Valeurs(lot), c.gardes);
    EXPECT_EQ(h.Taille(), c.gardes.size());
    EXPECT_EQ(lot.dernier, static_cast<uint64_t>(c.ajouts));
    // Chaque relevé garde le numéro de son ajout.
    for (const TEntree& e : lot.entrees) EXPECT_EQ(static_cast<double>(e.numero), e.releve.ea[0]);
  }
}

TEST(Historique, UneCopieSuitUnNumeroEtSeBorne) {
  THistorique h(5);
  h.Decris(Chargement(1));
  for (int k = 1; k <= 7; ++k) h.Ajoute(Releve(k));  // gardés : 3 à 7
  struct Cas {
    uint64_t apres;
    std::size_t maximum;
    std::vector<uint64_t> numeros;
  };
  const Cas cas[] = {
      {0, 100, {3, 4, 5, 6, 7}},  // les remplacés sont perdus
      {2, 100, {3, 4, 5, 6, 7}},
      {4, 100, {5, 6, 7}},
      {4, 2, {5, 6}},
      {6, 100, {7}},
      {7, 100, {}},
      {50, 100, {}},
      {0, 0, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.apres) + " / " + std::to_string(c.maximum));
    EXPECT_EQ(Numeros(h.Copie(c.apres, c.maximum)), c.numeros);
  }
  EXPECT_EQ(Numeros(h.Dernier()), (std::vector<uint64_t>{7}));
}

TEST(Historique, UnNouveauChargementVideLAnneauSansReprendreLesNumeros) {
  THistorique h(10);
  EXPECT_EQ(h.Marche(), 0u);
  EXPECT_TRUE(h.Dernier().entrees.empty());
  h.Decris(Chargement(1));
  EXPECT_EQ(h.Marche(), 1u);
  h.Ajoute(Releve(1));
  h.Ajoute(Releve(2));

  // Même chargement, formule changée : la description change, la marche et l'anneau restent.
  releve::TDescriptionVoies formule = Chargement(1);
  formule.voies[0].formule = "2*x";
  h.Decris(formule);
  EXPECT_EQ(h.Marche(), 1u);
  EXPECT_EQ(h.Taille(), 2u);
  EXPECT_EQ(h.Description(), formule);

  h.Decris(Chargement(2));
  EXPECT_EQ(h.Marche(), 2u);
  EXPECT_EQ(h.Taille(), 0u);
  EXPECT_TRUE(h.Copie(0, 10).entrees.empty());
  EXPECT_EQ(h.Description().detail, "pilote 2");
  h.Ajoute(Releve(3));
  const TLot lot = h.Copie(0, 10);
  EXPECT_EQ(Numeros(lot), (std::vector<uint64_t>{3}));
  EXPECT_EQ(lot.marche, 2u);
}

TEST(Historique, UneHeureDeTicsTientEnCinqMioSansQueLaMemoireBouge) {
  constexpr std::size_t kTicsParHeure = 3600 * 5;  // un tic toutes les 200 ms
  constexpr std::size_t kAjouts = kTicsParHeure + 2000;
  THistorique h;
  const std::size_t memoire = h.Memoire();
  // L'heure entière est gardée, et l'anneau annoncé tient en 5 Mio.
  EXPECT_EQ(h.Capacite(), kTicsParHeure);
  EXPECT_LE(memoire, 5u << 20);
  // L'annonce couvre au moins les relevés qu'il garde.
  EXPECT_GE(memoire, h.Capacite() * sizeof(releve::TReleve));

  h.Decris(Chargement(1));
  for (std::size_t k = 1; k <= kAjouts; ++k) h.Ajoute(Releve(static_cast<double>(k)));
  // Au-delà d'une heure, les plus anciens partent : exactement la dernière heure reste.
  EXPECT_EQ(h.Taille(), kTicsParHeure);
  const TLot lot = h.Copie(0, kAjouts);
  ASSERT_EQ(lot.entrees.size(), kTicsParHeure);
  EXPECT_EQ(lot.entrees.front().numero, kAjouts - kTicsParHeure + 1);
  EXPECT_EQ(lot.entrees.back().numero, kAjouts);
  // Rien n'est alloué en route : ni les ajouts ni une nouvelle marche ne changent la mémoire.
  EXPECT_EQ(h.Memoire(), memoire);
  h.Decris(Chargement(2));
  EXPECT_EQ(h.Memoire(), memoire);
  // Elle suit la capacité seule, entrée par entrée.
  EXPECT_EQ(THistorique(2 * kTicsParHeure).Memoire(), 2 * memoire);
  EXPECT_EQ(THistorique(1).Memoire() * kTicsParHeure, memoire);
}

TEST(Historique, UnLecteurEnAttenteSeReveillePourUnReleveUneMarcheOuUnArret) {
  struct Cas {
    const char* quoi;
    bool neuf;  // ce que rend Attends
  };
  const Cas cas[] = {{"relevé", true}, {"marche", true}, {"arrêt", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    THistorique h(4);
    h.Decris(Chargement(1));
    std::atomic<bool> arret{false}, attend{false};
    bool neuf = true;
    // Délai bien au-delà du test : seul le réveil peut le finir.
    std::thread lecteur([&] {
      attend = true;
      neuf = h.Attends(0, 1, 1h, &arret);
    });
    while (!attend) std::this_thread::yield();
    if (std::string(c.quoi) == "relevé") {
      h.Ajoute(Releve(1));
    } else if (std::string(c.quoi) == "marche") {
      h.Decris(Chargement(2));
    } else {
      arret = true;
      h.Reveille();
    }
    lecteur.join();
    EXPECT_EQ(neuf, c.neuf);
  }
  // Sans rien de neuf, le délai finit l'attente.
  THistorique h(4);
  EXPECT_FALSE(h.Attends(0, 0, 1ms));
  h.Ajoute(Releve(1));
  EXPECT_TRUE(h.Attends(0, 0, 1h)) << "déjà là : pas d'attente";
}

TEST(Historique, DesLecteursConcurrentsNeVoientQueDesRelevesEntiersEtConsecutifs) {
  constexpr int kAjouts = 20000;
  THistorique h(64);
  h.Decris(Chargement(1));
  std::atomic<bool> fini{false};
  std::vector<std::thread> lecteurs;
  std::atomic<int> fautes{0};
  for (int l = 0; l < 3; ++l) {
    lecteurs.emplace_back([&] {
      uint64_t vu = 0;
      while (!fini || vu < kAjouts) {
        h.Attends(vu, 1, 10ms);
        const TLot lot = h.Copie(vu, 16);
        for (const TEntree& e : lot.entrees) {
          // Un relevé à moitié écrit aurait des champs d'ajouts différents.
          if (e.numero <= vu || e.releve.ea[0] != static_cast<double>(e.numero) ||
              e.releve.secondes != e.releve.ea[0] / 5)
            ++fautes;
          vu = e.numero;
        }
        if (lot.entrees.empty() && fini) vu = lot.dernier;
      }
    });
  }
  for (int k = 1; k <= kAjouts; ++k) h.Ajoute(Releve(k));
  fini = true;
  for (std::thread& t : lecteurs) t.join();
  EXPECT_EQ(fautes, 0);
  EXPECT_EQ(h.Dernier().entrees.at(0).numero, static_cast<uint64_t>(kAjouts));
}

}  // namespace
