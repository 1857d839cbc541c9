// Lectures des enregistrements hors du fil du serveur : quelques fils, une file bornée, une
// connexion en lecture seule par fil, gardée d'un travail à l'autre. Le fil du serveur ne fait
// que déposer un travail (ou apprendre que la file est pleine : 503) ; le travail renvoie sa
// réponse au fil du serveur, qui l'écrit. SQLite n'y est jamais attendu.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "enregistrement/Lecture.h"

namespace web {

// La connexion d'un fil de lecture, prêtée à chacun de ses travaux.
class TLecteur {
 public:
  explicit TLecteur(std::string chemin) : chemin_(std::move(chemin)) {}
  // Ouverte au premier besoin, rouverte si le fichier a été remplacé (base mise de côté) ; lève
  // enregistrement::TErreurSqlite (ou TSchemaPlusRecent) si elle ne peut l'être.
  enregistrement::TLecture& Lecture();
  // Fermée : après une erreur, ou quand le fil n'a plus rien à faire (sous Windows, un fichier
  // ouvert ne peut être renommé).
  void Oublie() { lecture_.reset(); }

 private:
  const std::string chemin_;
  std::optional<enregistrement::TLecture> lecture_;
  uint64_t identite_ = 0;
};

class TLectures {
 public:
  using TTravail = std::function<void(TLecteur&)>;

  // fils : au moins 1 ; fileMax : travaux neufs en attente au-delà desquels Soumets refuse.
  // avant : pour les essais, appelé par un fil avant chaque travail.
  TLectures(std::string chemin, std::size_t fils, std::size_t fileMax, std::function<void()> avant = {});
  // Attend les travaux en cours ; ceux qui attendent encore sont abandonnés.
  ~TLectures();
  TLectures(const TLectures&) = delete;
  TLectures& operator=(const TLectures&) = delete;

  // Faux, sans rien garder, quand fileMax travaux neufs attendent déjà. La suite d'un travail
  // admis (le morceau suivant d'un tableau) est toujours prise : chaque connexion n'en a
  // qu'une à la fois, et leur nombre est borné.
  bool Soumets(TTravail travail, bool suite = false);

 private:
  void Tourne();

  const std::string chemin_;
  const std::size_t fileMax_;
  const std::function<void()> avant_;
  std::mutex verrou_;
  std::condition_variable travail_;
  std::deque<std::pair<TTravail, bool>> file_;  // travail, suite
  std::size_t neufs_ = 0;                       // travaux neufs dans la file
  bool arret_ = false;
  std::vector<std::thread> fils_;
};

}  // namespace web
