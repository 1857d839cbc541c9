/*
 * Reads a server-sent event stream on a background thread and lets a test wait for what arrives.
 * The HTTP callbacks append bytes, cut them into events and signal the condition variable; the
 * waiting methods recount under the same mutex, which guards the status, the buffer, the events
 * and the end flag.
 */
#include "LecteurFlux.h"

namespace essais {

TLecteurFlux::TLecteurFlux(int port, const std::string& chemin, httplib::Headers entetes)
    : client_("127.0.0.1", port) {
  client_.set_read_timeout(60, 0);
  fil_ = std::thread([this, chemin, entetes] {
    client_.Get(
        chemin, entetes,
        [this](const httplib::Response& reponse) {
          std::lock_guard<std::mutex> garde(verrou_);
          statut_ = reponse.status;
          change_.notify_all();
          return true;
        },
        [this](const char* donnees, std::size_t n) {
          Recoit(donnees, n);
          return true;
        });
    // Reached however the request ends, so that waiters wake at once instead of using up their
    // delay.
    std::lock_guard<std::mutex> garde(verrou_);
    fini_ = true;
    change_.notify_all();
  });
}

TLecteurFlux::~TLecteurFlux() {
  // Must come before join: the stream may never end by itself, and stopping the client is what
  // makes Get return.
  client_.stop();
  fil_.join();
}

void TLecteurFlux::Recoit(const char* donnees, std::size_t n) {
  std::lock_guard<std::mutex> garde(verrou_);
  tampon_.append(donnees, n);
  // Network chunks ignore event borders, so an incomplete block stays in the buffer for the next
  // call.
  for (std::size_t fin; (fin = tampon_.find("\n\n")) != std::string::npos;) {
    // Keeps one newline so the last line is terminated too: « id: 7\ndata: x\n\n » gives fin = 13
    // and a block of 14 characters.
    const std::string bloc = tampon_.substr(0, fin + 1);
    tampon_.erase(0, fin + 2);
    TEvenement e;
    bool champ = false;
    for (std::size_t debut = 0, nl; (nl = bloc.find('\n', debut)) != std::string::npos; debut = nl + 1) {
      const std::string ligne = bloc.substr(debut, nl - debut);
      if (ligne.empty() || ligne[0] == ':') continue;  // commentaire (veille)
      const std::size_t deux = ligne.find(':');
      const std::string nom = ligne.substr(0, deux);
      std::string valeur = deux == std::string::npos ? "" : ligne.substr(deux + 1);
      if (!valeur.empty() && valeur[0] == ' ') valeur.erase(0, 1);
      if (nom == "event") e.type = valeur, champ = true;
      if (nom == "id") e.id = valeur, champ = true;
      if (nom == "data") e.donnees += (e.donnees.empty() ? "" : "\n") + valeur, champ = true;
    }
    // Comment-only blocks are dropped, as are « message » events without data; other types are
    // kept even when empty.
    if (champ && (e.type != "message" || !e.donnees.empty())) evenements_.push_back(std::move(e));
  }
  change_.notify_all();
}

bool TLecteurFlux::Attends(std::size_t n, const std::string& type, std::chrono::seconds delai) {
  std::unique_lock<std::mutex> garde(verrou_);
  auto compte = [&] {
    std::size_t k = 0;
    for (const TEvenement& e : evenements_) k += e.type == type;
    return k;
  };
  change_.wait_for(garde, delai, [&] { return compte() >= n || fini_; });
  // Recounted because the wait also ends on timeout or end of stream, possibly with too few
  // events.
  return compte() >= n;
}

std::vector<TEvenement> TLecteurFlux::Evenements(const std::string& type) const {
  std::lock_guard<std::mutex> garde(verrou_);
  std::vector<TEvenement> choisis;
  for (const TEvenement& e : evenements_)
    if (e.type == type) choisis.push_back(e);
  return choisis;
}

int TLecteurFlux::Statut() const {
  std::lock_guard<std::mutex> garde(verrou_);
  return statut_;
}

bool TLecteurFlux::AttendsFin(std::chrono::seconds delai) {
  std::unique_lock<std::mutex> garde(verrou_);
  return change_.wait_for(garde, delai, [&] { return fini_; });
}

}  // namespace essais
