// Marches enregistrées, servies au navigateur (lecture seule de la base des enregistrements).
//
// GET /api/marches : {"marches":[{"id":3,"debut":"2025-05-20T14:03:01.200+02:00","fin":…|null,
//   "pilote":"…","detail":"…","tics":1234,"etat":"en cours"|"finie"|"interrompue"[,"poste":"…"]},
//   …]}, la plus récente d'abord ; une marche interrompue (programme tué) finit à son dernier
//   commit ; "poste" : le poste dont la salle a enregistré la marche (absent pour les siennes).
// GET /api/marches/ID : la même, plus "voies":[{"genre":"EA","indice":0,"nom":"…"},…] et
//   "formules":[{"heure":"…","indice":0,"texte":"x"},…] (celles du départ, puis chaque changement).
// GET /api/marches/ID/historique.csv : toute la marche jusqu'au dernier tic présent à la demande,
//   au format du tableau en direct.
// GET /api/marches/ID/apercu?largeur=N[&de=T0&a=T1] : {"debut":"…","fin":"…","t0":µs,"t1":µs,
//   "duree":s,"tics":…,"largeur":N,"voies":[{"genre":"EA","indice":0,"nom":"…","min":[…N],
//   "max":[…N]}]}, null pour une colonne sans point ; N de 1 à 4000 (800 sans le paramètre) ;
//   de et a (µs depuis 1970) bornent la plage, pour un zoom.
// Un fichier d'un Lumo plus récent n'est pas lu : chaque route répond 409 en le disant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "enregistrement/Apercu.h"
#include "enregistrement/Lecture.h"
#include "releve/DescriptionVoies.h"
#include "web/Borne.h"
#include "web/Telechargement.h"

namespace web {

std::string JsonMarches(const std::vector<enregistrement::TMarche>& marches);
std::string JsonMarche(const enregistrement::TMarche& marche,
                       const std::vector<enregistrement::TVoieEnregistree>& voies,
                       const std::vector<enregistrement::TFormuleDatee>& formules);
std::string JsonApercu(const enregistrement::TApercu& apercu);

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

}  // namespace web
