// Le tableau CSV d'une marche enregistrée (format dans TableauCsv.h), et ce que la liste des
// marches dit de chacune : son état, sa fin. Lu par la vue web et par lumo-marches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "enregistrement/Lecture.h"
#include "releve/DescriptionVoies.h"
#include "tableaux/Borne.h"
#include "tableaux/Telechargement.h"

namespace tableaux {

// L'état d'une marche tel que la liste le dit : « en cours », « finie » ou « interrompue ».
const char* EtatMarche(const enregistrement::TMarche& marche);
// Sa fin telle que la liste la montre : la fin écrite, le dernier commit d'une marche
// interrompue, 0 pour une marche en cours.
int64_t FinMontree(const enregistrement::TMarche& marche);

// Les colonnes du tableau d'une marche : ses voies, sous leurs noms.
releve::TDescriptionVoies DescriptionMarche(const std::vector<enregistrement::TVoieEnregistree>& voies);

// Le tableau CSV d'une marche enregistrée, lu morceau par morceau : mémoire constante, quelle
// que soit la longueur de la marche. Il s'arrête au dernier tic présent à sa construction :
// pendant que la marche s'écrit, chaque lecteur a un tableau entier et cohérent, et ne court
// pas après l'écriture. Les bornes (Borne.h) ne gardent que les tics dans [de, a].
class TTableauMarche : public TTableau {
 public:
  // Lève enregistrement::TErreurSqlite si la base ne peut être lue (TSchemaPlusRecent si elle
  // vient d'un Lumo plus récent). Une marche inconnue donne un tableau sans ligne.
  TTableauMarche(const std::string& base, int64_t marche, TBorne de = {}, TBorne a = {});
  // Un morceau peut être vide : des tics lus, aucun dans les bornes.
  std::optional<std::string> Morceau() override;
  bool Lent() const override { return true; }
  // La base est devenue illisible pendant la lecture : le tableau s'est arrêté avant sa fin.
  bool Coupe() const { return coupe_; }

 private:
  enregistrement::TLecture lecture_;
  int64_t marche_;
  releve::TDescriptionVoies description_;
  TBorne de_, a_;
  int64_t apres_ = 0, dernier_ = 0;
  bool entete_ = false, fini_ = false, coupe_ = false;
};

}  // namespace tableaux
