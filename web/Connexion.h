// Une connexion d'un client, servie par le fil du serveur (Asio), sans jamais l'attendre : la
// requête est lue en entier avant une échéance, l'en-tête borné en taille ; la réponse est
// écrite par morceaux, et un client qui ne prend rien pendant le délai d'écriture est coupé.
// Un flux SSE attend les réveils du relais ; une lecture reste ouverte pour voir aussitôt un
// client qui s'en va. Ce qui se lit dans les enregistrements (une réponse, chaque morceau d'un
// tableau) part dans un fil de lecture (Lectures.h) et revient à ce fil pour être écrit.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "web/Admission.h"
#include "web/Limites.h"
#include "web/Routes.h"

namespace web {

class TConnexion;

// Ce que partagent les connexions d'un serveur ; seul le fil du serveur y touche.
struct TCommun {
  const TLimites& limites;
  TRoutes& routes;
  TAdmission& admission;
  TLectures* lectures;  // nul sans enregistrement
  std::unordered_map<uint64_t, std::weak_ptr<TConnexion>> connexions;
};

class TConnexion : public std::enable_shared_from_this<TConnexion> {
 public:
  TConnexion(TCommun& commun, boost::asio::ip::tcp::socket prise, uint64_t id);
  ~TConnexion();
  TConnexion(const TConnexion&) = delete;
  TConnexion& operator=(const TConnexion&) = delete;

  void Demarre();
  void Ferme();
  void Reveil();  // du neuf dans l'historique : un flux en attente écrit

 private:
  enum class TPhase { Requete, Reponse, Attente, Fin };

  void LisRequete();
  void Analyse();
  void Lue(const boost::system::error_code& erreur);
  void Sers(TReponse reponse);
  void Apres();  // la réponse fixe est partie
  void Pousse();
  void Tableau();
  void Ecrit(std::optional<std::string> morceau);
  void Lis(TReponse reponse);
  void Ecoute(std::size_t maximum);
  void Finis();
  void Ecris(std::string texte, std::function<void()> ensuite);
  void EcrisSuite();
  void Echeance(std::chrono::steady_clock::duration delai);
  void Expire();

  TCommun& commun_;
  boost::asio::ip::tcp::socket prise_;
  boost::asio::steady_timer echeance_;
  uint64_t id_;
  TPhase phase_ = TPhase::Requete;
  bool fermee_ = false;
  std::size_t requetes_ = 0;
  std::size_t lus_ = 0;  // octets de la requête en cours déjà analysés
  uint64_t generation_ = 0;  // de l'échéance en cours
  boost::beast::flat_buffer tampon_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> analyse_;
  std::string sortie_;
  std::size_t ecrit_ = 0;
  std::function<void()> ensuite_;
  std::array<char, 512> jetes_{};  // ce qu'un client envoie après sa requête, jeté
  std::size_t recusApres_ = 0;
  bool garde_ = true;
  std::unique_ptr<TFluxSse> flux_;
  std::shared_ptr<tableaux::TTableau> tableau_;  // nul pendant qu'un fil de lecture en prend un morceau
};

}  // namespace web
