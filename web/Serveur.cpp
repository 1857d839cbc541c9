#include "web/Serveur.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <exception>
#include <thread>
#include <vector>

#include "web/Connexion.h"
#include "web/Jeton.h"
#include "web/Relais.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#endif

namespace web {

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

constexpr int kFileEcoute = 128;  // connexions que le système tient avant qu'on les prenne
constexpr auto kPauseEcoute = std::chrono::milliseconds(100);  // après un accept raté (EMFILE…)

// Une prise du serveur ne passe jamais à un programme lancé pendant qu'il tourne (le navigateur
// ouvert par la fenêtre) : celui-ci garderait le port ouvert après l'arrêt, et des connexions
// que personne ne sert.
#if defined(_WIN32)
void NonHeritee(SOCKET prise) {
  SetHandleInformation(reinterpret_cast<HANDLE>(prise), HANDLE_FLAG_INHERIT, 0);
}
#else
void NonHeritee(int prise) { fcntl(prise, F_SETFD, fcntl(prise, F_GETFD) | FD_CLOEXEC); }
#endif

}  // namespace

std::size_t ConnexionsPermises(std::size_t voulues) {
#if defined(_WIN32)
  return voulues;  // les prises Windows ne comptent pas parmi les descripteurs du C
#else
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return voulues;
  return std::min<std::size_t>(voulues, std::max<std::size_t>(4, static_cast<std::size_t>(limite.rlim_cur / 8)));
#endif
}

struct TServeur::TEtat {
  template <class Source>  // l'historique de la vue en direct, ou la salle
  TEtat(Source& source, const TLimites& l, const std::string& enregistrements)
      : limites(l),
        routes(source, NouveauJeton(), l.clientsFlux, enregistrements),
        admission(ConnexionsPermises(l.connexions), l.parAdresse),
        commun{limites, routes, admission, nullptr, {}} {
    if (!enregistrements.empty()) {
      lectures = std::make_unique<TLectures>(enregistrements, l.filsLecture, l.lecturesEnAttente, l.avantLecture);
      commun.lectures = lectures.get();
    }
  }

  void Accepte();
  void Admets(tcp::socket prise);
  void ReveilleFlux();
  void Tourne();

  // Dans cet ordre : ce que les connexions partagent survit au contexte, dont la destruction
  // détruit les connexions encore attendues.
  const TLimites limites;
  TRoutes routes;
  TAdmission admission;
  TCommun commun;
  asio::io_context contexte{1};
  asio::executor_work_guard<asio::io_context::executor_type> garde = asio::make_work_guard(contexte);
  tcp::acceptor ecoute{contexte};
  asio::steady_timer pause{contexte};
  // Après le contexte : ses fils s'arrêtent avant lui, et un travail abandonné, qui tient sa
  // connexion, la rend quand le contexte vit encore.
  std::unique_ptr<TLectures> lectures;
  std::unique_ptr<TRelais> relais;
  std::thread fil;
  int port = 0;
  std::string adresse;
};

void TServeur::TEtat::Accepte() {
  ecoute.async_accept([this](const error_code& erreur, tcp::socket prise) {
    if (erreur == asio::error::operation_aborted || !ecoute.is_open()) return;
    if (erreur) {
      // Plus de descripteurs, par exemple : la connexion reste dans la file du système.
      pause.expires_after(kPauseEcoute);
      pause.async_wait([this](const error_code& e) {
        if (!e) Accepte();
      });
      return;
    }
    Admets(std::move(prise));
    Accepte();
  });
}

void TServeur::TEtat::Admets(tcp::socket prise) {
  error_code erreur;
  const tcp::endpoint distant = prise.remote_endpoint(erreur);
  if (erreur) return;  // déjà partie ; la prise se ferme
  NonHeritee(prise.native_handle());
  const TAdmission::TDecision decision = admission.Admets(distant.address().to_string());
  if (decision.evincee != 0) {
    if (const auto p = commun.connexions.find(decision.evincee); p != commun.connexions.end())
      if (const std::shared_ptr<TConnexion> evincee = p->second.lock()) evincee->Ferme();
  }
  if (decision.id == 0) return;  // refusée : la prise se ferme
  auto connexion = std::make_shared<TConnexion>(commun, std::move(prise), decision.id);
  commun.connexions[decision.id] = connexion;
  connexion->Demarre();
}

void TServeur::TEtat::ReveilleFlux() {
  // Copiées d'abord : une connexion fermée pendant son réveil se retire de la table.
  std::vector<std::shared_ptr<TConnexion>> connexions;
  connexions.reserve(commun.connexions.size());
  for (const auto& [id, faible] : commun.connexions)
    if (std::shared_ptr<TConnexion> c = faible.lock()) connexions.push_back(std::move(c));
  for (const std::shared_ptr<TConnexion>& c : connexions) c->Reveil();
}

void TServeur::TEtat::Tourne() {
  for (;;) {
    try {
      contexte.run();
      return;
    } catch (const std::exception&) {
      // Une réponse n'a pu se former (mémoire) : sa connexion est perdue, pas le serveur.
    }
  }
}

TServeur::TServeur(historique::THistorique& historique, TLimites limites)
    : historique_(&historique), limites_(limites) {}

TServeur::TServeur(salle::TSalle& salle, TLimites limites) : salle_(&salle), limites_(limites) {}

TServeur::~TServeur() { Arrete(); }

std::optional<std::string> TServeur::Demarre(int port, bool partage) {
  if (etat_) return etat_->adresse;
  auto etat = salle_ != nullptr ? std::make_unique<TEtat>(*salle_, limites_, enregistrements_)
                                : std::make_unique<TEtat>(*historique_, limites_, enregistrements_);
  const tcp::endpoint point(asio::ip::make_address_v4(partage ? "0.0.0.0" : "127.0.0.1"),
                            static_cast<unsigned short>(port));
  error_code erreur;
  etat->ecoute.open(point.protocol(), erreur);
  if (erreur) return std::nullopt;
  NonHeritee(etat->ecoute.native_handle());
  // Prise d'écoute exclusive : sans SO_REUSEPORT (Linux), qu'un autre programme du même
  // utilisateur pourrait partager, ni SO_REUSEADDR (Windows), qui laisserait prendre le port.
#if defined(_WIN32)
  using Exclusive = asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
  etat->ecoute.set_option(Exclusive(true), erreur);
#else
  etat->ecoute.set_option(tcp::acceptor::reuse_address(true), erreur);  // redémarrage sur le même port
#endif
  etat->ecoute.bind(point, erreur);
  if (!erreur) etat->ecoute.listen(kFileEcoute, erreur);
  if (erreur) return std::nullopt;
  etat->port = etat->ecoute.local_endpoint().port();
  etat->adresse = "http://127.0.0.1:" + std::to_string(etat->port) + "/?jeton=" + etat->routes.Jeton();
  TEtat* e = etat.get();
  auto reveil = [e] { asio::post(e->contexte, [e] { e->ReveilleFlux(); }); };
  e->relais = salle_ != nullptr ? std::make_unique<TRelais>(*salle_, reveil)
                                : std::make_unique<TRelais>(*historique_, reveil);
  e->Accepte();
  e->fil = std::thread([e] { e->Tourne(); });
  etat_ = std::move(etat);
  return etat_->adresse;
}

void TServeur::Arrete() {
  if (!etat_) return;
  etat_->relais.reset();  // plus de réveil vers le contexte
  etat_->contexte.stop();
  etat_->fil.join();  // le fil n'attend aucun client : il rend la main dès son étape en cours
  // Les fils de lecture finissent leur travail en cours ; sa réponse, déposée dans le contexte
  // arrêté, n'est jamais écrite.
  etat_->lectures.reset();
  error_code ignore;
  etat_->ecoute.close(ignore);
  etat_.reset();  // le contexte détruit les connexions restantes, et ferme leurs prises
}

int TServeur::Port() const { return etat_ ? etat_->port : 0; }

std::string TServeur::Jeton() const { return etat_ ? etat_->routes.Jeton() : std::string(); }

std::size_t TServeur::ClientsFlux() const { return etat_ ? etat_->routes.Flux() : 0; }

std::size_t TServeur::ConnexionsMax() const {
  return etat_ ? etat_->admission.Total() : ConnexionsPermises(limites_.connexions);
}

}  // namespace web
