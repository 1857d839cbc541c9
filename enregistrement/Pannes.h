// Ce que fait le fil d'écriture quand la base ne peut être écrite. Une panne (disque plein,
// dossier en lecture seule…) se dit une fois, puis le silence tant qu'elle dure ; le lot est
// réessayé à chaque reprise et l'écriture reprend d'elle-même. Une base tenue par un autre
// programme est réessayée en silence pendant kOccupeeSansMessage ; une base abîmée est mise de
// côté sous un autre nom, jamais écrasée ; un fichier d'un Lumo plus récent est refusé pour
// de bon.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "enregistrement/Horloge.h"

namespace enregistrement {

class TErreurSqlite;

// Une base tenue par un autre programme plus longtemps que cela est une panne, dite.
inline constexpr std::chrono::seconds kOccupeeSansMessage{30};

class TPannes {
 public:
  enum class TSuite {
    MetDeCote,  // base abîmée : la mettre de côté, écrire le lot dans une neuve
    Attend,     // base tenue par un autre : le lot attend le prochain passage
    Panne,      // panne dite (ou déjà dite) : la base se rouvre à la reprise
  };

  TPannes(std::string chemin, std::chrono::milliseconds reprise, std::shared_ptr<const THorloge> horloge,
          std::function<void(std::string)> annonce);

  bool EnPanne() const { return enPanne_; }
  // Faux pendant une panne, jusqu'à l'essai suivant.
  bool EssaiPermis() const;
  // Un lot écrit ; vrai si une panne vient de finir.
  bool Reussite();
  TSuite Juge(const TErreurSqlite& e);
  // La panne dite (une fois), l'essai suivant dans `reprise`.
  void Panne(const std::string& raison);
  // Panne sans reprise : un fichier que cette version ne doit pas toucher.
  void Refuse(const std::string& raison);
  // Les fichiers de la base (et son journal) sous un nom libre ; faux, la panne dite, s'ils ne
  // peuvent l'être. La base doit être fermée.
  bool MetDeCote();

  static std::string MessageReprise(std::size_t perdus);

 private:
  const std::string chemin_;
  const std::chrono::milliseconds reprise_;
  const std::shared_ptr<const THorloge> horloge_;
  const std::function<void(std::string)> annonce_;
  bool enPanne_ = false;
  std::optional<std::chrono::steady_clock::time_point> occupeeDepuis_;  // base tenue par un autre
  std::chrono::steady_clock::time_point prochainEssai_{};
};

}  // namespace enregistrement
