#include "web/Lectures.h"

#include <chrono>
#include <exception>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace web {

namespace {

// Un fil sans travail depuis ce temps ferme sa connexion : assez long pour que les zooms
// successifs d'une marche trouvent ses pages déjà en place, assez court pour qu'un fichier
// abîmé puisse être mis de côté sous Windows, où un fichier ouvert ne se renomme pas (le fil
// d'écriture réessaie, ses tics gardés en mémoire).
constexpr auto kRepos = std::chrono::seconds(30);

// Ce qui distingue le fichier du chemin d'un autre venu à sa place ; 0 s'il n'y est pas. Sous
// Windows, un fichier que SQLite tient ouvert ne peut être ni renommé ni effacé : le chemin
// reste le sien tant que la connexion vit.
uint64_t Identite(const std::string& chemin) {
#if defined(_WIN32)
  (void)chemin;
  return 1;
#else
  struct stat etat {};
  if (stat(chemin.c_str(), &etat) != 0) return 0;
  return static_cast<uint64_t>(etat.st_ino) * 31 + static_cast<uint64_t>(etat.st_dev);
#endif
}

}  // namespace

enregistrement::TLecture& TLecteur::Lecture() {
  const uint64_t identite = Identite(chemin_);
  if (lecture_ && identite != identite_) lecture_.reset();
  if (!lecture_) {
    lecture_.emplace(chemin_);
    identite_ = identite;
  }
  return *lecture_;
}

TLectures::TLectures(std::string chemin, std::size_t fils, std::size_t fileMax, std::function<void()> avant)
    : chemin_(std::move(chemin)), fileMax_(fileMax), avant_(std::move(avant)) {
  for (std::size_t k = 0; k < std::max<std::size_t>(fils, 1); ++k) fils_.emplace_back([this] { Tourne(); });
}

TLectures::~TLectures() {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    arret_ = true;
    file_.clear();
  }
  travail_.notify_all();
  for (std::thread& fil : fils_) fil.join();
}

bool TLectures::Soumets(TTravail travail, bool suite) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    if (arret_ || (!suite && neufs_ >= fileMax_)) return false;
    neufs_ += !suite;
    file_.emplace_back(std::move(travail), suite);
  }
  travail_.notify_one();
  return true;
}

void TLectures::Tourne() {
  TLecteur lecteur(chemin_);
  std::unique_lock<std::mutex> garde(verrou_);
  for (;;) {
    if (!travail_.wait_for(garde, kRepos, [this] { return arret_ || !file_.empty(); })) {
      lecteur.Oublie();
      continue;
    }
    if (arret_) return;
    auto [travail, suite] = std::move(file_.front());
    file_.pop_front();
    neufs_ -= !suite;
    garde.unlock();
    try {
      if (avant_) avant_();
      travail(lecteur);
    } catch (const std::exception&) {
      // Le travail répond lui-même de ses erreurs ; ce qui lui échappe (mémoire) ne perd que
      // sa connexion, qui s'en va à son échéance.
      lecteur.Oublie();
    }
    garde.lock();
  }
}

}  // namespace web
