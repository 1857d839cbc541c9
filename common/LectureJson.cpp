#include "common/LectureJson.h"

#include <charconv>
#include <cstdint>

#include "common/Utf8.h"

namespace common {

namespace {

class TLecteur {
 public:
  TLecteur(std::string_view t, int profondeurMax) : t_(t), reste_(profondeurMax) {}

  std::optional<TJson> Document() {
    std::optional<TJson> valeur = Valeur();
    Blancs();
    if (!valeur || i_ != t_.size()) return std::nullopt;
    return valeur;
  }

 private:
  void Blancs() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
  }
  bool Mot(std::string_view mot) {
    if (t_.substr(i_, mot.size()) != mot) return false;
    i_ += mot.size();
    return true;
  }

  std::optional<TJson> Valeur() {
    Blancs();
    if (i_ >= t_.size()) return std::nullopt;
    const char c = t_[i_];
    if (c == '{' || c == '[') {
      // Chaque niveau est un appel de plus : borné, un texte ne peut épuiser la pile.
      if (reste_ == 0) return std::nullopt;
      --reste_;
      std::optional<TJson> v = c == '{' ? Objet() : Tableau();
      ++reste_;
      return v;
    }
    if (c == '"') {
      std::optional<std::string> s = Chaine();
      if (!s) return std::nullopt;
      return TJson{std::move(*s)};
    }
    if (Mot("null")) return TJson{nullptr};
    if (Mot("true")) return TJson{true};
    if (Mot("false")) return TJson{false};
    return Nombre();
  }

  std::optional<TJson> Nombre() {
    // Forme de la grammaire JSON : -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const std::size_t debut = i_;
    auto chiffres = [&] {
      const std::size_t d = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ > d;
    };
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    if (i_ < t_.size() && t_[i_] == '0') {
      ++i_;
    } else if (!chiffres()) {
      return std::nullopt;
    }
    if (i_ < t_.size() && t_[i_] == '.' && (++i_, !chiffres())) return std::nullopt;
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!chiffres()) return std::nullopt;
    }
    double x = 0;
    const auto [fin, erreur] = std::from_chars(t_.data() + debut, t_.data() + i_, x);
    if (erreur != std::errc() || fin != t_.data() + i_) return std::nullopt;
    return TJson{x};
  }

  static void EnUtf8(std::string& s, uint32_t u) {
    if (u < 0x80) {
      s += static_cast<char>(u);
    } else if (u < 0x800) {
      s += static_cast<char>(0xC0 | u >> 6);
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      s += static_cast<char>(0xE0 | u >> 12);
      s += static_cast<char>(0x80 | (u >> 6 & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | u >> 18);
      s += static_cast<char>(0x80 | (u >> 12 & 0x3F));
      s += static_cast<char>(0x80 | (u >> 6 & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    }
  }

  std::optional<uint32_t> Hexa4() {
    if (i_ + 4 > t_.size()) return std::nullopt;
    uint32_t u = 0;
    const auto [fin, erreur] = std::from_chars(t_.data() + i_, t_.data() + i_ + 4, u, 16);
    if (erreur != std::errc() || fin != t_.data() + i_ + 4) return std::nullopt;
    i_ += 4;
    return u;
  }

  std::optional<std::string> Chaine() {
    ++i_;  // "
    std::string s;
    while (i_ < t_.size()) {
      const auto c = static_cast<unsigned char>(t_[i_++]);
      if (c == '"') return s;
      if (c < 0x20) return std::nullopt;  // caractère de commande non échappé
      if (c >= 0x80) {
        // Séquence UTF-8 : recopiée si elle est valide (même règle que la norme).
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (n == 0 || c > 0xF4 || i_ - 1 + n > t_.size()) return std::nullopt;
        for (std::size_t k = 0; k + 1 < n; ++k)
          if ((static_cast<unsigned char>(t_[i_ + k]) & 0xC0) != 0x80) return std::nullopt;
        s.append(t_.substr(i_ - 1, n));
        i_ += n - 1;
        continue;
      }
      if (c != '\\') {
        s += static_cast<char>(c);
        continue;
      }
      if (i_ >= t_.size()) return std::nullopt;
      const char e = t_[i_++];
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          std::optional<uint32_t> u = Hexa4();
          if (!u || (*u >= 0xD800 && *u < 0xE000)) return std::nullopt;  // pas de paires ici
          EnUtf8(s, *u);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<TJson> Tableau() {
    ++i_;
    auto tableau = std::make_shared<TJson::TTableau>();
    Blancs();
    if (Mot("]")) return TJson{tableau};
    for (;;) {
      std::optional<TJson> v = Valeur();
      if (!v) return std::nullopt;
      tableau->push_back(std::move(*v));
      Blancs();
      if (Mot("]")) return TJson{tableau};
      if (!Mot(",")) return std::nullopt;
    }
  }

  std::optional<TJson> Objet() {
    ++i_;
    auto objet = std::make_shared<TJson::TObjet>();
    Blancs();
    if (Mot("}")) return TJson{objet};
    for (;;) {
      Blancs();
      if (i_ >= t_.size() || t_[i_] != '"') return std::nullopt;
      std::optional<std::string> cle = Chaine();
      Blancs();
      if (!cle || !Mot(":")) return std::nullopt;
      std::optional<TJson> v = Valeur();
      if (!v || !objet->emplace(std::move(*cle), std::move(*v)).second) return std::nullopt;
      Blancs();
      if (Mot("}")) return TJson{objet};
      if (!Mot(",")) return std::nullopt;
    }
  }

  std::string_view t_;
  std::size_t i_ = 0;
  int reste_;  // niveaux encore permis
};

}  // namespace

std::optional<TJson> LitJson(std::string_view texte, int profondeurMax) {
  if (!EstUtf8(texte)) return std::nullopt;  // la règle de tout Lumo : ni demi-code, ni forme trop longue
  return TLecteur(texte, profondeurMax).Document();
}

}  // namespace common
