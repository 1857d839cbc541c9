// Enrobage minimal de SQLite : une base ouverte, des requêtes préparées, les erreurs levées
// avec leur code (SQLITE_FULL, SQLITE_READONLY, SQLITE_CORRUPT…) pour que l'appelant décide.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace enregistrement {

class TErreurSqlite : public std::runtime_error {
 public:
  TErreurSqlite(int code, const std::string& message, int systeme = 0);
  int code;     // code étendu de SQLite
  int systeme;  // errno de la dernière erreur du système, 0 sans elle
  // Le fichier n'est pas une base, ou une base abîmée.
  bool Abimee() const;
};

class TBase {
 public:
  enum class TMode { LectureSeule, Ecriture };
  // Ouvre, ou crée en écriture, la base du fichier ; attend jusqu'à attente ms une base
  // verrouillée par un autre programme.
  TBase(const std::string& chemin, TMode mode, int attenteMs = 5000);
  ~TBase();
  TBase(const TBase&) = delete;
  TBase& operator=(const TBase&) = delete;

  sqlite3* Poignee() const { return base_; }
  // Une ou plusieurs instructions sans résultat.
  void Execute(std::string_view sql);
  int64_t DernierId() const;
  // Lignes écrites par la dernière instruction (0 pour un INSERT OR IGNORE laissé).
  int64_t Changements() const;
  // Taille du fichier telle que SQLite la compte (pages × taille d'une page), en octets.
  int64_t Taille();
  [[noreturn]] void Leve(int code) const;

 private:
  sqlite3* base_ = nullptr;
};

class TRequete {
 public:
  TRequete(TBase& base, std::string_view sql);
  ~TRequete();
  TRequete(const TRequete&) = delete;
  TRequete& operator=(const TRequete&) = delete;

  // Paramètres, comptés à partir de 1.
  TRequete& Lie(int n, int64_t valeur);
  TRequete& Lie(int n, double valeur);
  TRequete& Lie(int n, std::string_view texte);
  TRequete& LieBlob(int n, std::span<const uint8_t> octets);
  // Une ligne de plus : vrai ; la fin : faux ; une erreur : levée.
  bool Pas();
  // Prête à reprendre, paramètres gardés.
  void Remet();

  // Colonnes de la ligne, comptées à partir de 0.
  bool Nulle(int c) const;
  int64_t Entier(int c) const;
  double Reel(int c) const;
  std::string Texte(int c) const;
  std::span<const uint8_t> Blob(int c) const;

 private:
  TBase& base_;
  sqlite3_stmt* requete_ = nullptr;
};

// Une transaction : BEGIN IMMEDIATE à la construction, COMMIT par Valide, ROLLBACK sinon.
class TTransaction {
 public:
  explicit TTransaction(TBase& base);
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Valide();

 private:
  TBase& base_;
  bool finie_ = false;
};

}  // namespace enregistrement
