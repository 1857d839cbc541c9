#include "web/Connexion.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "web/Http.h"

namespace web {

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

constexpr auto kVeille = std::chrono::seconds(15);  // commentaire envoyé à un flux sans tic
// Fermeture après une réponse : ce que le client envoie encore est lu et jeté, un temps borné,
// pour qu'il reçoive la réponse au lieu d'une connexion coupée.
constexpr auto kAttenteFin = std::chrono::seconds(1);
constexpr std::size_t kJetesFin = 64 * 1024;
// Une lecture confiée à un fil de lecture rend sa réponse avant ce délai, ou la connexion se
// ferme.
constexpr auto kAttenteLecture = std::chrono::seconds(60);

std::string_view Vue(boost::beast::string_view texte) { return {texte.data(), texte.size()}; }

}  // namespace

TConnexion::TConnexion(TCommun& commun, asio::ip::tcp::socket prise, uint64_t id)
    : commun_(commun), prise_(std::move(prise)), echeance_(prise_.get_executor()), id_(id),
      tampon_(commun.limites.enTeteMax) {}

TConnexion::~TConnexion() {
  commun_.admission.Retire(id_);
  commun_.connexions.erase(id_);
}

void TConnexion::Demarre() {
  error_code ignore;
  prise_.set_option(asio::ip::tcp::no_delay(true), ignore);
  LisRequete();
}

void TConnexion::Ferme() {
  if (fermee_) return;
  fermee_ = true;
  phase_ = TPhase::Fin;
  // La place d'un flux se libère avant que le client ne voie la fin : qui la voit peut la
  // reprendre.
  flux_.reset();
  tableau_.reset();
  error_code ignore;
  prise_.close(ignore);
  echeance_.cancel();
}

void TConnexion::Reveil() {
  if (phase_ == TPhase::Attente && !fermee_) Pousse();
}

void TConnexion::LisRequete() {
  phase_ = TPhase::Requete;
  commun_.admission.Occupe(id_, false);
  if (++requetes_ > commun_.limites.requetesParConnexion) {
    Finis();
    return;
  }
  analyse_.emplace();
  analyse_->header_limit(static_cast<std::uint32_t>(commun_.limites.enTeteMax));
  analyse_->body_limit(boost::none);  // jamais lu : la réponse vient avant lui
  lus_ = 0;
  Echeance(commun_.limites.delaiRequete);
  Analyse();
}

void TConnexion::Analyse() {
  // L'analyseur prend les champs un à un : le total de la requête se compte ici.
  error_code erreur = http::error::need_more;
  while (tampon_.size() > 0 && erreur == http::error::need_more) {
    const std::size_t pris = analyse_->put(tampon_.data(), erreur);
    tampon_.consume(pris);
    lus_ += pris;
    if (pris == 0) break;
  }
  if (erreur != http::error::need_more || analyse_->is_header_done()) {
    Lue(erreur == http::error::need_more ? error_code() : erreur);
    return;
  }
  if (lus_ + tampon_.size() >= commun_.limites.enTeteMax) {
    Lue(http::error::header_limit);
    return;
  }
  const std::size_t place = std::min<std::size_t>(4096, tampon_.max_size() - tampon_.size());
  prise_.async_read_some(tampon_.prepare(place), [soi = shared_from_this()](const error_code& e, std::size_t n) {
    if (soi->fermee_) return;
    if (e) {
      soi->Ferme();  // client parti, ou échéance passée
      return;
    }
    soi->tampon_.commit(n);
    soi->Analyse();
  });
}

void TConnexion::Lue(const error_code& erreur) {
  if (erreur == http::error::header_limit || erreur == http::error::buffer_overflow) {
    // Sans cible lue, c'est la ligne de requête qui est trop longue.
    Sers(TRoutes::Refus(analyse_->get().target().empty() ? 414 : 431, "Requête trop grosse.\n"));
    return;
  }
  if (erreur) {
    Sers(TRoutes::Refus(400, "Requête illisible.\n"));
    return;
  }
  const auto& entete = analyse_->get();
  if (static_cast<std::size_t>(std::distance(entete.begin(), entete.end())) > commun_.limites.champsMax) {
    Sers(TRoutes::Refus(431, "Requête trop grosse.\n"));
    return;
  }
  TRequete requete;
  requete.methode = Vue(entete.method_string());
  requete.cible = Vue(entete.target());
  requete.dernierId = Vue(entete["Last-Event-ID"]);
  requete.corps = analyse_->chunked() || analyse_->content_length().value_or(0) > 0;
  requete.garde = entete.keep_alive();
  Sers(commun_.routes.Reponds(requete));
}

void TConnexion::Sers(TReponse reponse) {
  phase_ = TPhase::Reponse;
  commun_.admission.Occupe(id_, true);
  analyse_.reset();
  if (reponse.lecture) {
    Lis(std::move(reponse));
    return;
  }
  garde_ = reponse.garde;
  flux_ = std::move(reponse.flux);
  tableau_ = std::move(reponse.tableau);
  Ecris(std::move(reponse.texte), [this] { Apres(); });
}

void TConnexion::Apres() {
  if (flux_) {
    Ecoute(commun_.limites.enTeteMax);
    Pousse();
  } else if (tableau_) {
    Tableau();
  } else if (garde_) {
    LisRequete();
  } else {
    Finis();
  }
}

void TConnexion::Pousse() {
  std::string paquet = flux_->Paquet();
  if (paquet.empty()) {
    phase_ = TPhase::Attente;  // jusqu'au réveil suivant, ou la veille
    Echeance(kVeille);
    return;
  }
  phase_ = TPhase::Reponse;
  Ecris(Morceau(paquet), [this] { Pousse(); });
}

// Un travail confié à un fil de lecture rend sa connexion au contexte, y compris quand il
// échoue : la dernière référence lâchée sur ce fil détruirait la connexion hors du contexte,
// en même temps que lui touche l'admission et la table des connexions.
void TConnexion::Lis(TReponse reponse) {
  auto travail = [soi = shared_from_this(), lecture = std::move(reponse.lecture)](TLecteur& lecteur) mutable {
    std::shared_ptr<TReponse> reponse;
    try {
      reponse = std::make_shared<TReponse>(lecture(lecteur));
    } catch (const std::exception&) {
      lecteur.Oublie();  // la connexion s'en va à son échéance
    }
    const auto executeur = soi->prise_.get_executor();
    asio::post(executeur, [soi = std::move(soi), reponse = std::move(reponse)] {
      if (reponse && !soi->fermee_) soi->Sers(std::move(*reponse));
    });
  };
  reponse.lecture = nullptr;
  if (commun_.lectures == nullptr || !commun_.lectures->Soumets(std::move(travail))) {
    Sers(std::move(reponse));  // le refus préparé par la route
    return;
  }
  Echeance(kAttenteLecture);
}

void TConnexion::Tableau() {
  if (tableau_->Lent()) {
    // Le tableau part avec le travail, et revient avec son morceau : une connexion fermée entre
    // les deux ne le touche pas.
    auto travail = [soi = shared_from_this(), tableau = std::move(tableau_)](TLecteur&) mutable {
      auto morceau = std::make_shared<std::optional<std::string>>();
      bool lu = true;
      try {
        while ((*morceau = tableau->Morceau()) && (*morceau)->empty()) {
        }
      } catch (const std::exception&) {
        lu = false;  // la connexion s'en va à son échéance
      }
      const auto executeur = soi->prise_.get_executor();
      asio::post(executeur, [soi = std::move(soi), tableau = std::move(tableau), morceau, lu] {
        if (!lu || soi->fermee_) return;
        soi->tableau_ = tableau;
        soi->Ecrit(std::move(*morceau));
      });
    };
    if (commun_.lectures == nullptr || !commun_.lectures->Soumets(std::move(travail), true)) {
      Ferme();
      return;
    }
    Echeance(kAttenteLecture);
    return;
  }
  std::optional<std::string> morceau;
  while ((morceau = tableau_->Morceau()) && morceau->empty()) {
  }
  Ecrit(std::move(morceau));
}

void TConnexion::Ecrit(std::optional<std::string> morceau) {
  if (!morceau) {
    tableau_.reset();
    Ecris(Morceau({}), [this] { garde_ ? LisRequete() : Finis(); });
    return;
  }
  Ecris(Morceau(*morceau), [this] { Tableau(); });
}

void TConnexion::Ecoute(std::size_t maximum) {
  prise_.async_read_some(asio::buffer(jetes_), [soi = shared_from_this(), maximum](const error_code& erreur,
                                                                                  std::size_t n) {
    soi->recusApres_ += n;
    if (erreur || soi->fermee_ || soi->recusApres_ > maximum) {
      soi->Ferme();
      return;
    }
    soi->Ecoute(maximum);
  });
}

void TConnexion::Finis() {
  phase_ = TPhase::Fin;
  commun_.admission.Occupe(id_, false);
  error_code ignore;
  prise_.shutdown(asio::ip::tcp::socket::shutdown_send, ignore);
  recusApres_ = 0;
  Echeance(kAttenteFin);
  Ecoute(kJetesFin);
}

void TConnexion::Ecris(std::string texte, std::function<void()> ensuite) {
  sortie_ = std::move(texte);
  ecrit_ = 0;
  ensuite_ = std::move(ensuite);
  EcrisSuite();
}

void TConnexion::EcrisSuite() {
  // Échéance renouvelée à chaque avancée : seul un client qui ne prend plus rien est coupé.
  Echeance(commun_.limites.delaiEcriture);
  prise_.async_write_some(asio::buffer(sortie_.data() + ecrit_, sortie_.size() - ecrit_),
                          [soi = shared_from_this()](const error_code& erreur, std::size_t n) {
                            if (erreur || soi->fermee_) {
                              soi->Ferme();
                              return;
                            }
                            soi->ecrit_ += n;
                            if (soi->ecrit_ < soi->sortie_.size()) {
                              soi->EcrisSuite();
                              return;
                            }
                            std::string().swap(soi->sortie_);
                            std::function<void()> ensuite = std::move(soi->ensuite_);
                            ensuite();
                          });
}

void TConnexion::Echeance(std::chrono::steady_clock::duration delai) {
  const uint64_t generation = ++generation_;
  echeance_.expires_after(delai);
  echeance_.async_wait([soi = shared_from_this(), generation](const error_code& erreur) {
    if (!erreur && generation == soi->generation_ && !soi->fermee_) soi->Expire();
  });
}

void TConnexion::Expire() {
  if (phase_ == TPhase::Attente) {
    phase_ = TPhase::Reponse;
    Ecris(Morceau(": veille\n\n"), [this] { Pousse(); });
    return;
  }
  Ferme();  // requête, écriture ou fermeture trop lente
}

}  // namespace web
