// Fichiers texte d'une ligne : ce qui ne dépend pas de la plate-forme (textes des erreurs,
// entiers des mots, lecture d'une ligne ou d'un entier octet par octet).
#include "exchange/FichierTexte.h"

#include <string>

namespace exchange {

namespace {

constexpr int kCtrlZ = 26;
constexpr std::size_t kMotMax = 32;

int ChiffreDe(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

}  // namespace

TErreurES ErreurCode(int code) {
  switch (code) {
    case kFichierIntrouvable: return {code, "Fichier introuvable"};
    case kNomIncorrect: return {code, "Nom de fichier incorrect"};
    case kTropDeFichiers: return {code, "Trop de fichiers ouverts"};
    case kAccesRefuse: return {code, "Accès au fichier refusé"};
    case kFinDeFichier: return {code, "Lecture au-delà de la fin de fichier"};
    case kDisquePlein: return {code, "Disque plein"};
    case kNombreIncorrect: return {code, "Saisie numérique incorrecte"};
    default: return {code, "Erreur E/S " + std::to_string(code)};
  }
}

std::optional<int32_t> EntierDeMot(std::string_view mot) {
  std::size_t p = 0;
  bool negatif = false;
  if (p < mot.size() && (mot[p] == '+' || mot[p] == '-')) negatif = mot[p++] == '-';
  int base = 10;
  if (p < mot.size() && (mot[p] == '$' || mot[p] == 'x' || mot[p] == 'X')) {
    base = 16;
    ++p;
  } else if (p + 1 < mot.size() && mot[p] == '0' && (mot[p + 1] == 'x' || mot[p + 1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (p == mot.size()) return std::nullopt;
  int64_t valeur = 0;
  for (; p < mot.size(); ++p) {
    const int d = ChiffreDe(mot[p], base);
    if (d < 0) return std::nullopt;
    valeur = valeur * base + d;
    if (valeur > 2147483648LL) return std::nullopt;
  }
  if (negatif) valeur = -valeur;
  if (valeur > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(valeur);
}

std::optional<TErreurES> TLecture::LitLigne(std::string& ligne) {
  ligne.clear();
  for (int c = Octet(); c >= 0 && c != '\r' && c != kCtrlZ; c = Octet()) ligne += static_cast<char>(c);
  if (erreur_ != 0) return ErreurSysteme(erreur_);
  return std::nullopt;
}

std::optional<TErreurES> TLecture::LitEntier(int32_t& valeur) {
  int c = Octet();
  while (c >= 0 && c != kCtrlZ && c <= ' ') c = Octet();
  std::string mot;
  while (c > ' ' && mot.size() <= kMotMax) {
    mot += static_cast<char>(c);
    c = Octet();
  }
  if (erreur_ != 0) return ErreurSysteme(erreur_);
  if (mot.empty()) {
    valeur = 0;
    return std::nullopt;
  }
  // Un mot plus long que 32 caractères n'est pas tronqué en un autre nombre : il est refusé.
  const std::optional<int32_t> lu = mot.size() <= kMotMax ? EntierDeMot(mot) : std::nullopt;
  if (!lu) return ErreurCode(kNombreIncorrect);
  valeur = *lu;
  return std::nullopt;
}

}  // namespace exchange
