/*
 * Keeps a table of connections in order of arrival and decides, for each newcomer, whether it
 * enters, whom it replaces or whether it is refused. Admets gives the identifier that Occupe and
 * Retire then expect; an entry marked busy cannot be evicted.
 */
#include "web/Admission.h"

#include <algorithm>

namespace web {

// A limit of 0 becomes 1, and the limit per address cannot exceed the total.
TAdmission::TAdmission(std::size_t total, std::size_t parAdresse)
    : total_(std::max<std::size_t>(total, 1)), parAdresse_(std::clamp<std::size_t>(parAdresse, 1, total_)) {}

std::size_t TAdmission::Nombre(const std::string& adresse) const {
  return static_cast<std::size_t>(
      std::count_if(places_.begin(), places_.end(), [&](const auto& p) { return p.second.adresse == adresse; }));
}

TAdmission::TDecision TAdmission::Admets(const std::string& adresse) {
  TDecision decision;
  const bool adressePleine = Nombre(adresse) >= parAdresse_;
  if (adressePleine || places_.size() >= total_) {
    // La plus ancienne libre : de cette adresse si c'est elle qui est pleine, sinon de
    // l'adresse qui tient le plus de connexions.
    auto choisie = places_.end();
    // The strict comparison keeps the oldest on a tie, since identifiers grow with arrival. When
    // the address itself is full, every candidate weighs 1, so its first free connection wins.
    std::size_t poids = 0;
    for (auto p = places_.begin(); p != places_.end(); ++p) {
      if (p->second.occupee || (adressePleine && p->second.adresse != adresse)) continue;
      const std::size_t n = adressePleine ? 1 : Nombre(p->second.adresse);
      if (n > poids) choisie = p, poids = n;
    }
    if (choisie == places_.end()) return decision;
    decision.evincee = choisie->first;
    places_.erase(choisie);
  }
  decision.id = suivant_++;
  places_.emplace(decision.id, TPlace{adresse, false});
  return decision;
}

void TAdmission::Occupe(uint64_t id, bool occupee) {
  if (const auto p = places_.find(id); p != places_.end()) p->second.occupee = occupee;
}

void TAdmission::Retire(uint64_t id) { places_.erase(id); }

}  // namespace web
