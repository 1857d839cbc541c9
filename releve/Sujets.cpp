/*
 * Builds the topic names of one station and interprets the topics and short texts received under
 * them. Publishing and reading share the same constants for the last level, so the two sides
 * cannot drift apart. Whatever does not match exactly yields an empty optional.
 */
#include "releve/Sujets.h"

#include "common/Utf8.h"

namespace releve {

namespace {
// Le dernier niveau de chaque sujet d'un poste.
constexpr std::string_view kEtat = "etat", kDescription = "description", kReleve = "releve",
                           kConsigne = "consigne/";
}  // namespace

TSujets::TSujets(std::string_view prefixe, std::string_view poste) {
  const std::string racine = std::string(prefixe) + "/" + std::string(poste) + "/";
  etat = racine + std::string(kEtat);
  description = racine + std::string(kDescription);
  releve = racine + std::string(kReleve);
  racineConsigne = racine + std::string(kConsigne);
  consignes = racineConsigne + "+";
}

std::optional<bool> LitEtat(std::string_view charge) {
  if (charge == kEnLigne) return true;
  if (charge == kHorsLigne) return false;
  return std::nullopt;
}

std::optional<TSujetRecu> LitSujet(std::string_view prefixe, std::string_view sujet) {
  // The length test comes first so that the character after the prefix can be read. With prefix
  // "lumo", "lumo/" is too short and "lumox/a/etat" fails on the slash.
  if (sujet.size() <= prefixe.size() + 1 || !sujet.starts_with(prefixe) || sujet[prefixe.size()] != '/')
    return std::nullopt;
  const std::string_view reste = sujet.substr(prefixe.size() + 1);
  // The station name ends at the first slash, so "a/b/etat" leaves "b/etat" as the kind, which
  // matches nothing.
  const std::size_t barre = reste.find('/');
  if (barre == std::string_view::npos) return std::nullopt;
  const std::string_view poste = reste.substr(0, barre), sorte = reste.substr(barre + 1);
  if (common::RefusPoste(poste)) return std::nullopt;
  TSujetRecu s{std::string(poste)};
  if (sorte == kEtat)
    s.sorte = TSorte::Etat;
  else if (sorte == kDescription)
    s.sorte = TSorte::Description;
  else if (sorte == kReleve)
    s.sorte = TSorte::Releve;
  else
    return std::nullopt;
  return s;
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
  // The test above lets any digit through; SA4 to SA9, SB8 and SB9 are refused here.
  if (c.indice >= common::NbPlaces(c.genre)) return std::nullopt;
  if (texte.size() > kConsigneMax || !common::EstUtf8(texte) || common::ContientCommande(texte)) return std::nullopt;
  if (c.genre == common::TGenre::SB && texte != "0" && texte != "1") return std::nullopt;
  c.texte = std::string(texte);
  return c;
}

}  // namespace releve
