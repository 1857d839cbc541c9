// Le fil d'écriture d'un enregistreur, le même pour le poste (TEcrivain) et la salle
// (TEcrivainSalle) : il vide la file par lots, un commit au moins par période, chaque lot en une
// transaction écrite par l'écrivain ; il décide quoi faire d'une panne (Pannes.h : l'état de
// l'écrivain remis tel qu'avant le lot, qui sera rejoué) ; les plus anciennes marches partent
// au-delà de la taille permise (Retention.h) ; à chaque ouverture, un autre fil construit les
// résumés qui manquent (Construction.h).
//
// Un écrivain donne : TFileEcrivain (sa file), TEtat (copié avant chaque lot), Ecrit, Retrouve
// (base rouverte), Recommence (base neuve), Finit, Etat, Remet, Gardee (la marche qu'il écrit,
// que ni la rétention ni la marque des résumés ne prennent ; 0 : aucune en propre) et Bilan
// (ce qu'il publie à la fin d'un passage).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "enregistrement/Construction.h"
#include "enregistrement/Horloge.h"
#include "enregistrement/Pannes.h"
#include "enregistrement/Retention.h"

namespace enregistrement {

class TBase;
class TErreurSqlite;

struct TReglages {
  std::string chemin;                          // fichier de la base
  int64_t tailleMax = int64_t{2} << 30;        // au-delà, les plus anciennes marches partent
  std::chrono::milliseconds periode{1000};     // un commit au moins par période
  std::chrono::milliseconds reprise{5000};     // après une panne, essai suivant
  std::size_t fileMax = 18000;                 // tics gardés en mémoire pendant une panne
  std::chrono::milliseconds retention{60000};  // taille vérifiée au plus une fois par période
  std::shared_ptr<const THorloge> horloge = HorlogeSysteme();  // reprise, rétention, dates
};

template <class TEcrivainFil>
class TFilEcriture {
 public:
  using TFileFil = typename TEcrivainFil::TFileEcrivain;
  using TLot = std::vector<typename TFileFil::TElementFile>;

  TFilEcriture(TReglages reglages, TEcrivainFil ecrivain);
  // Écrit ce qui reste, finit les marches en cours, ferme.
  ~TFilEcriture();
  TFilEcriture(const TFilEcriture&) = delete;
  TFilEcriture& operator=(const TFilEcriture&) = delete;

  const TReglages& Reglages() const { return reglages_; }
  TFileFil& File() { return file_; }
  const TFileFil& File() const { return file_; }
  void AttendsResumes() { construction_.Attends(); }

 private:
  void Boucle();
  // Écrit le lot en une transaction ; faux s'il n'a pu l'être (il sera rejoué).
  bool Ecrit(const TLot& lot, bool relance = false);
  // Un lot qui a échoué, l'état de l'écrivain remis tel qu'avant lui : ce que la politique des
  // pannes décide.
  bool Echec(const TErreurSqlite& e, const TLot& lot, bool relance);
  bool Ouvre();
  void Finit();

  const TReglages reglages_;
  TFileFil file_;

  // Fil d'écriture seulement.
  TLot lot_;  // le lot en cours
  std::unique_ptr<TBase> base_;
  TEcrivainFil ecrivain_;
  TPannes pannes_;
  TRetention retention_;
  uint64_t essais_ = 0;

  TConstruction construction_;
  std::thread fil_;
};

}  // namespace enregistrement
