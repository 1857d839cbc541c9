/*
 * Assembles the panel, curves, recording and MQTT publication around one window, and routes their
 * failures to stderr and the window's error box. Configure comes first, as it sets the sharing and
 * the recording that Demarre then uses; Demarre publishes, opens the curves and loads the driver
 * last, so that the observers are in place when it starts. A part that fails is reported and the
 * others still start.
 */
#include "programme/Programme.h"

#include <cstdio>
#include <utility>

#include "enregistrement/Chemin.h"
#include "fenetre/Description.h"
#include "programme/Depart.h"

namespace programme {

TProgramme::TProgramme(monitor::IFenetre& fenetre, TMontrePanne montrePanne)
    : fenetre_(fenetre),
      montrePanne_(std::move(montrePanne)),
      panneau_(fenetre),
      courbes_(std::make_unique<TCourbes>(panneau_)) {}

TProgramme::~TProgramme() = default;

void TProgramme::Configure(const TOptions& options) {
  partage_ = options.partage;
  if (options.sansEnregistrement) return;
  enregistrement::TReglages reglages;
  reglages.chemin = options.enregistrements.value_or(enregistrement::CheminParDefaut());
  if (options.enregistrementsMax) reglages.tailleMax = *options.enregistrementsMax;
  // An empty path, as when no default location is found, means running without recording.
  if (!reglages.chemin.empty()) Enregistre(std::move(reglages));
}

void TProgramme::Publie(const mqtt::TReglages& r) {
  // Kept before anything can fail, so that Enregistre can publish again later. When Enregistre
  // calls, r refers to *mqtt_ itself and this is a self-assignment.
  mqtt_ = r;
  // The former publication goes first: if the connection settings are refused below, nothing stays
  // published under the old ones.
  publication_.reset();
  mqtt::TParametres p;
  p.prefixe = r.prefixe;
  p.poste = r.poste.value_or(mqtt::NomMachine());
  std::string erreur;
  std::optional<mqtt::TConnexion> connexion = mqtt::LitConnexion(r, "lumo-" + p.poste, erreur);
  if (!connexion) return Panne(erreur);
  p.connexion = std::move(*connexion);
  p.commandes = r.commandes;
  // The recorder's address is fixed at construction, null without recording, which is why a new
  // recording requires a new publication.
  publication_ = std::make_unique<TPublication>(
      panneau_, std::move(p), enregistrement_ ? &enregistrement_->Enregistreur() : nullptr,
      [this](const std::string& message) { Panne(message); }, &TProgramme::Note);
}

void TProgramme::Demarre(const TOptions& options) {
  if (options.mqtt) Publie(*options.mqtt);
  if (options.web) {
    // L'adresse, jeton compris, pour l'ouvrir ou la donner aux élèves.
    if (const std::optional<std::string> adresse = DemarreCourbes(options.port)) {
      std::printf("Courbes dans le navigateur : %s\n", adresse->c_str());
      std::fflush(stdout);
    } else {
      Panne(std::string(fenetre::kCourbesImpossibles) + ".");
    }
  }
  if (options.pilote) ChargeAuDepart(*options.pilote);
}

void TProgramme::ChargeAuDepart(const std::string& chemin) { panneau_.Charge(Absolu(chemin)); }

std::optional<std::string> TProgramme::DemarreCourbes(std::optional<uint16_t> port) {
  return courbes_->Adresse(port, partage_);
}

// Asks for no particular port, so a server already running keeps its own and just gives its
// address, to which ancre is appended as is.
std::optional<std::string> TProgramme::AdresseAOuvrir(std::string_view ancre) {
  std::optional<std::string> adresse = DemarreCourbes();
  if (!adresse) {
    fenetre_.MontreErreur(std::string(fenetre::kCourbesImpossibles) + ".");
    return std::nullopt;
  }
  return *adresse + std::string(ancre);
}

void TProgramme::Enregistre(enregistrement::TReglages reglages) {
  publication_.reset();  // il relit l'enregistrement : refait sur le nouveau
  // Must precede the std::move below, which may leave reglages.chemin empty.
  courbes_->FixeEnregistrements(reglages.chemin);
  enregistrement_ = std::make_unique<TEnregistrement>(
      panneau_, std::move(reglages), [this](const std::string& message) { Panne(message); });
  if (mqtt_) Publie(*mqtt_);
}

void TProgramme::Panne(const std::string& message) {
  Note(message);
  if (montrePanne_) montrePanne_(message);
}

void TProgramme::Note(const std::string& message) {
  std::fprintf(stderr, "lumo : %s\n", message.c_str());
  std::fflush(stderr);
}

}  // namespace programme
