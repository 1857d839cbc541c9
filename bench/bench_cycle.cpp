// Coût d'un tic : la logique seule (8 EA, 4 SA, 8 EB, 8 SB découvertes) contre un pilote du
// banc lui-même et une fenêtre qui ne fait rien ; puis un tic aux fichiers actifs (28 fichiers)
// contre une boucle nue qui fait les mêmes opérations de fichiers dans le même dossier.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FenetreBanc.h"
#include "monitor/Panneau.h"

namespace {

// ---- Pilote du banc : valeurs qui bougent, sorties gardées.
double mesure = 0;
double sortiesA[4];
int32_t sortiesB[8];

const char* NomEA(int32_t i) { return i >= 0 && i < 8 ? "mesure" : nullptr; }
const char* NomSA(int32_t i) { return i >= 0 && i < 4 ? "consigne" : nullptr; }
const char* NomEB(int32_t i) { return i >= 0 && i < 8 ? "contact" : nullptr; }
const char* NomSB(int32_t i) { return i >= 0 && i < 8 ? "relais" : nullptr; }
double LitEA(int32_t i) { return mesure + i * 0.125; }
double EcritSA(int32_t i, double v) { return sortiesA[i & 3] = v; }
double RelitSA(int32_t i) { return sortiesA[i & 3]; }
int32_t LitEB(int32_t i) { return (static_cast<int32_t>(mesure) + i) & 1; }
int32_t RelitSB(int32_t i) { return sortiesB[i & 7]; }
void EcritSB(int32_t i, int32_t s) { sortiesB[i & 7] = s; }
const char* Detail() { return "banc"; }

driver::TPilote PiloteBanc() {
  driver::TPilote p;
  p.stddetail = Detail;
  p.stdnead = NomEA;
  p.stdnsad = NomSA;
  p.stdneb = NomEB;
  p.stdnsb = NomSB;
  p.stdead = LitEA;
  p.stdsad = EcritSA;
  p.stdrsad = RelitSA;
  p.stdeb = LitEB;
  p.stdrsb = RelitSB;
  p.stdsb = EcritSB;
  return p;
}

// ---- Panneau prêt : toutes les voies découvertes (l'enregistreur d'essai les nomme toutes),
// transformations remises à x, consignes tapées, puis le pilote du banc à leur place.
struct TBanc {
  FenetreBanc fenetre{"enregistreur"};
  monitor::TPanneau panneau{fenetre};
  TBanc() {
    panneau.choixpiloteClick();
    for (int k = 0; k < 4; ++k) panneau.valeurSAChange(k, "12");
    panneau.Etat().pilote = PiloteBanc();
  }
};

void BM_Tic(benchmark::State& etat) {
  TBanc banc;
  for (auto _ : etat) {
    mesure += 0.001;
    banc.panneau.Timer1Timer();
  }
}
BENCHMARK(BM_Tic);

// ---- Fichiers : un dossier temporaire, les sorties déjà dans leurs fichiers.
struct TDossier {
  std::string chemin;
  TDossier() {
    std::string modele = (std::filesystem::temp_directory_path() / "lumo-banc-XXXXXX").string();
    chemin = ::mkdtemp(modele.data()) ? modele : "";
  }
  ~TDossier() { std::filesystem::remove_all(chemin); }
  std::string Nom(const char* genre, int i) const { return chemin + "/banc" + genre + std::to_string(i); }
};

void Depose(const std::string& chemin, const std::string& contenu) {
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0 && ::write(fd, contenu.data(), contenu.size()) < 0) std::perror("write");
  if (fd >= 0) ::close(fd);
}

void PrepareSorties(const TDossier& dossier) {
  for (int i = 0; i < 4; ++i) Depose(dossier.Nom(".SA", i), "12\r\n");
  for (int i = 0; i < 8; ++i) Depose(dossier.Nom(".SB", i), "1\r\n");
}

// Tics du banc, fichiers d'échange actifs dans le dossier.
void TicsFichiersActifs(benchmark::State& etat, const TDossier& dossier) {
  TBanc banc;
  banc.panneau.Etat().nomBase = dossier.chemin + "/banc";
  exchange::TFichiers& fichiers = banc.panneau.Fichiers();
  for (int i = 0; i < 8; ++i) {
    fichiers.fichierEA[i] = dossier.Nom(".EA", i);
    fichiers.fichierSA[i] = dossier.Nom(".SA", i);
    fichiers.fichierEB[i] = dossier.Nom(".EB", i);
    fichiers.fichierSB[i] = dossier.Nom(".SB", i);
  }
  banc.panneau.boutonfichiersClick();
  for (auto _ : etat) {
    mesure += 0.001;
    banc.panneau.Timer1Timer();
  }
}

void BM_TicFichiersActifs(benchmark::State& etat) {
  TDossier dossier;
  PrepareSorties(dossier);
  TicsFichiersActifs(etat, dossier);
}
BENCHMARK(BM_TicFichiersActifs);

// Le même tic quand une sortie analogique et une sortie binaire tiennent chacune 1 Gio d'octets
// nuls (fichiers creux) : une ligne sans fin, des blancs sans fin ; seul le début en est lu.
void BM_TicFichiersDemesures(benchmark::State& etat) {
  TDossier dossier;
  PrepareSorties(dossier);
  for (const char* genre : {".SA", ".SB"})
    if (::truncate(dossier.Nom(genre, 0).c_str(), 0) != 0 || ::truncate(dossier.Nom(genre, 0).c_str(), off_t{1} << 30) != 0)
      std::perror("truncate");
  TicsFichiersActifs(etat, dossier);
}
BENCHMARK(BM_TicFichiersDemesures);

// Les mêmes opérations sans rien d'autre : 16 écritures par temporaire renommé, 12 lectures.
void Remplace(const std::string& cible, const std::string& temporaire, const char* ligne) {
  const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const std::size_t n = std::strlen(ligne);
  if (::write(fd, ligne, n) != static_cast<ssize_t>(n)) std::perror("write");
  ::close(fd);
  ::rename(temporaire.c_str(), cible.c_str());
}

void Lit(const std::string& chemin) {
  char tampon[512];
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  benchmark::DoNotOptimize(::read(fd, tampon, sizeof tampon));
  ::close(fd);
}

void BM_BoucleNueFichiers(benchmark::State& etat) {
  TDossier dossier;
  PrepareSorties(dossier);
  std::array<std::string, 8> ea, eb, sa, sb, temporaireEA, temporaireEB;
  for (int i = 0; i < 8; ++i) {
    ea[i] = dossier.Nom(".EA", i);
    eb[i] = dossier.Nom(".EB", i);
    sa[i] = dossier.Nom(".SA", i);
    sb[i] = dossier.Nom(".SB", i);
    temporaireEA[i] = dossier.chemin + "/.bancEA.tmp" + std::to_string(i);
    temporaireEB[i] = dossier.chemin + "/.bancEB.tmp" + std::to_string(i);
  }
  for (auto _ : etat) {
    for (int i = 0; i < 8; ++i) Remplace(ea[i], temporaireEA[i], "1.50000000\r\n");
    for (int i = 0; i < 8; ++i) Remplace(eb[i], temporaireEB[i], "1\r\n");
    for (int i = 0; i < 4; ++i) Lit(sa[i]);
    for (int i = 0; i < 8; ++i) Lit(sb[i]);
  }
}
BENCHMARK(BM_BoucleNueFichiers);

}  // namespace

BENCHMARK_MAIN();
