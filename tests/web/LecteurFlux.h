// Client du flux SSE pour les essais : un vrai client HTTP (cpp-httplib) dans son fil, qui
// découpe les événements au fil de l'eau.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace essais {

struct TEvenement {
  std::string type = "message";  // champ « event: », « message » sans lui
  std::string id;
  std::string donnees;           // lignes « data: » jointes par des fins de ligne
};

class TLecteurFlux {
 public:
  TLecteurFlux(int port, const std::string& chemin, httplib::Headers entetes = {});
  ~TLecteurFlux();  // coupe la connexion

  // Attend au moins n événements de ce type ; faux si le délai passe ou si le flux finit avant.
  bool Attends(std::size_t n, const std::string& type = "message",
               std::chrono::seconds delai = std::chrono::seconds(60));
  std::vector<TEvenement> Evenements(const std::string& type = "message") const;
  int Statut() const;  // statut HTTP de la réponse, 0 avant elle
  // Attend la fin de la réponse (erreur, refus, flux fini) ; faux si elle ne vient pas.
  bool AttendsFin(std::chrono::seconds delai = std::chrono::seconds(60));

 private:
  void Recoit(const char* donnees, std::size_t n);

  httplib::Client client_;
  mutable std::mutex verrou_;
  std::condition_variable change_;
  std::string tampon_;
  std::vector<TEvenement> evenements_;
  int statut_ = 0;
  bool fini_ = false;
  std::thread fil_;
};

}  // namespace essais
