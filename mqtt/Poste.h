// Le poste MQTT : il met la description des voies et chaque relevé qu'on lui donne (dans le fil
// de la fenêtre, programme/Publication.h l'attache au panneau) dans la file bornée du client
// (Client.h), sans jamais attendre le réseau. La marche publiée est celle de l'enregistrement (son identifiant
// dans la base, que le fil d'écriture donne dès la description écrite) ; sans enregistrement,
// ou s'il ne la donne pas à temps, l'instant de début de la marche en µs. Les relevés perdus
// pendant une absence du courtier sont relus dans l'enregistrement, jusqu'à 24 h en arrière.
// Avec les commandes permises, les consignes reçues sont données au tic suivant comme par
// l'utilisateur ; la dernière de chaque voie compte, les autres messages sont ignorés et comptés.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "enregistrement/Enregistreur.h"
#include "mqtt/Client.h"
#include "mqtt/File.h"
#include "mqtt/Reglages.h"
#include "releve/Sujets.h"

namespace mqtt {

// Ce que le poste rend au panneau, au tic (AvantTic) : une consigne reçue, donnée comme une
// frappe ou un clic ; faux pour une voie absente.
struct TConsignes {
  std::function<bool(int, const std::string&)> sa;
  std::function<bool(int, int32_t)> sb;
};

struct TParametres {
  TConnexion connexion;
  std::string prefixe = "lumo", poste;
  bool commandes = false;
  std::size_t capacite = 512;  // messages en attente du courtier ; au-delà, relus plus tard
};

class TPoste {
 public:
  static constexpr int kAttenteMarche = 25;  // tics au plus avant de publier sans l'enregistrement
  static constexpr std::chrono::hours kRejeuMax{24};

  // enregistreur : celui du programme, ou nul ; il vit plus longtemps que le poste. signale : une
  // panne du courtier ou son retour, dans le fil de la fenêtre ; journal : une ligne sans boîte.
  TPoste(TParametres parametres, enregistrement::TEnregistreur* enregistreur, TConsignes consignes,
         std::function<void(const std::string&)> signale, std::function<void(const std::string&)> journal);
  ~TPoste();
  TPoste(const TPoste&) = delete;
  TPoste& operator=(const TPoste&) = delete;

  bool Connecte() const { return client_->Connecte(); }
  uint64_t Ignorees() const { return ignorees_ + client_->TropGrands(); }  // consignes ignorées
  uint64_t Rejoues() const { return client_->Rejoues(); }
  TFile& File() { return file_; }
  // Essais : attend que n messages aient été reçus sur les consignes (faux après l'échéance).
  bool AttendsRecus(uint64_t n, std::chrono::milliseconds echeance);
  // Essais : attend n annonces du client (pannes, retours), avant qu'un tic les dise.
  bool AttendsAnnonces(uint64_t n, std::chrono::milliseconds echeance);
  TClient& Client() { return *client_; }
  // La marche publiée pour le chargement en cours ; rien avant qu'elle soit décidée.
  std::optional<int64_t> Marche() const { return marche_; }

  // Fil de la fenêtre : la description après chaque chargement ou formule changée, le relevé
  // de chaque tic, et avant chaque tic, les consignes reçues et les annonces du client.
  void Decrit(const releve::TDescriptionVoies& d);
  void Releve(const releve::TReleve& r);
  void AvantTic();

 private:
  // Décide la marche si elle ne l'est pas, puis publie ce qui l'attendait.
  void Avance(bool tic);
  void Recoit(std::string_view sujet, std::string_view texte);  // fil réseau
  bool Relis(TTrou& trou, std::size_t n, std::vector<TMessage>& lot);  // fil d'envoi
  void Ignore(const std::string& quoi);

  const TConsignes consignes_;
  const releve::TSujets sujets_;
  enregistrement::TEnregistreur* const enregistreur_;
  const std::function<void(const std::string&)> signale_, journal_;
  TFile file_;

  // Fil de la fenêtre.
  uint64_t chargement_ = 0;
  int64_t debut_ = 0;  // µs, début de la marche : avec son identifiant, il la distingue partout
  std::optional<int64_t> marche_;
  int attente_ = 0;  // tics passés sans la marche
  uint64_t numero_ = 0;
  std::optional<releve::TDescriptionVoies> description_;  // à publier
  std::vector<releve::TReleve> enAttente_;                // relevés avant la marche

  // Partagé entre les fils, sous verrou_.
  mutable std::mutex verrou_;
  std::condition_variable recu_;
  uint64_t recus_ = 0, annoncesFaites_ = 0;
  std::vector<std::string> annonces_;
  std::array<std::optional<std::string>, 4> consignesSA_;
  std::array<std::optional<int32_t>, 8> consignesSB_;
  std::vector<int64_t> rejouables_;  // marches de l'enregistrement, relisibles
  std::atomic<uint64_t> ignorees_{0};

  std::unique_ptr<TClient> client_;  // en dernier : son fil s'arrête avant le reste
};

// Nom de la machine, pour le poste sans --poste ; « lumo » s'il ne convient pas.
std::string NomMachine();

}  // namespace mqtt
