/*
 * Builds the topics of one station under a common root and decodes a received message into a
 * setpoint. LitConsigne strips the root that the constructor stored, so it needs the TSujets built
 * for that station.
 */
#include "mqtt/Sujets.h"

#include "common/Utf8.h"

namespace mqtt {

TSujets::TSujets(std::string_view prefixe, std::string_view poste) {
  const std::string racine = std::string(prefixe) + "/" + std::string(poste) + "/";
  etat = racine + "etat";
  description = racine + "description";
  releve = racine + "releve";
  racineConsigne = racine + "consigne/";
  // In MQTT, "+" stands for exactly one topic level.
  consignes = racineConsigne + "+";
}

std::optional<TConsigne> LitConsigne(const TSujets& sujets, std::string_view sujet, std::string_view texte) {
  if (!sujet.starts_with(sujets.racineConsigne)) return std::nullopt;
  const std::string_view voie = sujet.substr(sujets.racineConsigne.size());
  // « SA0 » à « SA3 », « SB0 » à « SB7 » : rien d'autre, ni zéro de tête ni suite.
  if (voie.size() != 3 || voie[0] != 'S' || (voie[1] != 'A' && voie[1] != 'B') || voie[2] < '0' || voie[2] > '9')
    return std::nullopt;
  TConsigne c;
  c.genre = voie[1] == 'A' ? common::TGenre::SA : common::TGenre::SB;
  c.indice = voie[2] - '0';
  // "SA9" passes the shape test above; this bound depends on the kind.
  if (c.indice >= common::NbPlaces(c.genre)) return std::nullopt;
  if (texte.size() > kConsigneMax || !common::EstUtf8(texte)) return std::nullopt;
  // Without the cast, bytes of accented letters would be negative where char is signed, and
  // refused as control characters.
  for (const char ch : texte)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return std::nullopt;
  if (c.genre == common::TGenre::SB && texte != "0" && texte != "1") return std::nullopt;
  c.texte = std::string(texte);
  return c;
}

}  // namespace mqtt
