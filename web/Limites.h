// Bornes du serveur web ; les valeurs par défaut sont celles du programme. Tout ce qu'un client
// peut faire tenir au programme est borné, avant le jeton comme après.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace web {

struct TLimites {
  // Connexions ouvertes en tout, et au plus 1/8 des descripteurs que le système permet au
  // programme (fichiers d'échange et pilotes gardent les leurs) ; par adresse.
  std::size_t connexions = 128;
  std::size_t parAdresse = 32;
  std::size_t clientsFlux = 16;  // flux SSE simultanés ; au-delà : 503
  // Ligne de requête et en-têtes ensemble, en octets (une ligne seule au-delà : 414 ou 431),
  // et nombre de champs d'en-tête (au-delà : 431).
  std::size_t enTeteMax = 8192;
  std::size_t champsMax = 64;
  // Une requête entière doit arriver dans ce délai, à compter du moment où la connexion
  // l'attend (échéance, pas délai par lecture).
  std::chrono::milliseconds delaiRequete{5000};
  // Un client qui ne prend rien de la réponse pendant ce délai est coupé.
  std::chrono::milliseconds delaiEcriture{2000};
  std::size_t requetesParConnexion = 100;
  // Lectures des enregistrements : fils qui les font, et requêtes en attente au-delà desquelles
  // une nouvelle reçoit 503 (Retry-After) ; le morceau suivant d'un tableau déjà commencé
  // n'est jamais refusé.
  std::size_t filsLecture = 2;
  std::size_t lecturesEnAttente = 16;
  // Essais : appelé par un fil de lecture avant chaque travail.
  std::function<void()> avantLecture;
};

// Connexions permises : `voulues`, ramenées à 1/8 de la limite de descripteurs du programme
// (au moins 4) là où le système en a une.
std::size_t ConnexionsPermises(std::size_t voulues);

}  // namespace web
