// Client TCP brut des essais : requête écrite à la main, tampon de réception réduit au besoin,
// et rien de lu quand l'essai joue un client arrêté.
#pragma once

#include <chrono>
#include <cstddef>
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
  // Écrit tout le texte ; faux si la connexion est coupée ou si rien ne part pendant 10 s.
  bool Envoie(std::string_view texte);
  // Écrit `motif` encore et encore jusqu'à `maximum` octets, ou jusqu'à ce que l'écriture
  // échoue ; rend les octets écrits.
  std::size_t EnvoieSansFin(std::string_view motif, std::size_t maximum);
  // Lit jusqu'à la fin des en-têtes de la réponse et rend sa ligne d'état (« HTTP/1.1 200 OK ») ;
  // vide si rien n'arrive dans le délai ou si la connexion se ferme.
  std::string LigneEtat(int delaiSecondes = 10);
  // Lit et jette ce qui arrive jusqu'à la fermeture par l'autre bout ; vrai dès qu'elle vient,
  // faux si le délai passe avant elle.
  bool AttendsFermeture(std::chrono::milliseconds delai);
  // Sans attendre : vrai si l'autre bout a fermé (ou coupé) la connexion.
  bool FermeeEnFace();
  // N'écrit plus rien (l'autre bout lit la fin) ; la lecture reste ouverte.
  void FermeEcriture();
  void Ferme();

 private:
  intptr_t prise_ = -1;
  bool connectee_ = false;
};

// Requête GET minimale.
std::string RequeteGet(const std::string& chemin);

}  // namespace essais
