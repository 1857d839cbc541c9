// Marches d'essai : une description de deux voies (EA0 et EB1) et des relevés numérotés.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "releve/DescriptionVoies.h"
#include "releve/Releve.h"

namespace essais {

inline releve::TDescriptionVoies Description(uint64_t chargement,
                                              const std::string& detail = "simulateur") {
  releve::TDescriptionVoies d;
  d.chargement = chargement;
  d.detail = detail;
  d.pilote = "/opt/pilotes/" + detail + ".so";
  d.voies = {{common::TGenre::EA, 0, "température", "x"}, {common::TGenre::EB, 1, "contact", ""}};
  return d;
}

inline releve::TReleve Releve(int n) {
  releve::TReleve r;
  r.instant = std::chrono::system_clock::now();
  r.secondes = n * 0.2;
  r.NoteEA(0, n * 2.0, n);
  r.NoteEB(1, n % 2);
  return r;
}

}  // namespace essais
