#include "monitor/Transformations.h"

#include "common/Textes.h"
#include "monitor/ModeleVoies.h"

namespace monitor {

void RemiseTransformations(TTransformations& t) {
  for (std::size_t i = 0; i < t.formuleEA.size(); ++i) {
    t.formuleEA[i] = "x";
    expression::Definis_Fonction("x", t.formuleEA[i], t.fonctionEA[i]);
  }
  for (std::size_t i = 0; i < t.formuleSA.size(); ++i) {
    t.formuleSA[i] = "x";
    expression::Definis_Fonction("x", t.formuleSA[i], t.fonctionSA[i]);
  }
}

void valeurEADblClick(TModeleVoies& modele, monitor::IFenetre& fenetre, int i) {
  if (!modele.Existe(common::TGenre::EA, i)) return;
  TTransformations& t = modele.transformations;
  // Pendant la boîte, les tics continuent avec la transformation en vigueur.
  t.formuleEA[i] = fenetre.DemandeTexte("Fonction de transformation EA" + common::TexteEntier(i),
                                        "entrez la nouvelle valeur", t.formuleEA[i]);
  // Le moteur ne lit que les 80 premiers caractères.
  expression::Definis_Fonction("x", t.formuleEA[i], t.fonctionEA[i]);
}

}  // namespace monitor
