// Les résumés des blocs de tics, sur de vraies bases : l'aperçu qui les lit est, colonne pour
// colonne et bit pour bit, celui que donne la définition tic par tic (calculée ici à part) ;
// chaque résumé écrit est celui de ses tics ; une reprise au milieu d'un bloc n'en écrit aucun
// de données partielles, et la construction comble ses trous ; un fichier des versions 1 et 2
// est résumé en fond pendant que l'enregistrement continue, son aperçu inchangé ; une marche
// de la salle, à trous, se dessine juste avant et après la construction de ses résumés.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "HorlogeEssai.h"
#include "Marches.h"
#include "enregistrement/Apercu.h"
#include "enregistrement/Construction.h"
#include "enregistrement/Ecrivain.h"
#include "enregistrement/Enregistreur.h"
#include "enregistrement/EnregistreurSalle.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Resume.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "support/DossierTemporaire.h"

namespace {

using common::TGenre;
using enregistrement::TApercu;
using enregistrement::TBase;
using enregistrement::TLecture;
using enregistrement::TRequete;
using namespace std::chrono_literals;

constexpr int64_t kSeconde = 1'000'000;
constexpr int64_t kT0 = 1'700'000'000 * kSeconde;
constexpr int64_t kPanne = 30'000;      // après ce tic, trois heures sans tic
constexpr int64_t kFormule = 20'001;    // la formule de EA0 change à ce tic
constexpr int64_t kResume = 70'001;     // tics d'une marche d'essai : des blocs partiels au bout

int64_t Instant(int64_t n) { return kT0 + (n - 1) * 200'000 + (n > kPanne ? 3 * 3600 * kSeconde : 0); }

releve::TDescriptionVoies Description(const std::string& formule0) {
  releve::TDescriptionVoies d;
  d.chargement = 1;
  d.detail = "résumés";
  d.pilote = "/opt/pilotes/simulateur.so";
  d.voies = {{TGenre::EA, 0, "a0", formule0}, {TGenre::EA, 1, "a1", "x"}, {TGenre::EA, 2, "a2", "x"},
             {TGenre::EA, 3, "a3", "x"},      {TGenre::EA, 5, "jamais", "x"}, {TGenre::SA, 0, "s0", ""},
             {TGenre::EB, 0, "b0", ""},       {TGenre::EB, 1, "b1", ""},  {TGenre::EB, 2, "b2", ""},
             {TGenre::SB, 0, "c0", ""}};
  return d;
}

// Des valeurs qui éprouvent chaque règle : −0 et +0 à égalité, NaN et infini sautés, une voie
// scrutée par périodes, la formule de EA0 changée, des états binaires hors de 0 et 1.
releve::TReleve Releve(int64_t n) {
  releve::TReleve r;
  r.instant = enregistrement::Instant(Instant(n));
  r.secondes = static_cast<double>(n) * 0.2;
  const double v0 = std::sin(static_cast<double>(n) * 0.013) * 5;
  r.NoteEA(0, n >= kFormule ? 4 * v0 + 1 : v0, v0);
  r.NoteEA(1, n % 7 == 0 ? -0.0 : n % 11 == 0 ? 0.0 : static_cast<double>(n % 3 == 0));
  r.NoteEA(2, n % 97 == 0 ? std::nan("") : n % 101 == 0 ? INFINITY : static_cast<double>(n % 1000) * 0.5);
  if ((n / 3000) % 2 == 0) r.NoteEA(3, static_cast<double>(n % 13));
  r.NoteSA(0, static_cast<double>((n / 500) % 4) * 1.5);
  r.NoteEB(0, static_cast<int32_t>(n % 2));
  if (n % 3 != 0) r.NoteEB(1, static_cast<int32_t>((n / 7) % 2));
  r.NoteEB(2, n > 10'000 && n < 12'000 ? static_cast<int32_t>(n % 5) - 2 : static_cast<int32_t>(n % 2));
  r.NoteSB(0, static_cast<int32_t>((n >> 3) & 1));
  return r;
}

// Les tics premier…dernier écrits par l'écrivain, par lots comme le fil d'écriture.
void Ecrit(TBase& base, enregistrement::TEcrivain& e, int64_t premier, int64_t dernier) {
  std::vector<enregistrement::TElement> lot;
  const auto vide = [&](int64_t n) {
    enregistrement::TTransaction t(base);
    e.Ecrit(base, lot, Instant(n));
    t.Valide();
    lot.clear();
  };
  for (int64_t n = premier; n <= dernier; ++n) {
    if (n == 1 || n == kFormule)
      lot.emplace_back(enregistrement::TDescriptionDatee{Description(n == 1 ? "x" : "4*x+1"),
                                                         enregistrement::Instant(Instant(n))});
    lot.emplace_back(Releve(n));
    if (lot.size() >= 4096) vide(n);
  }
  vide(dernier);
}

std::vector<uint64_t> Bits(const std::vector<double>& v) {
  std::vector<uint64_t> b;
  for (double x : v) b.push_back(std::bit_cast<uint64_t>(x));
  return b;
}

struct TTic {
  int64_t n, instant;
  releve::TReleve r;
};

std::vector<TTic> Tics(TLecture& lecture, int64_t marche) {
  std::vector<TTic> tics;
  lecture.Parcourt(marche, [&](int64_t n, const releve::TReleve& r) {
    tics.push_back({n, enregistrement::Microsecondes(r.instant), r});
    return true;
  });
  return tics;
}

double Valeur(const enregistrement::TVoieEnregistree& v, const releve::TReleve& r) {
  switch (v.genre) {
    case TGenre::EA: return r.ea[v.indice];
    case TGenre::SA: return r.sa[v.indice];
    case TGenre::EB: return r.eb[v.indice];
    case TGenre::SB: return r.sb[v.indice];
  }
  return 0;
}

// L'aperçu par sa définition : colonne k = ⌊(t − debut)·largeur / (fin − debut + 1)⌋ pour chaque
// tic de [debut, fin] ; le premier point garde sa place à égalité.
TApercu Definition(TLecture& lecture, const std::vector<TTic>& tics, int64_t marche, int largeur, int64_t de,
                   int64_t a) {
  TApercu x;
  x.largeur = largeur;
  x.voies = lecture.Voies(marche);
  x.min.assign(x.voies.size(), std::vector<double>(static_cast<std::size_t>(largeur), std::nan("")));
  x.max = x.min;
  if (tics.empty()) return x;
  x.debut = de > 0 ? std::max(de, tics.front().instant) : tics.front().instant;
  x.fin = a > 0 ? std::min(a, tics.back().instant) : tics.back().instant;
  if (x.fin < x.debut) x.fin = x.debut;
  for (const TTic& t : tics) {
    if (t.instant < x.debut || t.instant > x.fin) continue;
    ++x.tics;
    const auto k = static_cast<std::size_t>((t.instant - x.debut) * largeur / (x.fin - x.debut + 1));
    for (std::size_t v = 0; v < x.voies.size(); ++v) {
      const double y = Valeur(x.voies[v], t.r);
      if (!t.r.Scrutee(x.voies[v].genre, x.voies[v].indice) || !std::isfinite(y)) continue;
      if (std::isnan(x.min[v][k]) || y < x.min[v][k]) x.min[v][k] = y;
      if (std::isnan(x.max[v][k]) || y > x.max[v][k]) x.max[v][k] = y;
    }
  }
  return x;
}

void ExpectMemes(const TApercu& a, const TApercu& b) {
  EXPECT_EQ(a.debut, b.debut);
  EXPECT_EQ(a.fin, b.fin);
  EXPECT_EQ(a.tics, b.tics);
  ASSERT_EQ(a.voies.size(), b.voies.size());
  for (std::size_t v = 0; v < a.voies.size(); ++v) {
    SCOPED_TRACE(a.voies[v].nom);
    EXPECT_EQ(Bits(a.min[v]), Bits(b.min[v]));
    EXPECT_EQ(Bits(a.max[v]), Bits(b.max[v]));
  }
}

struct TPlage {
  const char* nom;
  int largeur;
  int64_t de, a;  // µs ; 0 : sans borne
};

// Plages bornées dans les blocs, entières, étroites, à cheval sur la panne ou dedans.
std::vector<TPlage> Plages(int64_t dernier) {
  return {
      {"entière", 1000, 0, 0},
      {"une colonne", 1, 0, 0},
      {"largeur maximale", enregistrement::kLargeurApercuMax, 0, 0},
      {"bornes dans des blocs", 997, Instant(1234) + 17, Instant(dernier - 4567) - 3},
      {"zoom étroit", 300, Instant(kFormule - 5), Instant(kFormule + 4)},
      {"une heure", 1000, Instant(dernier / 2), Instant(dernier / 2) + 3600 * kSeconde},
      {"autour de la panne", 50, Instant(kPanne - 100), Instant(kPanne + 100)},
      {"dans la panne", 20, Instant(kPanne) + 3600 * kSeconde, Instant(kPanne) + 7200 * kSeconde},
      {"avant le début", 640, Instant(1) - 3600 * kSeconde, Instant(9000)},
      {"après la fin", 10, Instant(dernier) - 10 * kSeconde, Instant(dernier) + 3600 * kSeconde},
  };
}

void ExpectApercusJustes(const std::string& chemin, int64_t marche, int64_t dernier) {
  TLecture lecture(chemin);
  const std::vector<TTic> tics = Tics(lecture, marche);
  for (const TPlage& p : Plages(dernier)) {
    SCOPED_TRACE(p.nom);
    ExpectMemes(enregistrement::Apercu(lecture, marche, p.largeur, p.de, p.a),
                Definition(lecture, tics, marche, p.largeur, p.de, p.a));
  }
}

// Chaque résumé écrit est celui de ses tics ; rend, par niveau, les blocs écrits.
std::vector<std::vector<int64_t>> ResumesJustes(const std::string& chemin, int64_t marche) {
  TLecture lecture(chemin);
  std::vector<TTic> tics = Tics(lecture, marche);
  std::vector<std::vector<int64_t>> blocs(enregistrement::kNiveaux + 1);
  TRequete r(lecture.Base(), "SELECT niveau, bloc, tics, premier, dernier, valeurs FROM resumes WHERE marche = ?");
  r.Lie(1, marche);
  while (r.Pas()) {
    const int niveau = static_cast<int>(r.Entier(0));
    const int64_t bloc = r.Entier(1), taille = enregistrement::TailleBloc(niveau);
    SCOPED_TRACE("niveau " + std::to_string(niveau) + ", bloc " + std::to_string(bloc));
    blocs.at(static_cast<std::size_t>(niveau)).push_back(bloc);
    const auto s = enregistrement::DesserreResume(r.Blob(5), r.Entier(2), r.Entier(3), r.Entier(4));
    if (!s) {
      ADD_FAILURE() << "résumé illisible";
      continue;
    }
    EXPECT_EQ(s->tics, taille);
    EXPECT_EQ(s->premier, Instant(bloc * taille + 1));
    EXPECT_EQ(s->dernier, Instant((bloc + 1) * taille));
    for (TGenre g : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB})
      for (int i = 0; i < common::NbPlaces(g); ++i) {
        bool point = false;
        double bas = 0, haut = 0;
        for (int64_t n = bloc * taille + 1; n <= (bloc + 1) * taille; ++n) {
          const releve::TReleve& t = tics.at(static_cast<std::size_t>(n - 1)).r;
          const double y = Valeur({g, i, ""}, t);
          if (!t.Scrutee(g, i) || !std::isfinite(y)) continue;
          if (!point || y < bas) bas = y;
          if (!point || y > haut) haut = y;
          point = true;
        }
        EXPECT_EQ(s->Point(g, i), point) << common::NomGenre(g) << i;
        if (!point || !s->Point(g, i)) continue;
        EXPECT_EQ(std::bit_cast<uint64_t>(s->Bas(g, i)), std::bit_cast<uint64_t>(bas)) << common::NomGenre(g) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(s->Haut(g, i)), std::bit_cast<uint64_t>(haut)) << common::NomGenre(g) << i;
      }
  }
  return blocs;
}

int64_t Resumee(TBase& base, int64_t marche) {
  TRequete r(base, "SELECT resumee FROM marches WHERE id = ?");
  return r.Lie(1, marche).Pas() ? r.Entier(0) : -1;
}

// Les blocs entiers d'une marche de `tics` tics, sauf ceux qui tiennent le tic `trou`.
void ExpectBlocs(const std::vector<std::vector<int64_t>>& blocs, int64_t tics, int64_t trou = 0) {
  for (int niveau = 1; niveau <= enregistrement::kNiveaux; ++niveau) {
    SCOPED_TRACE(niveau);
    const int64_t taille = enregistrement::TailleBloc(niveau);
    std::vector<int64_t> attendus;
    for (int64_t b = 0; (b + 1) * taille <= tics; ++b)
      if (trou == 0 || (trou - 1) / taille != b) attendus.push_back(b);
    std::vector<int64_t> vus = blocs.at(static_cast<std::size_t>(niveau));
    std::sort(vus.begin(), vus.end());
    EXPECT_EQ(vus, attendus);
  }
}

TEST(Resumes, LAperçuParLesResumesEstCeluiTicParTic) {
  support::DossierTemporaire dossier;
  const std::string chemin = dossier.Chemin("enregistrements.sqlite");
  TBase base(chemin, TBase::TMode::Ecriture);
  ASSERT_TRUE(enregistrement::PrepareSchema(base));
  enregistrement::TEcrivain e;
  Ecrit(base, e, 1, kResume);  // en cours : les derniers blocs de chaque niveau partiels
  const int64_t marche = e.Etat().marche;
  EXPECT_EQ(Resumee(base, marche), 1);
  ExpectBlocs(ResumesJustes(chemin, marche), kResume);
  ExpectApercusJustes(chemin, marche, kResume);
}

// Base rouverte au milieu d'un bloc de chaque niveau : ces blocs ne sont pas écrits, la marche
// est à résumer ; finie, la construction les écrit.
TEST(Resumes, UneRepriseAuMilieuDUnBlocLaisseUnTrouQueLaConstructionComble) {
  support::DossierTemporaire dossier;
  const std::string chemin = dossier.Chemin("enregistrements.sqlite");
  constexpr int64_t kReprise = 5003, kDernier = 40'000;
  enregistrement::TEcrivain e;
  {
    TBase base(chemin, TBase::TMode::Ecriture);
    ASSERT_TRUE(enregistrement::PrepareSchema(base));
    Ecrit(base, e, 1, kReprise);
  }
  TBase base(chemin, TBase::TMode::Ecriture);
  ASSERT_TRUE(enregistrement::PrepareSchema(base));
  e.Retrouve(base);
  const int64_t marche = e.Etat().marche;
  ASSERT_EQ(e.Etat().tics, kReprise) << "la marche continue";
  Ecrit(base, e, kReprise + 1, kDernier);
  EXPECT_EQ(Resumee(base, marche), 0);
  ExpectBlocs(ResumesJustes(chemin, marche), kDernier, kReprise);
  ExpectApercusJustes(chemin, marche, kDernier);

  e.Finit(base, Instant(kDernier));
  const auto horloge = essais::THorlogeEssai::Cree();
  const std::atomic<bool> arret{false};
  enregistrement::TConstruction::Passe(base, 0, *horloge, arret);
  EXPECT_EQ(Resumee(base, marche), 1);
  ExpectBlocs(ResumesJustes(chemin, marche), kDernier);
  ExpectApercusJustes(chemin, marche, kDernier);
}

// Une marche de la salle : des numéros manquent (relevés perdus en route), ses tics arrivent à
// rebours par paquets, et ses résumés ne viennent que de la construction. L'aperçu est celui de
// la définition avant qu'elle ne la marque, puis avec les résumés de tous ses blocs complets.
TEST(Resumes, UneMarcheDeLaSalleATrousSeDessineJuste) {
  support::DossierTemporaire dossier;
  const std::string chemin = dossier.Chemin("salle.sqlite");
  constexpr int64_t kDernier = 6000;
  const auto manque = [](int64_t n) { return (n >= 700 && n < 1300) || (n > 4000 && n % 37 == 0); };
  enregistrement::TReglages reglages;
  reglages.chemin = chemin;
  {
    enregistrement::TEnregistreurSalle e(reglages);
    e.Decris({"banc-1", 1, Description("x"), enregistrement::Instant(Instant(1))});
    for (int64_t bout = kDernier; bout > 0; bout -= 500) {
      for (int64_t n = std::max<int64_t>(1, bout - 499); n <= bout; ++n)
        if (!manque(n)) e.Ajoute({"banc-1", 1, static_cast<uint64_t>(n), Releve(n)});
      e.Vide();
    }
  }
  int64_t marche = 0;
  {
    TLecture lecture(chemin);
    ASSERT_EQ(lecture.Marches().size(), 1u);
    marche = lecture.Marches()[0].id;
    EXPECT_EQ(lecture.DernierNumero(marche), kDernier);
    // Pas marquée : la construction lancée à l'ouverture a pu en écrire des blocs, pas tous.
    EXPECT_EQ(Resumee(lecture.Base(), marche), 0);
  }
  ExpectApercusJustes(chemin, marche, kDernier);

  {
    enregistrement::TEnregistreurSalle e(reglages);
    e.Vide();
    e.AttendsResumes();
  }
  TBase base(chemin, TBase::TMode::LectureSeule);
  EXPECT_EQ(Resumee(base, marche), 1);
  for (int niveau = 1; niveau <= 2; ++niveau) {
    SCOPED_TRACE(niveau);
    const int64_t taille = enregistrement::TailleBloc(niveau);
    std::vector<int64_t> attendus, vus;
    for (int64_t b = 0; (b + 1) * taille <= kDernier; ++b) {
      bool complet = true;
      for (int64_t n = b * taille + 1; n <= (b + 1) * taille; ++n) complet = complet && !manque(n);
      if (complet) attendus.push_back(b);
    }
    TRequete r(base, "SELECT bloc, tics FROM resumes WHERE marche = ? AND niveau = ? ORDER BY bloc");
    r.Lie(1, marche).Lie(2, int64_t{niveau});
    while (r.Pas()) {
      vus.push_back(r.Entier(0));
      EXPECT_EQ(r.Entier(1), taille);
    }
    EXPECT_FALSE(attendus.empty());
    EXPECT_EQ(vus, attendus);
  }
  ExpectApercusJustes(chemin, marche, kDernier);
}

std::string Fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Un fichier de la version 2 : une marche finie, écrite puis ramenée au schéma d'alors.
void EcritV2(const std::string& chemin, int64_t tics) {
  TBase base(chemin, TBase::TMode::Ecriture);
  ASSERT_TRUE(enregistrement::PrepareSchema(base));
  enregistrement::TEcrivain e;
  Ecrit(base, e, 1, tics);
  e.Finit(base, Instant(tics));
  base.Execute(
      "DROP INDEX marches_poste; ALTER TABLE marches DROP COLUMN poste; ALTER TABLE marches DROP COLUMN marche_poste; "
      "DROP TABLE resumes; ALTER TABLE marches DROP COLUMN resumee; PRAGMA user_version = 2");
}

std::vector<TApercu> Apercus(const std::string& chemin, int64_t dernier) {
  TLecture lecture(chemin);
  std::vector<TApercu> apercus;
  for (const auto& m : lecture.Marches())
    for (const TPlage& p : Plages(dernier)) apercus.push_back(enregistrement::Apercu(lecture, m.id, p.largeur, p.de, p.a));
  return apercus;
}

TEST(Resumes, UnFichierDesVersions1Et2EstResumeEnFondSonApercuInchange) {
  struct TCas {
    const char* nom;
    int64_t version, tics;  // tics de la plus longue marche
  };
  for (const TCas& cas : {TCas{"version 1", 1, 6}, TCas{"version 2", 2, 40'000}}) {
    SCOPED_TRACE(cas.nom);
    support::DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("enregistrements.sqlite");
    if (cas.version == 1)
      dossier.Ecrit("enregistrements.sqlite",
                    Fichier(std::string(LUMO_DOSSIER_SOURCES) + "/tests/enregistrement/marches-v1.sqlite"));
    else
      EcritV2(chemin, cas.tics);
    std::vector<int64_t> anciennes;
    for (const auto& m : TLecture(chemin).Marches()) anciennes.push_back(m.id);
    ASSERT_FALSE(anciennes.empty());
    // Lu tel quel, tic par tic, avant la montée ; puis une première ouverture arrêtée aussitôt :
    // ce qu'elle a écrit est juste, le reste viendra.
    const std::vector<TApercu> avant = Apercus(chemin, cas.tics);
    {
      enregistrement::TEnregistreur arrete({.chemin = chemin});
      arrete.Vide();  // ouverte : montée, construction lancée
    }
    for (int64_t id : anciennes) ResumesJustes(chemin, id);

    // L'enregistrement continue pendant la construction.
    {
      enregistrement::TEnregistreur e({.chemin = chemin});
      e.Decris(essais::Description(1));
      for (int n = 1; n <= 20; ++n) e.Ajoute(essais::Releve(n));
      e.Vide();
      e.AttendsResumes();
      const std::optional<std::string> message = e.Message();
      EXPECT_FALSE(message) << *message;
      EXPECT_EQ(e.Bilan().tics, 20);
    }
    TBase base(chemin, TBase::TMode::LectureSeule);
    EXPECT_EQ(enregistrement::VersionFichier(base), enregistrement::kVersionSchema);
    for (int64_t id : anciennes) {
      EXPECT_EQ(Resumee(base, id), 1);
      TLecture lecture(chemin);
      ExpectBlocs(ResumesJustes(chemin, id), lecture.Marche(id)->tics);
    }
    const std::vector<TApercu> apres = Apercus(chemin, cas.tics);
    ASSERT_EQ(apres.size(), avant.size() + Plages(cas.tics).size()) << "la nouvelle marche en tête";
    for (std::size_t k = 0; k < avant.size(); ++k) ExpectMemes(apres[k + Plages(cas.tics).size()], avant[k]);
    if (cas.version == 2) ExpectApercusJustes(chemin, anciennes.at(0), cas.tics);
  }
}

}  // namespace
