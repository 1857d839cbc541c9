// Une évaluation d'Evalue1 (programme) ou d'Evalue1Arbre (référence) et tout ce qu'elle
// laisse : valeur, erreur notée, trace, variables, ou message et niveau d'un arrêt fatal.
// Partagé par les essais du programme et la cible de fuzz.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "expression/DefFonction.h"
#include "runtime/Module.h"

namespace essais {

// Un arrêt fatal remonte jusqu'à l'appelant au lieu de finir le processus.
struct TArret {
  std::string message;
  int32_t niveau;
};

inline void PresenteArret(const std::string& message) {
  throw TArret{message, runtime::NiveauModule};
}

struct TEtat {
  double y = 0;
  int32_t erreur = 0;
  int32_t niveau = 0;
  std::string nom;
  int32_t code = 0;
  expression::TVariables variables{};
  bool arret = false;
  std::string message;
  int32_t niveauArret = 0;
};

// Mêmes bits, même erreur, même trace, mêmes variables ; après un arrêt, même message au même
// niveau (le reste est laissé où l'arrêt l'a trouvé).
inline bool MemeEtat(const TEtat& a, const TEtat& b) {
  if (a.arret || b.arret)
    return a.arret == b.arret && a.message == b.message && a.niveauArret == b.niveauArret;
  return std::memcmp(&a.y, &b.y, sizeof a.y) == 0 && a.erreur == b.erreur &&
         a.niveau == b.niveau && a.nom == b.nom && a.code == b.code &&
         std::memcmp(&a.variables, &b.variables, sizeof a.variables) == 0;
}

inline std::string Decrit(const TEtat& e) {
  std::ostringstream s;
  s.precision(17);
  if (e.arret) {
    s << "arrêt « " << e.message << " » au niveau " << e.niveauArret;
  } else {
    s << e.y << ", erreur " << e.erreur << ", niveau " << e.niveau << ", " << e.nom << " ("
      << e.code << ")";
  }
  return s.str();
}

// Évalue f en x depuis un état fixé (variables de départ, trace au programme principal, code
// 7), hors ou en mode fatal, dans la routine « Externe » si imbrique ; rend la trace au
// programme principal, hors mode fatal, le présentateur par défaut remis.
inline TEtat Evalue(expression::TDefFonction& f, double x, bool programme, bool fatal,
                    bool imbrique, const expression::TVariables& depart) {
  expression::ValeursVariables = depart;
  runtime::NomModule = runtime::NomPrincipal;
  runtime::CodeModule = 7;
  runtime::FixePresentateurFatal(PresenteArret);
  if (imbrique) runtime::DebutModule(99, "Externe");
  runtime::FixeModeFatal(fatal);
  TEtat e;
  try {
    e.y = programme ? expression::Evalue1(f, x) : expression::Evalue1Arbre(f, x);
  } catch (const TArret& a) {
    e.arret = true;
    e.message = a.message;
    e.niveauArret = a.niveau;
  }
  runtime::FixeModeFatal(false);
  runtime::FixePresentateurFatal(nullptr);
  e.erreur = runtime::PrendErreur();
  e.niveau = runtime::NiveauModule;
  e.nom = runtime::NomModule.Texte();
  e.code = runtime::CodeModule;
  e.variables = expression::ValeursVariables;
  if (e.arret) {
    runtime::NiveauModule = runtime::NiveauPrincipal;
    runtime::NomModule = runtime::NomPrincipal;
  } else if (imbrique) {
    runtime::FinModule();
  }
  return e;
}

}  // namespace essais
