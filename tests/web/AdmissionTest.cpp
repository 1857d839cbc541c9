// Admission des connexions : bornes par adresse et en tout, la plus ancienne connexion libre
// cède sa place, une connexion occupée jamais.
#include <gtest/gtest.h>

#include "web/Admission.h"

namespace essais {
namespace {

TEST(Admission, LaPlusAncienneLibreCedeSaPlaceDAbordChezCeluiQuiEnTientLePlus) {
  web::TAdmission admission(4, 3);
  const uint64_t a1 = admission.Admets("A").id, a2 = admission.Admets("A").id, a3 = admission.Admets("A").id;
  ASSERT_NE(a1 * a2 * a3, 0u);
  // A est plein : sa plus ancienne libre cède, même si le total a de la place.
  admission.Occupe(a1, true);
  const web::TAdmission::TDecision a4 = admission.Admets("A");
  EXPECT_NE(a4.id, 0u);
  EXPECT_EQ(a4.evincee, a2);
  // Total plein (A : 3, B : 1) : une place est prise à A, pas à B, plus ancien que les autres.
  const uint64_t b1 = admission.Admets("B").id;
  EXPECT_EQ(admission.Nombre(), 4u);
  const web::TAdmission::TDecision c1 = admission.Admets("C");
  EXPECT_NE(c1.id, 0u);
  EXPECT_EQ(c1.evincee, a3);
  EXPECT_NE(c1.evincee, b1);
  // Toutes occupées : la nouvelle est refusée, rien n'est pris.
  for (uint64_t id : {a4.id, b1, c1.id}) admission.Occupe(id, true);
  const web::TAdmission::TDecision refus = admission.Admets("D");
  EXPECT_EQ(refus.id, 0u);
  EXPECT_EQ(refus.evincee, 0u);
  EXPECT_EQ(admission.Nombre(), 4u);
  // Une place rendue resert ; retirer deux fois est sans effet.
  admission.Retire(b1);
  admission.Retire(b1);
  EXPECT_NE(admission.Admets("D").id, 0u);
  EXPECT_EQ(admission.Nombre(), 4u);
}

}  // namespace
}  // namespace essais
