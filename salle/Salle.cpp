/*
 * Takes in station messages on the caller's thread and applies them on one thread of its own.
 * Recoit checks subject, rate and sizes, then queues a copy; Boucle picks the next station in
 * turn, and Traite parses the message, updates that station's view and history and calls the
 * observer. Both sides share the station map and counters under verrou_, which is released for
 * parsing and for the observer. Three conditions wake the waiters: arrive_ for new work, traite_
 * for finished messages, change_ for a new generation.
 */
#include "salle/Salle.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace salle {

using releve::LitDescription;
using releve::LitEtat;
using releve::LitReleve;
using releve::LitSujet;
using releve::TDescriptionRecue;
using releve::TLu;
using releve::TReleveRecu;
using releve::TSorte;
using releve::TSujetRecu;
using releve::kChargeMax;

// octets is the sum of the payload sizes in file, so each push and pop must adjust it under
// verrou_. historique is set once here, which lets Traite use it without the lock.
struct TSalle::TPoste {
  TPoste(std::string n, std::size_t capacite)
      : nom(std::move(n)), historique(std::make_shared<historique::THistorique>(capacite)) {}
  std::string nom;
  std::deque<TEnAttente> file;
  std::size_t octets = 0;  // des charges en attente
  double jetons = 0;        // messages encore permis tout de suite
  std::chrono::steady_clock::time_point remplis;  // jetons comptés jusqu'à cet instant
  TVuePoste vue;
  std::shared_ptr<historique::THistorique> historique;
};

// The thread starts in the initializer list; fil_ is declared last so that the mutex, map and
// counters it uses already exist.
TSalle::TSalle(TReglagesSalle reglages, TObservateur observateur)
    : reglages_(std::move(reglages)), observateur_(std::move(observateur)), fil_([this] { Boucle(); }) {}

TSalle::~TSalle() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    arret_ = true;
  }
  arrive_.notify_all();
  fil_.join();
}

void TSalle::Recoit(std::string_view sujet, std::string_view charge) {
  const std::optional<TSujetRecu> s = LitSujet(reglages_.prefixe, sujet);
  std::lock_guard<std::mutex> garde(verrou_);
  if (!s) {
    ++sujetsRefuses_;
    return;
  }
  auto p = postes_.find(s->poste);
  if (p == postes_.end()) {
    if (postes_.size() >= reglages_.postesMax) {
      ++postesRefuses_;
      return;
    }
    p = postes_.emplace(s->poste, std::make_unique<TPoste>(s->poste, reglages_.historique)).first;
    p->second->vue.nom = s->poste;
    p->second->jetons = reglages_.rafale;
    p->second->remplis = std::chrono::steady_clock::now();
  }
  TPoste& poste = *p->second;
  const auto maintenant = std::chrono::steady_clock::now();
  const std::chrono::duration<double> ecoule = maintenant - poste.remplis;
  // At a cadence of 1000, 5 ms of silence earns 5 tokens, capped at rafale. Fractions are kept, so
  // close arrivals still add up to a whole token.
  poste.jetons = std::min(reglages_.rafale, poste.jetons + ecoule.count() * reglages_.cadence);
  poste.remplis = maintenant;
  if (poste.jetons < 1) {
    ++poste.vue.compteurs.perdus;
    return;
  }
  // Paid before the size checks: an oversized message, or one that finds the queue full, still
  // uses up the station's rate.
  poste.jetons -= 1;
  if (charge.size() > kChargeMax) {
    ++poste.vue.compteurs.refuses;
    poste.vue.compteurs.dernierRefus = "message de plus de " + std::to_string(kChargeMax) + " octets";
    return;
  }
  if (poste.octets + charge.size() > reglages_.octetsParPoste) {
    ++poste.vue.compteurs.perdus;
    return;
  }
  poste.octets += charge.size();
  poste.file.push_back({s->sorte, std::string(charge)});
  ++recus_;
  arrive_.notify_one();
}

void TSalle::Boucle() {
  std::string curseur;  // dernier poste servi : le tour reprend après lui
  std::unique_lock<std::mutex> garde(verrou_);
  for (;;) {
    arrive_.wait(garde, [this] { return arret_ || traites_ < recus_; });
    if (arret_) return;
    // Le poste suivant le curseur qui a un message, à tour de rôle.
    auto p = postes_.upper_bound(curseur);
    // With stations A, B, C and curseur at B, the search goes C, A, B. It ends on a non-empty
    // queue because traites_ < recus_ means at least one message is waiting.
    for (std::size_t vus = 0; vus < postes_.size(); ++vus, ++p) {
      if (p == postes_.end()) p = postes_.begin();
      if (!p->second->file.empty()) break;
    }
    // The reference outlives the unlock: stations are never erased from the map and each sits
    // behind its own pointer.
    TPoste& poste = *p->second;
    curseur = p->first;
    TEnAttente message = std::move(poste.file.front());
    poste.file.pop_front();
    poste.octets -= message.charge.size();
    garde.unlock();
    Traite(poste, message);
    garde.lock();
    ++traites_;
    traite_.notify_all();
  }
}

void TSalle::Traite(TPoste& poste, const TEnAttente& message) {
  // Lu hors du verrou (le plus long), appliqué sous lui ; l'observateur hors de lui.
  const auto refuse = [&](const std::string& raison) {
    // Takes the non-recursive mutex itself, so refuse must be called before the case locks it.
    std::lock_guard<std::mutex> garde(verrou_);
    ++poste.vue.compteurs.refuses;
    poste.vue.compteurs.dernierRefus = raison;
    Change(poste);
  };
  switch (message.sorte) {
    case TSorte::Etat: {
      const std::optional<bool> etat = LitEtat(message.charge);
      if (!etat) return refuse("état inconnu");
      std::lock_guard<std::mutex> garde(verrou_);
      if (poste.vue.enLigne != etat) poste.vue.enLigne = etat, poste.vue.depuis = std::chrono::system_clock::now();
      Change(poste);
      return;
    }
    case TSorte::Description: {
      TLu<TDescriptionRecue> d = LitDescription(message.charge);
      if (!d.valeur) return refuse(d.refus);
      releve::TDescriptionVoies voies = d.valeur->description;
      voies.chargement = static_cast<uint64_t>(d.valeur->marche);  // une autre marche vide l'historique
      poste.historique->Decris(voies);
      {
        std::lock_guard<std::mutex> garde(verrou_);
        poste.vue.description = *d.valeur;
        Change(poste);
      }
      if (observateur_) observateur_(poste.nom, &*d.valeur, nullptr);
      return;
    }
    case TSorte::Releve: {
      TLu<TReleveRecu> r = LitReleve(message.charge);
      if (!r.valeur) return refuse(r.refus);
      bool recent = false;
      {
        std::lock_guard<std::mutex> garde(verrou_);
        // After reading 7 of a run, 8 is recent while 7 or 6 is not; another run is recent
        // whatever its number.
        const std::optional<TReleveRecu>& dernier = poste.vue.dernier;
        // Un relevé en retard (rattrapage d'un poste) ne va qu'à l'enregistrement : la tuile et
        // son historique suivent le plus récent.
        recent = !dernier || r.valeur->marche != dernier->marche || r.valeur->numero > dernier->numero;
        if (recent) poste.vue.dernier = *r.valeur, poste.vue.recuA = std::chrono::steady_clock::now();
      }
      // A reading that arrives before its run's description becomes the latest one but is not
      // added to the history later. Only this thread writes description, hence no lock here.
      if (recent && poste.vue.description && poste.vue.description->marche == r.valeur->marche)
        poste.historique->Ajoute(r.valeur->releve);
      if (recent) {
        // Après l'historique : un lecteur réveillé y trouve ce relevé.
        std::lock_guard<std::mutex> garde(verrou_);
        Change(poste);
      }
      if (observateur_) observateur_(poste.nom, nullptr, &*r.valeur);
      return;
    }
  }
}

std::vector<TVuePoste> TSalle::Postes() const {
  std::lock_guard<std::mutex> garde(verrou_);
  std::vector<TVuePoste> vues;
  vues.reserve(postes_.size());
  for (const auto& [nom, poste] : postes_) vues.push_back(poste->vue);
  return vues;
}

std::optional<TVuePoste> TSalle::Poste(const std::string& nom) const {
  std::lock_guard<std::mutex> garde(verrou_);
  const auto p = postes_.find(nom);
  if (p == postes_.end()) return std::nullopt;
  return p->second->vue;
}

std::shared_ptr<const historique::THistorique> TSalle::Historique(const std::string& nom) const {
  std::lock_guard<std::mutex> garde(verrou_);
  const auto p = postes_.find(nom);
  return p == postes_.end() ? nullptr : p->second->historique;
}

uint64_t TSalle::PostesRefuses() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return postesRefuses_;
}

// A reader that last saw generation 9 and wakes at 12 finds the changed stations by their
// generation above 9.
void TSalle::Change(TPoste& poste) {
  poste.vue.generation = ++generation_;
  change_.notify_all();
}

uint64_t TSalle::Generation() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return generation_;
}

uint64_t TSalle::Attends(uint64_t vue, std::chrono::milliseconds delai, const std::atomic<bool>* arret) const {
  std::unique_lock<std::mutex> garde(verrou_);
  change_.wait_for(garde, delai, [&] { return generation_ > vue || (arret != nullptr && *arret); });
  return generation_;
}

// Taking the lock lets a reader that has just found the flag unset reach its wait; otherwise the
// notification could fall in between and be lost.
void TSalle::Reveille() {
  { std::lock_guard<std::mutex> garde(verrou_); }
  change_.notify_all();
}

uint64_t TSalle::SujetsRefuses() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return sujetsRefuses_;
}

void TSalle::Vide() {
  std::unique_lock<std::mutex> garde(verrou_);
  traite_.wait(garde, [this] { return traites_ >= recus_; });
}

// traites_ is read before the condition is tested, so a message finished in between ends the wait
// at once and the test is repeated. The condition runs unlocked and may itself call Postes or
// Poste.
bool TSalle::Attends(const std::function<bool()>& condition, std::chrono::milliseconds echeance) {
  const auto fin = std::chrono::steady_clock::now() + echeance;
  for (;;) {
    uint64_t vus = 0;
    {
      std::lock_guard<std::mutex> garde(verrou_);
      vus = traites_;
    }
    if (condition()) return true;
    std::unique_lock<std::mutex> garde(verrou_);
    if (!traite_.wait_until(garde, fin, [&] { return traites_ != vus; })) return condition();
  }
}

}  // namespace salle
