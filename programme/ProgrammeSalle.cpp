/*
 * Runs the room program: a subscriber hands broker messages to salle_, which calls Observe with
 * decoded descriptions and readings for recording, while the web server presents the same salle_.
 * Construction wires these together without starting anything on the network; Demarre starts the
 * page if asked, then the subscriber. The recorder is optional, and a null one simply makes
 * Observe return.
 */
#include "programme/ProgrammeSalle.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "enregistrement/Chemin.h"
#include "mqtt/Poste.h"

namespace programme {

namespace {

constexpr uint16_t kPortSalle = 8422;  // à côté de celui de lumo, qui peut tourner sur le même PC

enregistrement::TReglages ReglagesEnregistrement(const TOptions& options) {
  enregistrement::TReglages r;
  r.chemin = options.enregistrements.value_or(TProgrammeSalle::CheminParDefaut());
  if (options.enregistrementsMax) r.tailleMax = *options.enregistrementsMax;
  return r;
}

}  // namespace

// Replaces the last component of lumo's default path: a folder ending in
// lumo/enregistrements.sqlite gives lumo/salle.sqlite. An empty default stays empty, which
// disables recording. The path goes through u8string both ways so that UTF-8 survives where the
// native encoding differs.
std::string TProgrammeSalle::CheminParDefaut() {
  const std::string lumo = enregistrement::CheminParDefaut();
  if (lumo.empty()) return {};
  const std::filesystem::path dossier = std::filesystem::path(std::u8string(lumo.begin(), lumo.end())).parent_path();
  const std::u8string salle = (dossier / "salle.sqlite").u8string();
  return std::string(salle.begin(), salle.end());
}

void TProgrammeSalle::Note(const std::string& message) {
  std::fprintf(stderr, "lumo-salle : %s\n", message.c_str());
  std::fflush(stderr);
}

TProgrammeSalle::TProgrammeSalle(const TOptions& options, salle::TReglagesSalle reglages)
    : options_(options),
      enregistrement_(options.sansEnregistrement || ReglagesEnregistrement(options).chemin.empty()
                          ? nullptr
                          : std::make_unique<enregistrement::TEnregistreurSalle>(ReglagesEnregistrement(options))),
      salle_([&] {
        // The room must decode subjects under the same prefix the subscriber listens to in
        // Demarre, so the command line overrides the one in reglages.
        if (options.mqtt) reglages.prefixe = options.mqtt->prefixe;
        return reglages;
      }(),
             [this](const std::string& poste, const releve::TDescriptionRecue* d, const releve::TReleveRecu* r) {
               Observe(poste, d, r);
             }),
      serveur_(std::make_unique<web::TServeur>(salle_)) {
  // Given before Demarre, because the server takes this path into account when it starts.
  if (enregistrement_) serveur_->FixeEnregistrements(enregistrement_->Chemin());
}

TProgrammeSalle::~TProgrammeSalle() {
  // The subscriber's callback calls salle_, so it is destroyed first; no message then arrives
  // while the server is stopping.
  abonne_.reset();
  serveur_->Arrete();
}

// Requires options_.mqtt, as LitOptionsSalle guarantees for an accepted line. False means the
// program cannot run, with the reason already on stderr.
bool TProgrammeSalle::Demarre() {
  if (options_.web) {
    std::optional<std::string> adresse = serveur_->Demarre(options_.port.value_or(kPortSalle), options_.partage);
    // Port 0 is tried only if the user named none: a busy 8422 gives way to a free port, but a
    // busy --web=9000 is an error, since that address may have been handed out.
    if (!adresse && !options_.port) adresse = serveur_->Demarre(0, options_.partage);
    if (!adresse) {
      Note("la page de la salle ne peut démarrer : port " + std::to_string(options_.port.value_or(kPortSalle)) +
           " pris.");
      return false;
    }
    adresse_ = *adresse;
    std::printf("Salle dans le navigateur : %s\n", adresse_.c_str());
    std::fflush(stdout);
  }
  std::string erreur;
  std::optional<mqtt::TConnexion> connexion =
      mqtt::LitConnexion(*options_.mqtt, "lumo-salle-" + mqtt::NomMachine(), erreur);
  if (!connexion) {
    Note(erreur);
    return false;
  }
  abonne_ = std::make_unique<mqtt::TAbonne>(
      std::move(*connexion), options_.mqtt->prefixe,
      [this](std::string_view sujet, std::string_view charge) { salle_.Recoit(sujet, charge); }, &Note);
  return true;
}

void TProgrammeSalle::Observe(const std::string& poste, const releve::TDescriptionRecue* d,
                              const releve::TReleveRecu* r) {
  if (!enregistrement_) return;
  // Either pointer may be null, so each is tested separately. The description goes first, so the
  // recorder knows the run before a reading that comes with it.
  if (d != nullptr)
    enregistrement_->Decris({poste, d->marche, d->description, std::chrono::system_clock::now(), d->debut});
  if (r != nullptr) enregistrement_->Ajoute({poste, r->marche, r->numero, r->releve});
  // Asked after each call, so a recording failure is noted with the message that revealed it;
  // reception continues.
  if (std::optional<std::string> message = enregistrement_->Message()) Note(*message);
}

}  // namespace programme
