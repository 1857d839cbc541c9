#include "enregistrement/Construction.h"

#include <vector>

#include "enregistrement/Ecrivain.h"
#include "enregistrement/Paquet.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Resume.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"

namespace enregistrement {
namespace {

// Tics lus entre deux transactions : quelques millisecondes de verrou au plus.
constexpr int kTicsParTransaction = 4096;

struct TBlocFini {
  int niveau;
  int64_t bloc;
  TResume resume;
};

// Les blocs entiers d'une marche, tous relus depuis son premier tic : un bloc déjà là est le
// même (INSERT OR IGNORE). Faux si l'arrêt est venu avant la fin.
bool ConstruitMarche(TBase& base, int64_t marche, const std::atomic<bool>& arret) {
  TPyramide pyramide;
  std::vector<TBlocFini> finis;
  const TPyramide::TRend rend = [&](int niveau, int64_t bloc, const TResume& r) { finis.push_back({niveau, bloc, r}); };
  TRequete tics(base, sql::kTics);
  int64_t apres = 0;
  for (;;) {
    // Lus hors de la transaction, la requête remise avant elle : la lecture ne retient pas un
    // instantané que l'écriture devrait dépasser.
    tics.Lie(1, marche).Lie(2, apres);
    int lus = 0;
    while (lus < kTicsParTransaction && tics.Pas()) {
      const std::optional<releve::TReleve> r = Desserre(tics.Blob(2));
      apres = tics.Entier(0);
      pyramide.Ajoute(apres, r ? &*r : nullptr, tics.Entier(1), rend);
      ++lus;
    }
    tics.Remet();
    if (!finis.empty()) {
      TTransaction t(base);
      // Retirée entre-temps (rétention) : rien à écrire pour elle.
      if (!TRequete(base, sql::kMarcheExiste).Lie(1, marche).Pas()) return true;
      for (const TBlocFini& f : finis) AjouteResume(base, marche, f.niveau, f.bloc, f.resume);
      t.Valide();
      finis.clear();
    }
    if (lus < kTicsParTransaction) return true;
    if (arret) return false;
  }
}

}  // namespace

TConstruction::TConstruction(std::string chemin, std::shared_ptr<const THorloge> horloge)
    : chemin_(std::move(chemin)), horloge_(std::move(horloge)) {}

TConstruction::~TConstruction() { Arrete(); }

void TConstruction::Lance(int64_t marche) {
  std::lock_guard<std::mutex> garde(verrou_);
  if (arret_) return;
  demande_ = true;
  marche_ = marche;
  if (!fil_.joinable()) fil_ = std::thread([this] { Boucle(); });
  reveil_.notify_one();
}

void TConstruction::Arrete() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    arret_ = true;
    demande_ = false;
    reveil_.notify_one();
  }
  if (fil_.joinable()) fil_.join();
  fini_.notify_all();
}

void TConstruction::Attends() {
  std::unique_lock<std::mutex> garde(verrou_);
  fini_.wait(garde, [this] { return !demande_ && !enCours_; });
}

void TConstruction::Boucle() {
  for (;;) {
    int64_t marche = 0;
    {
      std::unique_lock<std::mutex> garde(verrou_);
      reveil_.wait(garde, [this] { return demande_ || arret_; });
      if (arret_) {
        enCours_ = false;
        return;
      }
      demande_ = false;
      enCours_ = true;
      marche = marche_;
    }
    try {
      TBase base(chemin_, TBase::TMode::Ecriture);
      Passe(base, marche, *horloge_, arret_);
    } catch (const TErreurSqlite&) {
      // Base tenue trop longtemps, disque plein… : le prochain passage reprendra.
    }
    {
      std::lock_guard<std::mutex> garde(verrou_);
      enCours_ = false;
    }
    fini_.notify_all();
  }
}

void TConstruction::Passe(TBase& base, int64_t marche, const THorloge& horloge, const std::atomic<bool>& arret) {
  if (VersionFichier(base) != kVersionSchema) return;
  std::vector<int64_t> marches;
  {
    TRequete r(base, sql::kMarchesAResumer);
    while (r.Pas()) marches.push_back(r.Entier(0));
  }
  for (const int64_t id : marches) {
    if (arret || !ConstruitMarche(base, id, arret)) return;
    // Une marche en cours (la sienne, ou celle d'un autre programme) aura d'autres blocs.
    if (id == marche) continue;
    TRequete(base, sql::kMarcheResumee).Lie(1, id).Lie(2, Microsecondes(horloge.Date()) - kEnCoursUs).Pas();
  }
}

}  // namespace enregistrement
