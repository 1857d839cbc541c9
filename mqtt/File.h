// File bornée entre le fil du tic et le fil du client MQTT : le tic dépose et revient, sans
// jamais attendre le réseau. Pleine, elle laisse partir le plus ancien relevé, et garde la place
// de chaque relevé perdu (marche, premiers et derniers numéros) pour qu'il soit relu plus tard
// dans l'enregistrement. Un message d'état ou de description n'est jamais perdu : il remplace
// celui du même sujet qui attend encore.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "releve/Releve.h"

namespace mqtt {

struct TMessage {
  std::string sujet, charge;
  bool garde = false;    // gardé par le courtier (état, description)
  int64_t marche = 0;    // relevé : sa marche, son numéro (0 : autre message), son instant (µs)
  uint64_t numero = 0;
  int64_t instant = 0;
  // Relevé copié par le tic, mis en JSON par le client (charge vide jusque-là) : le tic ne
  // fait que copier.
  std::optional<releve::TReleve> releve;
};

// Un message gardé par le courtier (état, description).
inline TMessage MessageGarde(std::string sujet, std::string charge) {
  return {std::move(sujet), std::move(charge), true, 0, 0, 0, std::nullopt};
}

// Relevés perdus d'une marche : numéros premier à dernier, compris, et l'instant du premier
// (µs), qui dit si l'enregistrement relu est bien celui de ces numéros.
struct TTrou {
  int64_t marche = 0;
  uint64_t premier = 0, dernier = 0;
  int64_t debut = 0;
  bool operator==(const TTrou&) const = default;
};

class TFile {
 public:
  static constexpr std::size_t kTrousMax = 4096;  // au-delà, les plus anciens sont oubliés

  explicit TFile(std::size_t capacite) : capacite_(capacite == 0 ? 1 : capacite) {}

  // Fil du tic. Un relevé ne réveille pas le client : réveiller un fil coûte un appel au
  // système, plus que tout le reste du tic ; le client passe prendre les relevés à sa cadence
  // (Client.h). Un autre message le réveille.
  void Ajoute(TMessage message);

  // Fil du client : le plus ancien message, dès qu'il y en a un ; rien à l'arrêt ou après
  // l'attente.
  std::optional<TMessage> Prends(std::chrono::milliseconds attente);
  void Arrete();
  // Un message pris qui n'a pu partir : remis en tête, sans compter dans la borne.
  void Remet(TMessage message);
  // Un relevé pris puis perdu en route (connexion coupée avant l'accusé) : noté dans les trous.
  void Manque(const TMessage& releve);

  // Relevés perdus depuis l'appel précédent, dans l'ordre ; les numéros qui se suivent d'une
  // même marche en un seul trou.
  std::vector<TTrou> Trous();
  uint64_t Perdus() const;  // relevés perdus en tout
  std::size_t Taille() const;

 private:
  void Perd(const TMessage& releve);

  const std::size_t capacite_;
  mutable std::mutex verrou_;
  std::condition_variable arrive_;
  std::deque<TMessage> file_;
  std::vector<TTrou> trous_;
  uint64_t perdus_ = 0;
  bool arret_ = false;
};

}  // namespace mqtt
