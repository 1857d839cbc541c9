// Lecture stricte d'un texte JSON venu d'ailleurs (messages du courtier) et des essais : un
// texte mal formé (caractère de commande non échappé, virgule de trop, UTF-8 invalide, clé en
// double…) est refusé, de même qu'un document plus profond que la borne ; l'appelant borne la
// taille du texte, donc la mémoire.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

struct TJson {
  using TObjet = std::map<std::string, TJson>;
  using TTableau = std::vector<TJson>;
  std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<TTableau>, std::shared_ptr<TObjet>> v;

  bool Nul() const { return std::holds_alternative<std::nullptr_t>(v); }
  double Nombre() const { return std::get<double>(v); }
  const std::string& Texte() const { return std::get<std::string>(v); }
  const TTableau& Tableau() const { return *std::get<std::shared_ptr<TTableau>>(v); }
  const TObjet& Objet() const { return *std::get<std::shared_ptr<TObjet>>(v); }
  // Membre d'un objet ; une clé absente est une faute de l'essai (exception).
  const TJson& operator[](const std::string& cle) const { return Objet().at(cle); }
  const TJson& operator[](std::size_t i) const { return Tableau().at(i); }
};

// Le document entier, ou rien s'il n'est pas du JSON strict ou a plus de profondeurMax niveaux
// de tableaux et d'objets imbriqués.
std::optional<TJson> LitJson(std::string_view texte, int profondeurMax = 32);

}  // namespace common
