#include "enregistrement/Apercu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "enregistrement/Paquet.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Resume.h"
#include "enregistrement/Schema.h"

namespace enregistrement {

namespace {

double Valeur(const TVoieEnregistree& v, const releve::TReleve& r) {
  switch (v.genre) {
    case common::TGenre::EA: return r.ea[v.indice];
    case common::TGenre::SA: return r.sa[v.indice];
    case common::TGenre::EB: return r.eb[v.indice];
    case common::TGenre::SB: return r.sb[v.indice];
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// Une requête ordonnée par sa clé (numéro de tic, ou de bloc d'un niveau), lue en avançant :
// une clé proche de la ligne courante se trouve en quelques pas, sans nouvelle requête.
class TCurseur {
 public:
  // La clé est la colonne 0 ; `liee` : le paramètre de la borne basse, ses paramètres fixes
  // déjà liés par l'appelant.
  TCurseur(TBase& base, const char* sql, int liee, bool strict) : r_(base, sql), liee_(liee), strict_(strict) {}
  TRequete& Requete() { return r_; }

  // Vrai si la ligne de clé k existe ; elle est alors la ligne courante.
  bool Va(int64_t k) {
    if (depuis_ > k || (!fin_ && k > cle_ + kSaut)) {
      r_.Remet();
      r_.Lie(liee_, strict_ ? k - 1 : k);
      depuis_ = k;
      Avance();
    }
    while (!fin_ && cle_ < k) Avance();
    return !fin_ && cle_ == k;
  }

 private:
  static constexpr int64_t kSaut = 32;
  void Avance() {
    fin_ = !r_.Pas();
    if (!fin_) cle_ = r_.Entier(0);
  }

  TRequete r_;
  const int liee_;
  const bool strict_;  // borne « > k − 1 » au lieu de « >= k »
  int64_t depuis_ = std::numeric_limits<int64_t>::max();
  int64_t cle_ = 0;
  bool fin_ = true;
};

// Le parcours d'une plage de tics [n1, n2] de haut en bas : un bloc dont tous les points
// tombent dans une même colonne de la plage compte entier, les autres (à cheval, au bord, sans
// résumé) par leurs huit enfants, jusqu'aux tics. Tout dans l'ordre des tics : à égalité (−0 et
// +0), le premier point garde sa place, comme tic par tic.
class TParcours {
 public:
  TParcours(TApercu& a, TBase& base, int64_t marche, int64_t n1, int64_t n2, bool resumes)
      : a_(a), duree_(a.fin - a.debut + 1), n1_(n1), n2_(n2), tics_(base, sql::kTics, 2, true) {
    tics_.Requete().Lie(1, marche);
    if (!resumes) return;
    for (int niveau = 1; niveau <= kNiveaux; ++niveau) {
      auto& c = resumes_[static_cast<std::size_t>(niveau - 1)];
      c.emplace(base, sql::kResumes, 3, false);
      c->Requete().Lie(1, marche).Lie(2, int64_t{niveau});
    }
  }

  void Couvre() {
    // Un bloc plus long qu'une colonne est presque toujours à cheval : le parcours part du plus
    // grand niveau dont les blocs tiennent dans une colonne moyenne.
    const int64_t parColonne = (n2_ - n1_ + 1) / a_.largeur;
    int niveau = kNiveaux;
    while (niveau > 1 && TailleBloc(niveau) > parColonne) --niveau;
    const int64_t taille = TailleBloc(niveau);
    for (int64_t b = (n1_ - 1) / taille; b <= (n2_ - 1) / taille; ++b) Bloc(niveau, b);
  }

 private:
  std::size_t Colonne(int64_t instant) const {
    // Sans débordement : t × largeur reste sous 2⁶³ pour des marches de plus d’un demi-siècle.
    return static_cast<std::size_t>((instant - a_.debut) * a_.largeur / duree_);
  }

  void Note(std::size_t v, std::size_t k, double bas, double haut) {
    double& min = a_.min[v][k];
    double& max = a_.max[v][k];
    if (std::isnan(min) || bas < min) min = bas;
    if (std::isnan(max) || haut > max) max = haut;
  }

  void Tic(int64_t n) {
    if (!tics_.Va(n)) return;
    const std::optional<releve::TReleve> r = Desserre(tics_.Requete().Blob(2));
    if (!r) return;
    const int64_t instant = tics_.Requete().Entier(1);
    if (instant < a_.debut || instant > a_.fin) return;
    ++a_.tics;
    const std::size_t k = Colonne(instant);
    for (std::size_t v = 0; v < a_.voies.size(); ++v) {
      if (!r->Scrutee(a_.voies[v].genre, a_.voies[v].indice)) continue;
      const double x = Valeur(a_.voies[v], *r);
      if (std::isfinite(x)) Note(v, k, x, x);
    }
  }

  // Vrai si le bloc a compté entier (ou n'a aucun relevé lisible).
  bool Entier(int niveau, int64_t b) {
    auto& c = resumes_[static_cast<std::size_t>(niveau - 1)];
    if (!c || !c->Va(b)) return false;
    TRequete& r = c->Requete();
    const int64_t tics = r.Entier(1), premier = r.Entier(2), dernier = r.Entier(3);
    if (tics == 0) return true;
    if (premier < a_.debut || dernier > a_.fin) return false;
    const std::size_t k = Colonne(premier);
    if (Colonne(dernier) != k) return false;
    const std::optional<TResume> s = DesserreResume(r.Blob(4), tics, premier, dernier);
    if (!s) return false;
    a_.tics += tics;
    for (std::size_t v = 0; v < a_.voies.size(); ++v) {
      const TVoieEnregistree& voie = a_.voies[v];
      if (s->Point(voie.genre, voie.indice)) Note(v, k, s->Bas(voie.genre, voie.indice), s->Haut(voie.genre, voie.indice));
    }
    return true;
  }

  void Bloc(int niveau, int64_t b) {
    if (Entier(niveau, b)) return;
    const int64_t taille = TailleBloc(niveau - 1);
    const int64_t premier = std::max(8 * b, (n1_ - 1) / taille), dernier = std::min(8 * b + 7, (n2_ - 1) / taille);
    for (int64_t c = premier; c <= dernier; ++c) {
      if (niveau == 1)
        Tic(c + 1);
      else
        Bloc(niveau - 1, c);
    }
  }

  TApercu& a_;
  const int64_t duree_, n1_, n2_;
  TCurseur tics_;
  std::array<std::optional<TCurseur>, kNiveaux> resumes_;
};

}  // namespace

TApercu Apercu(TLecture& lecture, int64_t marche, int largeur, int64_t de, int64_t jusque) {
  TApercu a;
  a.largeur = std::clamp(largeur, 1, kLargeurApercuMax);
  a.voies = lecture.Voies(marche);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  a.min.assign(a.voies.size(), std::vector<double>(static_cast<std::size_t>(a.largeur), nan));
  a.max = a.min;
  TBase& base = lecture.Base();
  // Les tics extrêmes (deux lectures d'index), puis ceux des bornes de la plage par dichotomie.
  TRequete premier(base, sql::kPremierTic), dernier(base, sql::kDernierTic);
  if (!premier.Lie(1, marche).Pas() || !dernier.Lie(1, marche).Pas()) return a;
  int64_t n1 = premier.Entier(0), n2 = dernier.Entier(0);
  a.debut = premier.Entier(1);
  a.fin = std::max(dernier.Entier(1), a.debut);
  if (de > 0) a.debut = std::max(a.debut, de);
  if (jusque > 0) a.fin = std::min(a.fin, jusque);
  if (a.fin < a.debut) a.fin = a.debut;
  TRequete depuis(base, sql::kTicDepuis);
  depuis.Lie(1, marche);
  const int64_t bas = n1, haut = n2;
  if (a.debut > premier.Entier(1)) n1 = TLecture::PremierDepuis(depuis, bas, haut, a.debut);
  if (a.fin < dernier.Entier(1)) n2 = TLecture::PremierDepuis(depuis, n1, haut, a.fin + 1) - 1;
  if (n1 > n2) return a;
  TParcours(a, base, marche, n1, n2, VersionFichier(base) >= 3).Couvre();
  return a;
}

}  // namespace enregistrement
