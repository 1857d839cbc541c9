// Les voies d'un genre d'un relevé en tableau JSON, une place par indice : null pour une voie
// que le tic n'a pas scrutée, sinon ce que valeur(i) écrit. Pour la vue web et le poste MQTT.
#pragma once

#include <string>

#include "common/Voies.h"
#include "releve/Releve.h"

namespace releve {

template <class FValeur>
void AjouteTableauJson(std::string& s, const TReleve& r, common::TGenre genre, FValeur valeur) {
  s += '[';
  for (int i = 0; i < common::NbPlaces(genre); ++i) {
    if (i > 0) s += ',';
    if (r.Scrutee(genre, i))
      valeur(i);
    else
      s += "null";
  }
  s += ']';
}

}  // namespace releve
