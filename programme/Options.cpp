/*
 * Parses the command lines of both programs into TOptions without touching files or the network.
 * LitOptions goes through the arguments once and stops at the first error; the MQTT settings
 * gather in a local that is copied into the result at the end, so their order does not matter.
 * LitOptionsSalle refuses the options meant for a single station, delegates to LitOptions, then
 * adds its own requirements. Callers must test `erreur` before using the other fields, since a
 * refused line leaves them partly filled.
 */
#include "programme/Options.h"

#include <string_view>

#include "releve/Sujets.h"

namespace programme {

const char* const kUsage =
    "Usage : lumo [--web[=PORT]] [--partage] [--dossier-personnel] [--enregistrements=FICHIER]\n"
    "             [--enregistrements-max=MO] [--sans-enregistrement] [--mqtt=URL …] [pilote]\n"
    "  pilote               bibliothèque pilote chargée au démarrage\n"
    "  --web[=PORT]         courbes dans le navigateur dès le démarrage (adresse affichée)\n"
    "  --partage            courbes visibles du réseau local, pas seulement de ce poste\n"
    "  --dossier-personnel  démarre dans ~/Lumo, avec les pilotes installés\n"
    "  --enregistrements=FICHIER  chaque marche enregistrée dans ce fichier (sinon celui\n"
    "                       de l'utilisateur : ~/.local/share/lumo/enregistrements.sqlite,\n"
    "                       %LOCALAPPDATA%\\Lumo\\enregistrements.sqlite sous Windows)\n"
    "  --enregistrements-max=MO  taille au-delà de laquelle les plus anciennes marches\n"
    "                       partent (2048 Mo par défaut)\n"
    "  --sans-enregistrement  rien n'est enregistré\n"
    "  --mqtt=URL           publie chaque tic sur un courtier MQTT : mqtt://hote[:port],\n"
    "                       mqtts://hote[:port] (TLS)\n"
    "  --poste=NOM          nom du poste dans les sujets (le nom de la machine sinon)\n"
    "  --mqtt-prefixe=P     début des sujets (lumo par défaut)\n"
    "  --mqtt-ca=FICHIER    autorités de certification du courtier TLS\n"
    "  --mqtt-identifiants=FICHIER  « utilisateur:motdepasse », lisible de son seul\n"
    "                       propriétaire ; sinon LUMO_MQTT_UTILISATEUR et LUMO_MQTT_MOT_DE_PASSE\n"
    "  --mqtt-commandes     consignes des sorties reçues du courtier\n"
    "  --aide               ce texte\n";

const char* const kUsageSalle =
    "Usage : lumo-salle --mqtt=URL [--mqtt-prefixe=P] [--web[=PORT]] [--partage]\n"
    "                   [--enregistrements=FICHIER] [--enregistrements-max=MO]\n"
    "  Reçoit tous les postes de la salle par le courtier MQTT, les montre sur une page\n"
    "  et les enregistre.\n"
    "  --mqtt=URL           le courtier : mqtt://hote[:port], mqtts://hote[:port] (TLS)\n"
    "  --mqtt-prefixe=P     début des sujets des postes (lumo par défaut)\n"
    "  --mqtt-ca=FICHIER    autorités de certification du courtier TLS\n"
    "  --mqtt-identifiants=FICHIER  « utilisateur:motdepasse », lisible de son seul\n"
    "                       propriétaire ; sinon LUMO_MQTT_UTILISATEUR et LUMO_MQTT_MOT_DE_PASSE\n"
    "  --web[=PORT]         la page « Salle » dans le navigateur (adresse affichée)\n"
    "  --partage            page visible du réseau local, pas seulement de ce poste\n"
    "  --enregistrements=FICHIER  chaque marche de chaque poste enregistrée dans ce fichier\n"
    "                       (sinon salle.sqlite, à côté des enregistrements de lumo)\n"
    "  --enregistrements-max=MO  taille au-delà de laquelle les plus anciennes marches\n"
    "                       partent (2048 Mo par défaut)\n"
    "  --sans-enregistrement  rien n'est enregistré\n"
    "  --aide               ce texte\n";

namespace {

// Decimal digits only: no sign, space or suffix. The five-character limit keeps the sum at 99999
// at most, so it cannot overflow before the range test. "8421" builds up as 8, 84, 842, 8421;
// "70000" passes the loop and is refused by the range.
std::optional<uint16_t> Port(std::string_view texte) {
  if (texte.empty() || texte.size() > 5) return std::nullopt;
  unsigned valeur = 0;
  for (const char c : texte) {
    if (c < '0' || c > '9') return std::nullopt;
    valeur = valeur * 10 + static_cast<unsigned>(c - '0');
  }
  if (valeur == 0 || valeur > 65535) return std::nullopt;
  return static_cast<uint16_t>(valeur);
}

// Mégaoctets, de 1 à 1 000 000, rendus en octets.
std::optional<int64_t> Megaoctets(std::string_view texte) {
  // Seven characters are what 1000000 needs; the largest value the loop can build is 9999999,
  // which the range test then refuses.
  if (texte.empty() || texte.size() > 7) return std::nullopt;
  int64_t valeur = 0;
  for (const char c : texte) {
    if (c < '0' || c > '9') return std::nullopt;
    valeur = valeur * 10 + (c - '0');
  }
  if (valeur < 1 || valeur > 1'000'000) return std::nullopt;
  // A shift by 20 multiplies by 1048576: 2048 becomes 2147483648, already past a signed 32-bit
  // integer, hence the int64_t.
  return valeur << 20;
}

}  // namespace

TOptions LitOptions(const std::vector<std::string>& arguments) {
  TOptions options;
  // Filled by each MQTT option whether or not --mqtt has been seen yet; options.mqtt stays empty
  // until an address is accepted.
  mqtt::TReglages mqtt;
  std::optional<std::string> sansMqtt;  // le premier réglage MQTT, qui demande --mqtt
  bool fin = false;
  for (const std::string& argument : arguments) {
    const std::string_view a = argument;
    // Only the first "--" is swallowed. After it, arguments starting with a dash are taken as
    // driver names, a second "--" included.
    if (!fin && a == "--") {
      fin = true;
    } else if (!fin && a.starts_with("-")) {
      if (a == "--web") {
        options.web = true;
      } else if (a.starts_with("--web=")) {
        options.web = true;
        // 6 is the length of "--web=". A bare "--web=" gives an empty text, which Port refuses,
        // whereas "--web" alone leaves the port unset, or as an earlier --web=PORT set it.
        options.port = Port(a.substr(6));
        if (!options.port) options.erreur = "port incorrect : " + argument;
      } else if (a == "--partage") {
        options.partage = true;
      } else if (a == "--dossier-personnel") {
        options.dossierPersonnel = true;
      } else if (a.starts_with("--enregistrements=")) {
        // The prefix includes the "=", so --enregistrements-max= does not match here and the order
        // of the two tests is free.
        options.enregistrements = argument.substr(18);
        if (options.enregistrements->empty()) options.erreur = "fichier manquant : " + argument;
      } else if (a.starts_with("--enregistrements-max=")) {
        options.enregistrementsMax = Megaoctets(a.substr(22));
        if (!options.enregistrementsMax) options.erreur = "taille incorrecte : " + argument;
      } else if (a == "--sans-enregistrement") {
        options.sansEnregistrement = true;
      } else if (a.starts_with("--mqtt=")) {
        const std::optional<mqtt::TAdresse> adresse = mqtt::LitAdresse(a.substr(7));
        if (adresse) {
          mqtt.adresse = *adresse;
          // Marks that a broker was given; the content is overwritten after the loop. If --mqtt is
          // repeated, the last address wins.
          options.mqtt = mqtt;
        } else {
          options.erreur = "adresse MQTT incorrecte (mqtt://hote[:port] ou mqtts://hote[:port]) : " + argument;
        }
      } else if (a.starts_with("--poste=")) {
        mqtt.poste = argument.substr(8);
        if (const std::optional<std::string> refus = common::RefusPoste(*mqtt.poste))
          options.erreur = *refus + " : " + argument;
        // value_or keeps the first such option, the one named if no --mqtt turns up.
        sansMqtt = sansMqtt.value_or(argument);
      } else if (a.starts_with("--mqtt-prefixe=")) {
        mqtt.prefixe = argument.substr(15);
        if (const std::optional<std::string> refus = common::RefusPrefixe(mqtt.prefixe))
          options.erreur = *refus + " : " + argument;
        sansMqtt = sansMqtt.value_or(argument);
      } else if (a.starts_with("--mqtt-ca=") || a.starts_with("--mqtt-identifiants=")) {
        // The first "=" ends the option name, so a path may contain others: "--mqtt-ca=a=b.pem"
        // gives "a=b.pem".
        const std::size_t egal = a.find('=');
        std::optional<std::string>& fichier = a.starts_with("--mqtt-ca=") ? mqtt.ca : mqtt.identifiants;
        fichier = argument.substr(egal + 1);
        if (fichier->empty()) options.erreur = "fichier manquant : " + argument;
        sansMqtt = sansMqtt.value_or(argument);
      } else if (a == "--mqtt-commandes") {
        mqtt.commandes = true;
        sansMqtt = sansMqtt.value_or(argument);
      } else if (a == "--aide" || a == "--help" || a == "-h") {
        // Reading goes on after --aide, so a later bad option still sets an error next to aide.
        options.aide = true;
      } else {
        options.erreur = "option inconnue : " + argument;
      }
    } else if (options.pilote) {
      options.erreur = "un seul pilote : " + argument;
    } else {
      options.pilote = argument;
    }
    // Stopping here keeps the message on the first fault, instead of letting a later argument
    // overwrite it.
    if (!options.erreur.empty()) break;
  }
  // Decided after the loop because --mqtt may come last: "--poste=A --mqtt=URL" is accepted and
  // keeps A, while "--poste=A" alone is refused with that argument in the message.
  if (options.erreur.empty() && options.mqtt) {
    options.mqtt = mqtt;  // les réglages donnés avant comme après --mqtt
  } else if (options.erreur.empty() && sansMqtt) {
    options.erreur = "réglage MQTT sans --mqtt=URL : " + *sansMqtt;
  }
  return options;
}

// The station options are looked for before parsing, because TOptions would not say which argument
// had set them. This refusal therefore comes ahead of --aide and of any other error on the line.
TOptions LitOptionsSalle(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::string_view a = argument;
    // Past "--" an argument such as "--poste=A" is a driver name, and is refused further down as a
    // driver.
    if (a == "--") break;
    if (a == "--dossier-personnel" || a == "--mqtt-commandes" || a.starts_with("--poste=")) {
      TOptions refus;
      refus.erreur = "option d'un poste, pas de la salle : " + argument;
      return refus;
    }
  }
  TOptions options = LitOptions(arguments);
  if (!options.erreur.empty() || options.aide) return options;
  // A line accepted without aide thus has options.mqtt set, which TProgrammeSalle::Demarre
  // dereferences without testing.
  if (options.pilote)
    options.erreur = "la salle ne charge aucun pilote : " + *options.pilote;
  else if (!options.mqtt)
    options.erreur = "le courtier manque : --mqtt=URL";
  return options;
}

}  // namespace programme
