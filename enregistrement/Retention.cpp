/*
 * Deletes the oldest runs one at a time until the database fits tailleMax_ or the query finds none
 * left to delete.
 */
#include "enregistrement/Retention.h"

#include "enregistrement/Requetes.h"
#include "enregistrement/Schema.h"
#include "enregistrement/Sqlite.h"

namespace enregistrement {

void TRetention::Passe(TBase& base, int64_t marche) {
  prochaine_ = horloge_->Maintenant() + periode_;
  while (base.Taille() > tailleMax_) {
    const int64_t maintenant = Microsecondes(horloge_->Date());
    TRequete ancienne(base, sql::kPlusAncienne);
    if (!ancienne.Lie(1, marche).Lie(2, maintenant - kEnCoursUs).Pas()) return;
    const int64_t id = ancienne.Entier(0);
    TTransaction t(base);
    for (const char* efface : sql::kEfface) TRequete(base, efface).Lie(1, id).Pas();
    t.Valide();
    // Deleted rows leave free pages that Taille still counts; without this the loop would go on
    // deleting.
    base.Execute("PRAGMA incremental_vacuum");
  }
}

}  // namespace enregistrement
