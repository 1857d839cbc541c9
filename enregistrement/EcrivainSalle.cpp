#include "enregistrement/EcrivainSalle.h"

#include <algorithm>
#include <limits>

#include "enregistrement/Ecrivain.h"
#include "enregistrement/Paquet.h"
#include "enregistrement/Requetes.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"

namespace enregistrement {

void TEcrivainSalle::Ecrit(TBase& base, const std::vector<TElementSalle>& lot, int64_t maintenant) {
  for (const TElementSalle& e : lot) {
    if (const auto* d = std::get_if<TDescriptionPoste>(&e))
      Decrit(base, *d);
    else
      Releve(base, std::get<TRelevePoste>(e));
  }
  FinLot(base, maintenant);
}

void TEcrivainSalle::Finit(TBase& base, int64_t maintenant) {
  TTransaction t(base);
  for (auto& [nom, p] : etat_.postes)
    for (auto& [marche, m] : p.marches)
      if (!m.finie) FinitMarche(base, nom, marche, m);
  FinLot(base, maintenant);
  t.Valide();
}

TBilanSalle TEcrivainSalle::Bilan() const {
  int64_t enAttente = 0;
  for (const auto& [nom, p] : etat_.postes) enAttente += static_cast<int64_t>(p.attente.size());
  return TBilanSalle{.creees = etat_.creees, .tics = etat_.tics, .doublons = etat_.doublons,
                     .enAttente = enAttente, .sansDescription = etat_.sansDescription};
}

void TEcrivainSalle::Decrit(TBase& base, const TDescriptionPoste& d) {
  TPosteSalle& p = etat_.postes[d.poste];
  if (d.debut != 0) Separe(base, d.poste, p, d.marche, d.debut);
  const int64_t instant = Microsecondes(d.instant);
  // Une autre marche du poste : la précédente finit à son dernier instant vu.
  if (p.courante && *p.courante != d.marche)
    if (auto it = p.marches.find(*p.courante); it != p.marches.end() && !it->second.finie)
      FinitMarche(base, d.poste, *p.courante, it->second);
  auto [it, nouvelle] = p.marches.try_emplace(d.marche);
  TMarcheSalle& m = it->second;
  if (nouvelle) {
    m.debut = d.debut != 0 ? std::min(d.debut, instant) : instant;
    m.dernier = instant;
  } else {
    m.dernier = std::max(m.dernier, instant);
  }
  m.description = d.description;
  m.decrite = instant;
  m.finie = false;  // rouverte si elle l'était
  p.courante = d.marche;
  Touche(base, d.poste, d.marche, m);
  NoteFormules(base, m.id, d.description, instant, m.formules);
  // Les relevés qui l'attendaient, dans leur ordre.
  std::deque<TRelevePoste> restent;
  for (TRelevePoste& r : p.attente) {
    if (r.marche == d.marche)
      AjouteTic(base, d.poste, d.marche, m, r);
    else
      restent.push_back(std::move(r));
  }
  p.attente = std::move(restent);
}

void TEcrivainSalle::Separe(TBase& base, const std::string& poste, TPosteSalle& p, int64_t marchePoste,
                            int64_t debut) {
  const auto it = p.marches.find(marchePoste);
  if (it != p.marches.end()) {
    if (it->second.debut == debut) return;  // la même (sa description redite, ou une formule)
    TMarcheSalle& m = it->second;
    Touche(base, poste, marchePoste, m);  // son identifiant en base
    if (!m.finie) FinitMarche(base, poste, marchePoste, m);
    // Gardée en mémoire sous une clé qu'aucun poste ne donne (son identifiant en base, négatif)
    // jusqu'au commit du lot, qui écrit ce qu'elle a reçu.
    auto noeud = p.marches.extract(it);
    noeud.key() = -m.id;
    p.marches.insert(std::move(noeud));
    if (p.courante == marchePoste) p.courante.reset();
  } else {
    TRequete r(base, sql::kMarchePoste);
    if (!r.Lie(1, poste).Lie(2, marchePoste).Pas() || r.Entier(1) == debut) return;
  }
  TRequete(base, sql::kSepareMarchePoste).Lie(1, poste).Lie(2, marchePoste).Pas();
}

void TEcrivainSalle::Releve(TBase& base, const TRelevePoste& r) {
  if (r.numero == 0 || r.numero > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return;
  TPosteSalle& p = etat_.postes[r.poste];
  auto it = p.marches.find(r.marche);
  if (it == p.marches.end()) {
    // Déjà dans la base (la salle relancée, ou sortie de la mémoire) : elle y continue.
    TMarcheSalle relue;
    if (!Relit(base, r.poste, r.marche, relue)) {
      p.attente.push_back(r);
      if (p.attente.size() > kAttenteMax) {
        p.attente.pop_front();
        ++etat_.sansDescription;
      }
      return;
    }
    it = p.marches.emplace(r.marche, std::move(relue)).first;
    // Sans autre marche en cours, c'est celle du poste, rouverte.
    if (!p.courante) {
      p.courante = r.marche;
      it->second.finie = false;
    }
  }
  AjouteTic(base, r.poste, r.marche, it->second, r);
}

bool TEcrivainSalle::Relit(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m) {
  TRequete r(base, sql::kMarchePoste);
  if (!r.Lie(1, poste).Lie(2, marchePoste).Pas()) return false;
  m.id = r.Entier(0);
  m.debut = r.Entier(1);
  m.finie = !r.Nulle(2);
  m.dernier = m.finie ? r.Entier(2) : m.debut;
  m.description.pilote = r.Texte(3);
  m.description.detail = r.Texte(4);
  m.decrite = m.debut;
  // Ses voies et ses formules telles que la base les tient : de quoi la refaire si la
  // rétention la prenait pendant qu'elle revient.
  TRequete voies(base, sql::kVoies);
  voies.Lie(1, m.id);
  while (voies.Pas()) {
    const int64_t genre = voies.Entier(0);
    if (genre < 0 || genre > 3) continue;
    m.description.voies.push_back({static_cast<common::TGenre>(genre), static_cast<int>(voies.Entier(1)), voies.Texte(2), {}});
  }
  TRequete formules(base, sql::kFormules);
  formules.Lie(1, m.id);
  while (formules.Pas()) m.formules[static_cast<int>(formules.Entier(1))] = formules.Texte(2);
  for (releve::TVoieDecrite& v : m.description.voies)
    if (v.genre == common::TGenre::EA) v.formule = m.formules[v.indice];
  m.formulesConnues = true;
  return true;
}

void TEcrivainSalle::Touche(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m) {
  if (m.touchee) return;
  m.touchee = true;
  TRequete trouve(base, sql::kMarchePoste);
  if (trouve.Lie(1, poste).Lie(2, marchePoste).Pas()) {
    m.id = trouve.Entier(0);
    if (!trouve.Nulle(2) && !m.finie) TRequete(base, sql::kRouvreMarche).Lie(1, m.id).Pas();
    if (!m.formulesConnues) {
      // La salle relancée : les formules notées sont celles de la base.
      m.formules.clear();
      TRequete formules(base, sql::kFormules);
      formules.Lie(1, m.id);
      while (formules.Pas()) m.formules[static_cast<int>(formules.Entier(1))] = formules.Texte(2);
      m.formulesConnues = true;
    }
    return;
  }
  // Nouvelle, ou retirée par la rétention (ou base neuve) pendant qu'elle continuait : écrite
  // de ce que la mémoire en tient.
  TRequete(base, sql::kCommenceMarchePoste)
      .Lie(1, m.debut)
      .Lie(2, m.dernier)
      .Lie(3, m.description.pilote)
      .Lie(4, m.description.detail)
      .Lie(5, poste)
      .Lie(6, marchePoste)
      .Pas();
  m.id = base.DernierId();
  ++etat_.creees;
  EcritVoies(base, m.id, m.description, m.debut, m.formules);
  m.formulesConnues = true;
  if (m.finie) TRequete(base, sql::kFinitMarchePoste).Lie(1, m.dernier).Lie(2, m.id).Pas();
}

void TEcrivainSalle::AjouteTic(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m,
                               const TRelevePoste& r) {
  Touche(base, poste, marchePoste, m);
  const int64_t instant = Microsecondes(r.releve.instant);
  TRequete(base, sql::kAjouteTicPoste)
      .Lie(1, m.id)
      .Lie(2, static_cast<int64_t>(r.numero))
      .Lie(3, instant)
      .LieBlob(4, Serre(r.releve))
      .Pas();
  if (base.Changements() == 0) {
    ++etat_.doublons;
    return;
  }
  ++m.ajoutes;
  ++etat_.tics;
  m.debut = std::min(m.debut, instant);
  m.dernier = std::max(m.dernier, instant);
}

void TEcrivainSalle::FinitMarche(TBase& base, const std::string& poste, int64_t marchePoste, TMarcheSalle& m) {
  Touche(base, poste, marchePoste, m);
  TRequete(base, sql::kFinitMarchePoste).Lie(1, m.dernier).Lie(2, m.id).Pas();
  m.finie = true;
}

void TEcrivainSalle::Borne(TPosteSalle& p) {
  while (p.marches.size() > kMarchesGardees) {
    // La plus ancienne des autres marches ; elle reste dans la base. Une marche touchée par le
    // lot reste jusqu'à son commit.
    auto ancienne = p.marches.end();
    for (auto it = p.marches.begin(); it != p.marches.end(); ++it) {
      if ((p.courante && it->first == *p.courante) || it->second.touchee) continue;
      if (ancienne == p.marches.end() || it->second.dernier < ancienne->second.dernier) ancienne = it;
    }
    if (ancienne == p.marches.end()) return;
    p.marches.erase(ancienne);
  }
}

void TEcrivainSalle::FinLot(TBase& base, int64_t maintenant) {
  TRequete vue(base, sql::kMarchePosteVue);
  for (auto& [nom, p] : etat_.postes) {
    for (auto& [marche, m] : p.marches) {
      if (!m.touchee) continue;
      vue.Lie(1, maintenant).Lie(2, m.ajoutes).Lie(3, m.debut).Lie(4, m.dernier).Lie(5, m.id);
      vue.Pas();
      vue.Remet();
      m.touchee = false;
      m.ajoutes = 0;
    }
    Borne(p);
  }
}

}  // namespace enregistrement
