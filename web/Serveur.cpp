#include "web/Serveur.h"

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>
#include <utility>

#include "web/Documents.h"
#include "web/Flux.h"
#include "web/Jeton.h"
#include "web/Page.h"
#include "web/Relais.h"
#include "web/Telechargement.h"

namespace web {

namespace {

using httplib::DataSink;
using httplib::Request;
using httplib::Response;

constexpr std::string_view kMarqueJeton = "@JETON@";

// Prise d'écoute exclusive : sans SO_REUSEPORT (Linux), qu'un autre programme du même
// utilisateur pourrait partager, ni SO_REUSEADDR (Windows), qui laisserait prendre le port.
void OptionsPrise(socket_t prise) {
  int oui = 1;
#if defined(_WIN32)
  setsockopt(prise, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&oui), sizeof oui);
#else
  setsockopt(prise, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);  // redémarrage sur le même port
#endif
}

// Entier décimal d'un paramètre ou d'un en-tête ; rien s'il n'en est pas un.
std::optional<uint64_t> Numero(const std::string& texte) {
  uint64_t n = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
  if (erreur != std::errc() || fin != texte.data() + texte.size() || texte.empty()) return std::nullopt;
  return n;
}

void Texte(Response& res, int statut, const char* texte) {
  res.status = statut;
  res.set_content(texte, "text/plain; charset=utf-8");
}

// Nom du fichier téléchargé : « lumo-historique-20250520-140301.csv », heure locale.
std::string NomTableau() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  char nom[64];
  std::strftime(nom, sizeof nom, "lumo-historique-%Y%m%d-%H%M%S.csv", &local);
  return nom;
}

}  // namespace

struct TServeur::TEtat {
  TEtat(historique::THistorique& h, const TLimites& l) : historique(h), limites(l) {}

  historique::THistorique& historique;
  const TLimites limites;
  httplib::Server http;
  std::thread ecoute;
  std::atomic<bool> arret{false};
  std::unique_ptr<TRelais> relais;  // pendant que le serveur écoute
  std::atomic<std::size_t> flux{0};
  std::string jeton = NouveauJeton();
  int port = 0;
  std::string adresse;

  void Configure();
  void Flux(const Request& req, Response& res);
  void Tableau(Response& res);
};

void TServeur::TEtat::Configure() {
  const std::size_t fils = limites.fils;
  http.new_task_queue = [fils] { return new httplib::ThreadPool(fils); };
  http.set_socket_options(OptionsPrise);
  http.set_read_timeout(limites.delaiLecture, 0);
  http.set_write_timeout(limites.delaiEcriture, 0);
  http.set_keep_alive_timeout(limites.delaiInactivite);
  http.set_keep_alive_max_count(limites.requetesParConnexion);
  http.set_payload_max_length(limites.corpsMax);
  http.set_default_headers({{"Cache-Control", "no-store"},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"},
                            {"X-Frame-Options", "DENY"}});

  // Toute requête, route connue ou non, passe d'abord par le jeton.
  http.set_pre_routing_handler([this](const Request& req, Response& res) {
    if (!JetonEgal(jeton, req.get_param_value("jeton"))) {
      Texte(res, 403, "Accès refusé : adresse sans le bon jeton.\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      Texte(res, 405, "Lecture seule.\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // La page et ses fichiers ; le jeton est mis dans les adresses de la page.
  for (const TFichierPage& fichier : FichiersPage()) {
    const std::string chemin = fichier.nom == "index.html" ? "/" : "/" + std::string(fichier.nom);
    http.Get(std::regex_replace(chemin, std::regex("\\."), "\\."), [this, &fichier](const Request&, Response& res) {
      std::string contenu(fichier.contenu);
      for (std::size_t p; (p = contenu.find(kMarqueJeton)) != std::string::npos;)
        contenu.replace(p, kMarqueJeton.size(), jeton);
      res.set_header("Content-Security-Policy",
                     "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                     "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
      res.set_content(contenu, std::string(fichier.type));
    });
  }

  http.Get("/api/voies", [this](const Request&, Response& res) {
    const historique::TLot dernier = historique.Dernier(true);
    res.set_content(JsonVoies(*dernier.description, dernier.marche, historique.Capacite(), dernier),
                    "application/json; charset=utf-8");
  });
  http.Get("/api/flux", [this](const Request& req, Response& res) { Flux(req, res); });
  http.Get("/api/historique\\.csv", [this](const Request&, Response& res) { Tableau(res); });
}

void TServeur::TEtat::Flux(const Request& req, Response& res) {
  if (flux.fetch_add(1) >= limites.clientsFlux) {
    flux.fetch_sub(1);
    res.set_header("Retry-After", "10");
    Texte(res, 503, "Trop de clients suivent déjà le flux.\n");
    return;
  }
  // Point de départ fixé ici, avant toute réponse : un tic qui suit la réponse est envoyé.
  // Une reconnexion du navigateur (Last-Event-ID) reprend où il en était, même si l'adresse
  // demandait tout l'historique.
  std::optional<uint64_t> depuis = Numero(req.get_header_value("Last-Event-ID"));
  if (!depuis) depuis = Numero(req.get_param_value("depuis"));
  const uint64_t apres = depuis ? *depuis : historique.Copie(std::numeric_limits<uint64_t>::max(), 0).dernier;
  auto suivi = std::make_shared<TFlux>(historique, *relais, apres);
  res.set_header("X-Accel-Buffering", "no");
  // Type exact : cpp-httplib ne compresse pas « text/event-stream », qu'il retiendrait sinon.
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, suivi](std::size_t, DataSink& sink) {
        if (arret) return false;
        const std::optional<std::string> paquet = suivi->Paquet([&sink] { return sink.is_writable(); });
        return paquet && (paquet->empty() || sink.write(paquet->data(), paquet->size()));
      },
      [this](bool) { flux.fetch_sub(1); });
}

void TServeur::TEtat::Tableau(Response& res) {
  auto telechargement = std::make_shared<TTelechargement>(historique);
  res.set_header("Content-Disposition", "attachment; filename=\"" + NomTableau() + "\"");
  res.set_chunked_content_provider("text/csv; charset=utf-8", [this, telechargement](std::size_t, DataSink& sink) {
    if (arret) return false;
    const std::optional<std::string> morceau = telechargement->Morceau();
    if (!morceau) {
      sink.done();
      return true;
    }
    return sink.write(morceau->data(), morceau->size());
  });
}

TServeur::TServeur(historique::THistorique& historique, TLimites limites)
    : historique_(historique), limites_(limites) {}

TServeur::~TServeur() {
  Arrete();
  for (auto& [fil, fini] : fins_) fil.join();
}

std::optional<std::string> TServeur::Demarre(int port, bool partage) {
  if (etat_) return etat_->adresse;
  auto etat = std::make_unique<TEtat>(historique_, limites_);
  etat->Configure();
  const char* hote = partage ? "0.0.0.0" : "127.0.0.1";
  if (port == 0)
    etat->port = etat->http.bind_to_any_port(hote);
  else if (etat->http.bind_to_port(hote, port))
    etat->port = port;
  if (etat->port <= 0) return std::nullopt;
  etat->adresse = "http://127.0.0.1:" + std::to_string(etat->port) + "/?jeton=" + etat->jeton;
  TEtat* e = etat.get();
  e->relais = std::make_unique<TRelais>(historique_);
  auto fini = std::make_shared<std::atomic<bool>>(false);
  e->ecoute = std::thread([e, fini] {
    e->http.listen_after_bind();
    *fini = true;
  });
  // Jusqu'à ce que la boucle d'écoute tourne, stop() ne l'arrêterait pas.
  while (!e->http.is_running() && !*fini) std::this_thread::sleep_for(std::chrono::microseconds(100));
  etat_ = std::move(etat);
  return etat_->adresse;
}

void TServeur::Arrete() {
  if (!etat_) return;
  etat_->arret = true;
  etat_->relais->Ferme();  // les flux en attente finissent
  etat_->http.stop();  // ferme la prise d'écoute : le port est libre dès maintenant
  // Les fils des clients finissent hors du fil de la fenêtre, qui n'attend aucun d'eux.
  std::erase_if(fins_, [](auto& fin) {
    if (!*fin.second) return false;
    fin.first.join();  // déjà fini
    return true;
  });
  auto fini = std::make_shared<std::atomic<bool>>(false);
  std::thread fil([etat = std::move(etat_), fini]() mutable {
    if (etat->ecoute.joinable()) etat->ecoute.join();
    etat.reset();
    *fini = true;
  });
  fins_.emplace_back(std::move(fil), std::move(fini));
}

int TServeur::Port() const { return etat_ ? etat_->port : 0; }

std::string TServeur::Jeton() const { return etat_ ? etat_->jeton : std::string(); }

std::size_t TServeur::ClientsFlux() const { return etat_ ? etat_->flux.load() : 0; }

}  // namespace web
