// Lecture stricte d'un texte JSON pour les essais : un texte mal formé (caractère de commande
// non échappé, virgule de trop, UTF-8 invalide…) est refusé, ce qui éprouve aussi l'écriture.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace support {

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

// Le document entier, ou rien s'il n'est pas du JSON strict.
std::optional<TJson> LitJson(std::string_view texte);

}  // namespace support
