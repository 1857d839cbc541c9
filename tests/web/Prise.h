// Client TCP brut des essais : requête écrite à la main, tampon de réception réduit au besoin,
// et rien de lu quand l'essai joue un client arrêté.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace essais {

class TPrise {
 public:
  // Connexion à adresse:port (IPv4) ; tamponReception > 0 réduit le tampon de réception
  // avant la connexion, et donc la fenêtre TCP annoncée au serveur.
  TPrise(const std::string& adresse, int port, int tamponReception = 0);
  ~TPrise();
  TPrise(const TPrise&) = delete;
  TPrise& operator=(const TPrise&) = delete;

  bool Connectee() const { return connectee_; }
  bool Envoie(std::string_view texte);
  // Lit jusqu'à la fin des en-têtes de la réponse et rend sa ligne d'état (« HTTP/1.1 200 OK ») ;
  // vide si rien n'arrive dans le délai ou si la connexion se ferme.
  std::string LigneEtat(int delaiSecondes = 10);
  void Ferme();

 private:
  intptr_t prise_ = -1;
  bool connectee_ = false;
};

// Requête GET minimale.
std::string RequeteGet(const std::string& chemin);

}  // namespace essais
