// Résumé d'un bloc de tics, pour l'aperçu (Apercu.h) : par place (8 EA, 4 SA, 8 EB, 8 SB), le
// plus petit et le plus grand de ses points, comptés comme l'aperçu les compte (valeur affichée
// pour EA, envoyée pour SA, état pour EB et SB ; voie scrutée au tic ; valeur non finie sautée).
// Niveaux 1 à kNiveaux : blocs de 8, 64 … 262 144 tics ; le bloc b du niveau l tient les tics
// numérotés b·8^l + 1 … (b + 1)·8^l. Un bloc n'est écrit qu'entier, vu tic après tic.
//
// Valeurs serrées d'une ligne de `resumes`, petit-boutiste :
//   octet 0      format (1) ; bit 7 : états binaires en entiers (un état autre que 0 ou 1)
//   octets 1–4   places avec un point EA, SA, EB, SB, un bit par indice
//   par EA avec un point, dans l'ordre des indices : plus petit, plus grand (réels) ; puis SA
//   EB puis SB : deux octets par genre, les bits du plus petit puis ceux du plus grand ; avec
//                le bit 7 de l'octet 0, deux entiers de 4 octets par voie avec un point.
// Les 28 voies du simulateur : 5 + 12 × 16 + 4 = 201 octets. Le nombre de tics lisibles et
// leurs plus petit et plus grand instants sont des colonnes de la ligne.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "common/Voies.h"
#include "releve/Releve.h"

namespace enregistrement {

inline constexpr int kNiveaux = 6;
inline constexpr uint8_t kFormatResume = 1;
constexpr int64_t TailleBloc(int niveau) { return int64_t{1} << (3 * niveau); }

struct TResume {
  int64_t tics = 0;                   // relevés lisibles
  int64_t premier = 0, dernier = 0;   // plus petit et plus grand instant (µs) ; 0 sans relevé
  std::array<uint8_t, 4> points{};    // places avec un point, par genre
  std::array<double, 12> bas{}, haut{};       // EA 0–7 puis SA 0–3
  std::array<int32_t, 16> basB{}, hautB{};    // EB 0–7 puis SB 0–7

  void Ajoute(const releve::TReleve& r, int64_t instant);
  bool Point(common::TGenre g, int i) const { return (points[static_cast<int>(g)] >> i & 1) != 0; }
  double Bas(common::TGenre g, int i) const;
  double Haut(common::TGenre g, int i) const;
};

std::vector<uint8_t> SerreResume(const TResume& resume);
// Les valeurs d'une ligne (tics, premier, dernier : ses colonnes) ; rien si elles sont abîmées.
std::optional<TResume> DesserreResume(std::span<const uint8_t> octets, int64_t tics, int64_t premier,
                                      int64_t dernier);

// Les blocs en cours de chaque niveau, nourris tic par tic dans l'ordre des numéros. Un bloc
// dont un tic manque (pris en route, numéro sauté) n'est jamais rendu.
class TPyramide {
 public:
  using TRend = std::function<void(int niveau, int64_t bloc, const TResume&)>;
  // releve : nul pour un tic illisible (compté vu, sans point).
  void Ajoute(int64_t n, const releve::TReleve* releve, int64_t instant, const TRend& rend);
  // Les blocs en cours ne seront pas rendus : leurs premiers tics n'ont pas été vus ici.
  void Incomplets();

 private:
  struct TBloc {
    int64_t numero = -1;
    int64_t dernierTic = 0;
    bool complet = false;
    TResume resume;
  };
  std::array<TBloc, kNiveaux> blocs_;
};

}  // namespace enregistrement
