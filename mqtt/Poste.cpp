/*
 * Numbers the readings of each marche and queues them for the MQTT client, and brings received
 * commands back to the window thread. Decrit and Releve feed Avance, which holds everything until
 * marche is decided, then lets the description go before the readings. In the other direction,
 * Recoit and the client's announcements fill fields under verrou_ that AvantTic empties before a
 * tic. Relis fetches lost readings from the recording when the client asks for them.
 */
#include "mqtt/Poste.h"

#include <algorithm>
#include <chrono>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "enregistrement/Lecture.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"
#include "releve/Messages.h"

namespace mqtt {

using releve::JsonDescription;
using releve::JsonReleve;
using releve::LitConsigne;
using releve::TConsigne;

using enregistrement::Microsecondes;

std::string NomMachine() {
  std::string nom;
#ifdef _WIN32
  wchar_t large[256];
  DWORD n = 256;
  if (GetComputerNameExW(ComputerNameDnsHostname, large, &n) && n > 0) {
    // The first call measures the UTF-8 length and the second writes it; n excludes the
    // terminating zero, so none ends up in nom.
    const int octets = WideCharToMultiByte(CP_UTF8, 0, large, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    nom.resize(static_cast<std::size_t>(std::max(octets, 0)));
    WideCharToMultiByte(CP_UTF8, 0, large, static_cast<int>(n), nom.data(), octets, nullptr, nullptr);
  }
#else
  char texte[256] = {};
  if (gethostname(texte, sizeof texte - 1) == 0) nom = texte;
#endif
  return common::RefusPoste(nom) ? "lumo" : nom;
}

TPoste::TPoste(TParametres p, enregistrement::TEnregistreur* enregistreur, TConsignes consignes,
               std::function<void(const std::string&)> signale, std::function<void(const std::string&)> journal)
    : consignes_(std::move(consignes)),
      sujets_(p.prefixe, p.poste),
      enregistreur_(enregistreur),
      signale_(std::move(signale)),
      journal_(std::move(journal)),
      file_(p.capacite) {
  TRappels rappels;
  rappels.annonce = [this](const std::string& message) {
    {
      std::lock_guard<std::mutex> garde(verrou_);
      annonces_.push_back(message);
      ++annoncesFaites_;
    }
    recu_.notify_all();
  };
  if (p.commandes) rappels.recu = [this](std::string_view sujet, std::string_view texte) { Recoit(sujet, texte); };
  // Relis uses enregistreur_ without testing it, so it is offered to the client just when there is
  // a recorder.
  if (enregistreur_ != nullptr)
    rappels.relis = [this](TTrou& trou, std::size_t n, std::vector<TMessage>& lot) { return Relis(trou, n, lot); };
  client_ = std::make_unique<TClient>(std::move(p.connexion), sujets_, file_, std::move(rappels));
}

TPoste::~TPoste() {
  // Stopping the queue releases a waiting Prends; the client then goes while the members its
  // callbacks use still exist.
  file_.Arrete();
  client_.reset();
}

void TPoste::Decrit(const releve::TDescriptionVoies& d) {
  if (d.chargement == 0) return;  // aucune voie encore
  // With the same chargement, a changed formula for instance, marche and the numbering go on, and
  // the new description leaves at once if marche is known.
  if (d.chargement != chargement_) {
    // Une nouvelle marche : ses numéros repartent de 1, comme ceux de l'enregistrement.
    chargement_ = d.chargement;
    debut_ = Microsecondes(std::chrono::system_clock::now());
    marche_.reset();
    attente_ = 0;
    numero_ = 0;
    enAttente_.clear();
  }
  description_ = d;
  Avance(false);
}

void TPoste::Releve(const releve::TReleve& r) {
  if (chargement_ == 0) return;
  // Counted even before marche is known, so the first reading gets 1; TFile takes 0 for another
  // kind of message.
  ++numero_;
  if (!marche_) {
    enAttente_.push_back(r);
    Avance(true);
    return;
  }
  file_.Ajoute({sujets_.releve, {}, false, *marche_, numero_, Microsecondes(r.instant), r});
}

void TPoste::Avance(bool tic) {
  if (!marche_) {
    if (enregistreur_ != nullptr) {
      const enregistrement::TBilan bilan = enregistreur_->Bilan();
      // The recorder may still be reporting the previous chargement, whose marche would be wrong
      // here.
      if (bilan.chargement == chargement_ && bilan.marche != 0) {
        marche_ = bilan.marche;
        std::lock_guard<std::mutex> garde(verrou_);
        rejouables_.push_back(bilan.marche);
      }
    }
    // Without a recorder the choice is immediate. With one, just the tics count: at the 26th,
    // attente_ is 26, above 25, and the instant of the first waiting reading serves. Such a marche
    // is not put in rejouables_, so Relis refuses its gaps.
    if (!marche_ && (enregistreur_ == nullptr || (tic && ++attente_ > kAttenteMarche))) {
      // Une marche que l'enregistrement ne donne pas : l'instant de son premier tic connu.
      marche_ = enAttente_.empty() ? Microsecondes(std::chrono::system_clock::now())
                                   : Microsecondes(enAttente_.front().instant);
    }
    if (!marche_) return;
  }
  if (description_) file_.Ajoute(MessageGarde(sujets_.description, JsonDescription(*description_, *marche_, debut_)));
  description_.reset();
  // The number before the first waiting reading: with numero_ at 3 and 3 waiting, n starts at 0
  // and they leave as 1, 2 and 3.
  uint64_t n = numero_ - enAttente_.size();
  for (const releve::TReleve& r : enAttente_)
    ++n, file_.Ajoute({sujets_.releve, {}, false, *marche_, n, Microsecondes(r.instant), r});
  enAttente_.clear();
}

void TPoste::AvantTic() {
  std::vector<std::string> annonces;
  std::array<std::optional<std::string>, 4> sa;
  std::array<std::optional<int32_t>, 8> sb;
  {
    // Everything is taken in one swap, so the callbacks below run without verrou_ and do not hold
    // up the network thread.
    std::lock_guard<std::mutex> garde(verrou_);
    annonces.swap(annonces_);
    sa.swap(consignesSA_);
    sb.swap(consignesSB_);
  }
  for (const std::string& a : annonces)
    if (signale_) signale_(a);
  for (int k = 0; k < 4; ++k)
    if (sa[k] && !(consignes_.sa && consignes_.sa(k, *sa[k]))) Ignore("SA" + std::to_string(k) + " absente");
  for (int k = 0; k < 8; ++k)
    if (sb[k] && !(consignes_.sb && consignes_.sb(k, *sb[k]))) Ignore("SB" + std::to_string(k) + " absente");
}

void TPoste::Recoit(std::string_view sujet, std::string_view texte) {
  const std::optional<TConsigne> c = LitConsigne(sujets_, sujet, texte);
  if (!c) Ignore("sujet ou texte qui n'en est pas une");
  {
    std::lock_guard<std::mutex> garde(verrou_);
    // Refused messages count too, so AttendsRecus also sees them arrive.
    ++recus_;
    // La dernière de chaque voie compte : un flot de consignes ne garde rien de plus.
    if (c && c->genre == common::TGenre::SA)
      consignesSA_[c->indice] = c->texte;
    else if (c)
      consignesSB_[c->indice] = c->texte == "1" ? 1 : 0;
  }
  recu_.notify_all();
}

// Waits on a running total, since AvantTic empties annonces_.
bool TPoste::AttendsAnnonces(uint64_t n, std::chrono::milliseconds echeance) {
  std::unique_lock<std::mutex> garde(verrou_);
  return recu_.wait_for(garde, echeance, [&] { return annoncesFaites_ >= n; });
}

bool TPoste::AttendsRecus(uint64_t n, std::chrono::milliseconds echeance) {
  std::unique_lock<std::mutex> garde(verrou_);
  return recu_.wait_for(garde, echeance, [&] { return recus_ >= n; });
}

void TPoste::Ignore(const std::string& quoi) {
  // Both the network and window threads come here: the atomic increment gives each call its own n,
  // so a power of ten is logged once. With n at 7, p stops at 10 and nothing is said.
  const uint64_t n = ++ignorees_;
  // La première, puis à chaque puissance de dix : un flot ne remplit pas le journal.
  uint64_t p = 1;
  while (p < n) p *= 10;
  if (p == n && journal_) journal_("consigne MQTT ignorée (" + quoi + ") ; " + std::to_string(n) + " en tout");
}

// Advances trou as it reads. For a gap 5 to 7, n at 2 and an empty lot each time, the first call
// gives 5 and 6, sets premier to 7 and returns true; the next gives 7 and returns false. False
// means the gap is finished or given up, and lot may still hold messages.
bool TPoste::Relis(TTrou& trou, std::size_t n, std::vector<TMessage>& lot) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    if (std::find(rejouables_.begin(), rejouables_.end(), trou.marche) == rejouables_.end()) return false;
  }
  const int64_t limite = Microsecondes(std::chrono::system_clock::now() - kRejeuMax);
  for (int essai = 0; essai < 2; ++essai) {
    bool abandon = false, vu = false;
    try {
      enregistrement::TLecture lecture(enregistreur_->Chemin());
      lecture.Parcourt(
          trou.marche,
          [&](int64_t numero, const releve::TReleve& r) {
            const uint64_t u = static_cast<uint64_t>(numero);
            if (u > trou.dernier) return false;
            const int64_t instant = Microsecondes(r.instant);
            // Le premier relu doit être celui perdu : sinon ces numéros ne sont pas les nôtres.
            if (trou.debut != 0 && (u != trou.premier || instant != trou.debut)) return !(abandon = true);
            // Ends the check above for this gap, later calls included, since trou belongs to the
            // caller.
            trou.debut = 0;
            vu = true;
            trou.premier = u + 1;
            // Readings more than 24 h old are left out, yet premier has already moved past them.
            if (instant >= limite)
              lot.push_back({sujets_.releve, JsonReleve(r, trou.marche, u), false, trou.marche, u, instant, std::nullopt});
            return lot.size() < n;
          },
          static_cast<int64_t>(trou.premier) - 1);
    } catch (const enregistrement::TErreurSqlite&) {
      return false;
    } catch (const std::exception&) {
      return false;
    }
    if (abandon) return false;
    // With vu false, nothing of the gap was found. One flush and a second reading follow, provided
    // the recorder is still on this marche.
    if (vu || essai == 1) break;
    // Pas encore écrit (un commit par période) : le fil d'écriture vide sa file, puis on relit.
    if (enregistreur_->Bilan().marche != trou.marche) return false;
    enregistreur_->Vide();
  }
  return trou.premier <= trou.dernier && !lot.empty();
}

}  // namespace mqtt
