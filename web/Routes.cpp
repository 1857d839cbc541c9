/*
 * Turns a request into a reply, checking the token, then the method, then trying the page files,
 * the room's routes, the live view and the recordings. A reply holds a complete text, or a header
 * followed by a table or an event stream. Routes that need SQLite do not query it on the calling
 * thread: they return a ready 503 plus a closure that a reading thread runs, with its own
 * connection, to build the real reply. Each constructor sets either the live history or the room,
 * which decides the routes offered; event streams of both kinds draw on one shared count of
 * places.
 */
#include "web/Routes.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <variant>

#include "common/HeureLocale.h"
#include "common/NomPoste.h"
#include "common/Textes.h"
#include "enregistrement/Schema.h"
#include "tableaux/Borne.h"
#include "tableaux/TableauSalle.h"
#include "web/Documents.h"
#include "web/FluxSalle.h"
#include "web/Http.h"
#include "web/Jeton.h"
#include "web/Marches.h"
#include "web/Page.h"
#include "web/Postes.h"

namespace web {

using common::Numero;
using tableaux::LitBorne;
using tableaux::LitGrille;
using tableaux::TBorne;
using tableaux::TGrilleSalle;
using tableaux::TTableauMarche;
using tableaux::TTableauSalle;
using tableaux::TTelechargement;

namespace {

// Mark in the embedded page files that is replaced by the token when they are served.
constexpr std::string_view kMarqueJeton = "@JETON@";
constexpr std::string_view kTexte = "text/plain; charset=utf-8";
// Sent with the page files: scripts, styles, images and connections may come only from this
// server, and inline scripts do not run. Like the other extra headers passed to Entete, it carries
// its own line ending.
constexpr std::string_view kPolitique =
    "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n";

// Réponse entière ; HEAD n'en garde que l'en-tête.
TReponse Fixe(int statut, std::string_view type, std::string corps, bool tete, bool garde,
              std::string_view autres = {}) {
  // The announced length is that of the body even when HEAD leaves the body out, so HEAD reports
  // the same size as GET.
  TReponse reponse;
  reponse.garde = garde;
  reponse.texte = Entete(statut, type, corps.size(), autres, garde);
  if (!tete) reponse.texte += corps;
  return reponse;
}

// Nom du fichier téléchargé : « lumo-historique-20250520-140301.csv », heure locale.
std::string NomTableau() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  common::HeureLocale(t, local);
  // The name takes 35 characters with a four-digit year, well within 64; strftime would leave the
  // buffer's content unspecified if it did not fit.
  char nom[64];
  std::strftime(nom, sizeof nom, "lumo-historique-%Y%m%d-%H%M%S.csv", &local);
  return nom;
}

// Réponse des routes /api/marches…, dans un fil de lecture.
TReponse LisMarches(TLecteur& lecteur, const std::string& base, std::string_view cible, std::string_view chemin,
                    bool tete, bool garde) {
  constexpr std::string_view kJson = "application/json; charset=utf-8";
  // Un fichier d'un Lumo plus récent n'est pas lu de travers : il est refusé, en le disant.
  auto plusRecent = [&](const enregistrement::TSchemaPlusRecent& e) {
    // Drops the connection, so that the next job opens the file again and sees whether it has been
    // replaced.
    lecteur.Oublie();
    return Fixe(409, kTexte, std::string("Enregistrements illisibles : ") + e.what() + ".\n", tete, garde);
  };
  // « /api/marches », ou « /api/marches/ID » suivi de rien, de « /historique.csv » ou de « /apercu ».
  std::string_view reste = chemin.substr(std::string_view("/api/marches").size());
  if (reste.empty()) {
    try {
      return Fixe(200, kJson, JsonMarches(lecteur.Lecture().Marches()), tete, garde);
    } catch (const enregistrement::TSchemaPlusRecent& e) {
      return plusRecent(e);
    } catch (const enregistrement::TErreurSqlite&) {
      // Pas encore de fichier, ou illisible : aucune marche à montrer.
      lecteur.Oublie();
      return Fixe(200, kJson, JsonMarches({}), tete, garde);
    }
  }
  // Skips the slash: the router lets in only the bare path or one that continues with a slash. For
  // /api/marches/3/apercu, reste becomes 3/apercu, barre is 1, the id is 3 and suite is /apercu.
  reste.remove_prefix(1);
  const std::size_t barre = reste.find('/');
  const std::optional<uint64_t> id = Numero(reste.substr(0, barre));
  const std::string_view suite = barre == std::string_view::npos ? "" : reste.substr(barre);
  // Run ids are signed 64-bit numbers; a larger value would turn negative in the cast below, so it
  // is answered as not found.
  if (!id || *id > static_cast<uint64_t>(INT64_MAX)) return Fixe(404, kTexte, "Introuvable.\n", tete, garde);
  const auto marche = static_cast<int64_t>(*id);
  try {
    enregistrement::TLecture& lecture = lecteur.Lecture();
    const std::optional<enregistrement::TMarche> m = lecture.Marche(marche);
    if (!m) return Fixe(404, kTexte, "Marche inconnue.\n", tete, garde);
    if (suite.empty())
      return Fixe(200, kJson, JsonMarche(*m, lecture.Voies(marche), lecture.Formules(marche)), tete, garde);
    if (suite == "/apercu") {
      const std::optional<uint64_t> largeur = Numero(Parametre(cible, "largeur").value_or("800"));
      // An unreadable width falls back to 800, like a missing one. The cap is there so that the
      // cast to int cannot overflow: 10000000000 becomes 1000000.
      const int n = largeur ? static_cast<int>(std::min<uint64_t>(*largeur, 1'000'000)) : 800;
      // A bound that is missing, unreadable or too large for a signed 64-bit time gives 0, so a
      // bad value acts like no bound instead of an error.
      auto borne = [&](std::string_view nom) {
        const std::optional<uint64_t> t = Numero(Parametre(cible, nom).value_or(""));
        return t && *t <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(*t) : int64_t{0};
      };
      return Fixe(200, kJson, JsonApercu(enregistrement::Apercu(lecture, marche, n, borne("de"), borne("a"))),
                  tete, garde);
    }
    if (suite == "/historique.csv") {
      // Bornes écrites comme dans le tableau (Borne.h), comme pour lumo-marches.
      std::optional<TBorne> de = TBorne{}, a = TBorne{};
      // A missing parameter keeps the default bound set above; one that is present but unreadable
      // leaves the optional empty, which leads to the 400 below.
      if (const std::optional<std::string> t = Parametre(cible, "de")) de = LitBorne(*t);
      if (const std::optional<std::string> t = Parametre(cible, "a")) a = LitBorne(*t);
      if (!de || !a)
        return Fixe(400, kTexte,
                    "Borne illisible : une heure du tableau (2025-05-20T14:03:01.200+02:00) ou des secondes "
                    "depuis le début (12,4).\n",
                    tete, garde);
      TReponse reponse;
      reponse.garde = garde;
      // No length is given, because the size of the table is not known before its rows are read.
      // The schema and the run's existence were checked earlier, since no error status can be sent
      // once this header has gone out.
      reponse.texte = Entete(200, "text/csv; charset=utf-8", std::nullopt,
                             "Content-Disposition: attachment; filename=\"lumo-marche-" +
                                 std::to_string(marche) + ".csv\"\r\n",
                             garde);
      // The table receives the file's path and not this thread's connection, which stays with the
      // reader for its next jobs.
      if (!tete) reponse.tableau = std::make_unique<TTableauMarche>(base, marche, *de, *a);
      return reponse;
    }
  } catch (const enregistrement::TSchemaPlusRecent& e) {
    return plusRecent(e);
  } catch (const enregistrement::TErreurSqlite&) {
    // After an SQLite error the connection is not reused; the next job starts with a fresh one.
    lecteur.Oublie();
    return Fixe(503, kTexte, "Enregistrements illisibles pour l'instant.\n", tete, garde);
  }
  // Reached when the run exists but what follows its id is none of the known endings.
  return Fixe(404, kTexte, "Introuvable.\n", tete, garde);
}

// Nom du tableau de la salle : « lumo-salle-20250520-140301.csv », heure locale de T0.
std::string NomTableauSalle(int64_t de) {
  // Microseconds to whole seconds: 1747742581200000 gives 1747742581.
  const std::time_t t = static_cast<std::time_t>(de / 1'000'000);
  std::tm local{};
  common::HeureLocale(t, local);
  char nom[64];
  std::strftime(nom, sizeof nom, "lumo-salle-%Y%m%d-%H%M%S.csv", &local);
  return nom;
}

// Réponse de /api/salle.csv, dans un fil de lecture : le fichier lu (ou refusé) avant l'en-tête.
TReponse LisSalle(TLecteur& lecteur, const std::string& base, const TGrilleSalle& grille, bool tete, bool garde) {
  try {
    // Called only for its exceptions: opening the file now means that a failure can still choose
    // the status, which is impossible once the 200 header is sent.
    lecteur.Lecture();
    TReponse reponse;
    reponse.garde = garde;
    reponse.texte = Entete(200, "text/csv; charset=utf-8", std::nullopt,
                           "Content-Disposition: attachment; filename=\"" + NomTableauSalle(grille.de) + "\"\r\n",
                           garde);
    if (!tete) reponse.tableau = std::make_unique<TTableauSalle>(base, grille);
    return reponse;
  } catch (const enregistrement::TSchemaPlusRecent& e) {
    lecteur.Oublie();
    return Fixe(409, kTexte, std::string("Enregistrements illisibles : ") + e.what() + ".\n", tete, garde);
  } catch (const enregistrement::TErreurSqlite& e) {
    lecteur.Oublie();
    // SQLite keeps the primary code in the low byte and details above it: 526 & 0xFF is 14, so the
    // extended forms of this error are recognised too. A missing file is a 404, while other errors
    // are a 503 that may pass.
    if ((e.code & 0xFF) == 14 /* SQLITE_CANTOPEN : pas encore de fichier */)
      return Fixe(404, kTexte, "Aucun enregistrement.\n", tete, garde);
    return Fixe(503, kTexte, "Enregistrements illisibles pour l'instant.\n", tete, garde);
  }
}

}  // namespace

// The aliasing constructor of shared_ptr gives a pointer that tests as set but owns nothing, so
// the history must outlive this object. The shared type lets Flux serve this history and a
// station's in the same way.
TRoutes::TRoutes(const historique::THistorique& historique, std::string jeton, std::size_t fluxMax,
                 std::string enregistrements)
    // Sans possession : l'historique de la vue en direct survit au serveur.
    : historique_(std::shared_ptr<const historique::THistorique>(), &historique),
      jeton_(std::move(jeton)),
      fluxMax_(fluxMax),
      enregistrements_(std::move(enregistrements)) {}

TRoutes::TRoutes(const salle::TSalle& salle, std::string jeton, std::size_t fluxMax, std::string enregistrements)
    : salle_(&salle), jeton_(std::move(jeton)), fluxMax_(fluxMax), enregistrements_(std::move(enregistrements)) {}

// Sends a body and closes the connection, whatever the request was.
TReponse TRoutes::Refus(int statut, std::string_view texte) {
  return Fixe(statut, kTexte, std::string(texte), false, false);
}

// The token comes first, so a request without it gets the same 403 for every path and cannot tell
// which ones exist. Page files come before the API routes, and a path that nothing claims ends in
// the final 404.
TReponse TRoutes::Reponds(const TRequete& requete) {
  const bool tete = requete.methode == "HEAD";
  // Un corps n'est jamais lu : la connexion qui en annonce un se ferme après la réponse.
  const bool garde = requete.garde && !requete.corps;
  if (!JetonEgal(jeton_, Parametre(requete.cible, "jeton").value_or("")))
    return Fixe(403, kTexte, "Accès refusé : adresse sans le bon jeton.\n", tete, garde);
  if (requete.methode != "GET" && !tete)
    return Fixe(405, kTexte, "Lecture seule.\n", false, garde, "Allow: GET, HEAD\r\n");

  const std::string_view chemin = CheminCible(requete.cible);
  // « / » : la vue en direct ; en mode salle, la page « Salle », ou la vue d'un poste (?poste=).
  const std::string_view accueil =
      salle_ != nullptr && !Parametre(requete.cible, "poste").has_value() ? "salle.html" : "index.html";
  // The home file answers at / and not under its own name: in live mode /index.html matches
  // nothing here, while /salle.html is served under its name.
  for (const TFichierPage& fichier : FichiersPage()) {
    if (chemin != (fichier.nom == accueil ? std::string("/") : "/" + std::string(fichier.nom))) continue;
    std::string contenu(fichier.contenu);
    // Works on a copy, since the embedded content is read-only. Each search restarts from the
    // beginning, so the token must not contain the mark, or the loop would not end.
    for (std::size_t p; (p = contenu.find(kMarqueJeton)) != std::string::npos;)
      contenu.replace(p, kMarqueJeton.size(), jeton_);
    return Fixe(200, fichier.type, std::move(contenu), tete, garde, kPolitique);
  }
  // An empty result means that the path is not one of the room's; it then goes on to the
  // recordings routes, which both modes share.
  if (salle_ != nullptr) {
    if (std::optional<TReponse> reponse = Salle(requete, chemin, tete, garde)) return std::move(*reponse);
  }
  if (historique_ && chemin == "/api/voies") {
    const historique::TLot dernier = historique_->Dernier(true);
    return Fixe(200, "application/json; charset=utf-8",
                JsonVoies(*dernier.description, dernier.marche, historique_->Capacite(), dernier), tete, garde);
  }
  if (historique_ && chemin == "/api/flux") return Flux(requete, historique_, tete, garde);
  if (historique_ && chemin == "/api/historique.csv") {
    TReponse reponse;
    reponse.garde = garde;
    reponse.texte = Entete(200, "text/csv; charset=utf-8", std::nullopt,
                           "Content-Disposition: attachment; filename=\"" + NomTableau() + "\"\r\n", garde);
    if (!tete) reponse.tableau = std::make_unique<TTelechargement>(*historique_);
    return reponse;
  }
  // The slash in the prefix keeps out paths such as /api/marchesX and guarantees the separator
  // that LisMarches skips.
  if (chemin == "/api/marches" || chemin.starts_with("/api/marches/"))
    return Marches(requete, chemin, tete, garde);
  if (chemin == "/api/salle.csv") {
    if (enregistrements_.empty()) return Fixe(404, kTexte, "Aucun enregistrement.\n", tete, garde);
    const auto grille = LitGrille(Parametre(requete.cible, "de"), Parametre(requete.cible, "a"),
                                  Parametre(requete.cible, "pas"));
    // The parser returns either a grid or the text of its refusal, which is sent to the client as
    // it is.
    if (const auto* refus = std::get_if<std::string>(&grille)) return Fixe(400, kTexte, *refus, tete, garde);
    TReponse reponse = Fixe(503, kTexte, "Trop de lectures des enregistrements en attente.\n", tete, garde,
                            "Retry-After: 1\r\n");
    // The closure runs later on another thread, so it owns copies of the grid and the path and
    // keeps no reference to the request.
    reponse.lecture = [g = std::get<TGrilleSalle>(grille), tete, garde, base = enregistrements_](TLecteur& lecteur) {
      return LisSalle(lecteur, base, g, tete, garde);
    };
    return reponse;
  }
  return Fixe(404, kTexte, "Introuvable.\n", tete, garde);
}

TReponse TRoutes::Marches(const TRequete& requete, std::string_view chemin, bool tete, bool garde) {
  if (enregistrements_.empty()) return Fixe(404, kTexte, "Aucun enregistrement.\n", tete, garde);
  // Le refus si les fils de lecture ont déjà trop à faire : le client réessaie bientôt.
  TReponse reponse = Fixe(503, kTexte, "Trop de lectures des enregistrements en attente.\n", tete, garde,
                          "Retry-After: 1\r\n");
  // The target and the path are copied into strings because the views may no longer be valid when
  // a reading thread runs this.
  reponse.lecture = [cible = std::string(requete.cible), chemin = std::string(chemin), tete, garde,
                     base = enregistrements_](TLecteur& lecteur) {
    return LisMarches(lecteur, base, cible, chemin, tete, garde);
  };
  return reponse;
}

// Adds first and tests the previous value, so two clients cannot both take the last place. With a
// limit of 16, the sixteenth sees 15 and enters; the seventeenth sees 16, gives its place back and
// is refused. After a success the place stays counted, and the caller must hand the counter to the
// stream it creates.
bool TRoutes::PrendsPlace() {
  if (flux_.fetch_add(1) < fluxMax_) return true;
  flux_.fetch_sub(1);
  return false;
}

TReponse TRoutes::Flux(const TRequete& requete, std::shared_ptr<const historique::THistorique> historique,
                       bool tete, bool garde) {
  // Answered before a place is taken, because HEAD opens no stream that could hold one.
  if (tete) return Fixe(200, "text/event-stream", "", true, garde);
  if (!PrendsPlace())
    return Fixe(503, kTexte, "Trop de clients suivent déjà le flux.\n", false, garde, "Retry-After: 10\r\n");
  // Point de départ fixé ici, avant toute réponse : un tic qui suit la réponse est envoyé.
  // Une reconnexion du navigateur (Last-Event-ID) reprend où il en était, même si l'adresse
  // demandait tout l'historique.
  std::optional<uint64_t> depuis = Numero(requete.dernierId);
  // The reconnection id wins over the address: with a Last-Event-ID of 420 and depuis=0, the
  // stream resumes after 420. With neither, it starts after the latest reading and sends only what
  // comes next.
  if (!depuis) depuis = Numero(Parametre(requete.cible, "depuis").value_or(""));
  const uint64_t apres = depuis ? *depuis : historique->Copie(std::numeric_limits<uint64_t>::max(), 0).dernier;
  TReponse reponse;
  reponse.garde = false;  // un flux ne finit qu'à la fermeture
  reponse.texte = Entete(200, "text/event-stream", std::nullopt, "X-Accel-Buffering: no\r\n", false);
  // The stream shares ownership of the history, so a station's history lasts at least as long as
  // the clients that follow it.
  reponse.flux = std::make_unique<TFlux>(std::move(historique), apres, flux_);
  return reponse;
}

// Routes du mode salle ; rien pour une autre route. Celles de la vue en direct n'y sont pas.
std::optional<TReponse> TRoutes::Salle(const TRequete& requete, std::string_view chemin, bool tete, bool garde) {
  constexpr std::string_view kJson = "application/json; charset=utf-8";
  if (chemin == "/api/voies" || chemin == "/api/flux" || chemin == "/api/historique.csv")
    return Fixe(404, kTexte, "Introuvable.\n", tete, garde);
  if (chemin == "/api/postes") return Fixe(200, kJson, JsonPostes(*salle_), tete, garde);
  if (chemin == "/api/salle/flux") {
    if (tete) return Fixe(200, "text/event-stream", "", true, garde);
    if (!PrendsPlace())
      return Fixe(503, kTexte, "Trop de clients suivent déjà le flux.\n", false, garde, "Retry-After: 10\r\n");
    TReponse reponse;
    reponse.garde = false;
    reponse.texte = Entete(200, "text/event-stream", std::nullopt, "X-Accel-Buffering: no\r\n", false);
    reponse.flux = std::make_unique<TFluxSalle>(*salle_, flux_);
    return reponse;
  }
  constexpr std::string_view kPostes = "/api/postes/";
  if (!chemin.starts_with(kPostes)) return std::nullopt;
  // « /api/postes/NOM/voies|flux|releves », NOM encodé en %XX.
  const std::string_view reste = chemin.substr(kPostes.size());
  // The path is cut at the slash before the name is decoded, so a %2F inside a name does not count
  // as a separator.
  const std::size_t barre = reste.find('/');
  const std::optional<std::string> nom =
      barre == std::string_view::npos ? std::nullopt : DecodeSegment(reste.substr(0, barre));
  std::shared_ptr<const historique::THistorique> historique;
  // The name is checked before the lookup; a refused name and an unknown one both leave the
  // pointer null and get the same 404.
  if (nom && !common::RefusPoste(*nom)) historique = salle_->Historique(*nom);
  if (!historique) return Fixe(404, kTexte, "Poste inconnu.\n", tete, garde);
  // barre is a real position here: without a slash nom is empty, and the 404 above has already
  // returned.
  const std::string_view suite = reste.substr(barre);
  if (suite == "/voies") {
    const historique::TLot dernier = historique->Dernier(true);
    return Fixe(200, kJson, JsonVoies(*dernier.description, dernier.marche, historique->Capacite(), dernier), tete,
                garde);
  }
  if (suite == "/flux") return Flux(requete, std::move(historique), tete, garde);
  if (suite == "/releves") {
    const std::optional<uint64_t> n = Numero(Parametre(requete.cible, "n").value_or("300"));
    // Never more than the history can hold; an unreadable n counts as 300.
    const std::size_t voulus = n ? static_cast<std::size_t>(std::min<uint64_t>(*n, historique->Capacite())) : 300;
    const uint64_t dernier = historique->Copie(std::numeric_limits<uint64_t>::max(), 0).dernier;
    // Starts just before the wanted readings: with dernier at 1234 and 300 wanted, it copies what
    // follows 934. With only 120 readings so far it starts from 0, since the unsigned subtraction
    // would wrap around.
    const historique::TLot lot = historique->Copie(dernier > voulus ? dernier - voulus : 0, voulus, true);
    // La marche du poste (celle de /api/postes), que l'historique garde dans sa description.
    std::string s = "{\"marche\":" + std::to_string(static_cast<int64_t>(lot.description->chargement)) + ",\"releves\":[";
    for (std::size_t k = 0; k < lot.entrees.size(); ++k) {
      if (k > 0) s += ',';
      s += JsonReleve(lot.entrees[k]);
    }
    return Fixe(200, kJson, s + "]}", tete, garde);
  }
  return Fixe(404, kTexte, "Introuvable.\n", tete, garde);
}

}  // namespace web
