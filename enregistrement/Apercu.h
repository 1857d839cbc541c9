// Aperçu d'une marche pour la dessiner : chaque voie réduite à `largeur` colonnes de même durée,
// avec le plus petit et le plus grand de ses points dans chacune. Une marche d'un jour se
// dessine avec autant de points qu'une marche d'une minute, et en lisant les résumés de ses
// blocs (Resume.h) : le coût suit la largeur, pas la durée de la plage. Une marche de la salle
// (numéros avec des trous, résumés pas encore construits) se lit de même : un tic absent est
// sauté, un bloc absent relu par ses enfants.
#pragma once

#include <cstdint>
#include <vector>

#include "enregistrement/Lecture.h"

namespace enregistrement {

inline constexpr int kLargeurApercuMax = 4000;

struct TApercu {
  int64_t debut = 0, fin = 0;  // µs du premier et du dernier tic ; 0 sans tic
  int largeur = 0;
  int64_t tics = 0;
  std::vector<TVoieEnregistree> voies;
  // Par voie, par colonne : le plus petit et le plus grand (valeur affichée pour EA, envoyée
  // pour SA, état pour EB et SB) ; NaN pour une colonne sans point de la voie.
  std::vector<std::vector<double>> min, max;
};

// largeur ramenée entre 1 et kLargeurApercuMax. Une valeur non finie ne compte pas. de et a
// (µs, 0 : sans borne) restreignent l'aperçu à une plage de la marche, pour un zoom.
TApercu Apercu(TLecture& lecture, int64_t marche, int largeur, int64_t de = 0, int64_t a = 0);

}  // namespace enregistrement
