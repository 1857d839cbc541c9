/*
 * Turns command-line words into a list of runs or a CSV table, and every outcome into a message
 * and a status. Execute checks the words, the bounds and the ID before it opens the file, so a
 * usage error is reported even when the file does not exist. Liste and Tableau then read through
 * enregistrement and tableaux, and write to sortie alone. SQLite errors thrown on the way come
 * back to Execute, where Illisible words them.
 */
#include "lecteur/Commande.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/HeureIso.h"
#include "common/Textes.h"
#include "common/Utf8.h"
#include "enregistrement/Lecture.h"
#include "enregistrement/Schema.h"
#include "tableaux/TableauMarche.h"

namespace lecteur {
namespace {

constexpr const char* kUsageTexte =
    "Usage : lumo-marches liste FICHIER\n"
    "        lumo-marches csv FICHIER ID [--de T0] [--a T1]\n"
    "  liste : une ligne par marche, la plus récente d'abord, champs séparés par des\n"
    "          tabulations : id, debut, fin, etat, tics, pilote.\n"
    "  csv   : le tableau de la marche ID, tel que la page le télécharge, jusqu'au dernier tic\n"
    "          présent au départ ; --de et --a ne gardent que les tics de [T0, T1], écrits\n"
    "          comme dans le tableau : heure (2025-05-20T14:03:01.200+02:00, décalage\n"
    "          facultatif) ou secondes depuis le début (12,4).\n"
    "  Le fichier est lu sans être écrit, même pendant que Lumo enregistre.\n"
    "  Statut : 0 réussi, 1 fichier ou marche illisible, 2 usage.\n";

// Erreur d'usage : la raison, puis l'usage.
int Usage(std::FILE* erreurs, const std::string& raison) {
  std::fprintf(erreurs, "lumo-marches : %s\n%s", raison.c_str(), kUsageTexte);
  return kUsage;
}

int Echec(std::FILE* erreurs, const std::string& message) {
  std::fprintf(erreurs, "lumo-marches : %s\n", message.c_str());
  return kEchec;
}

// Le message d'une base qui ne se lit pas.
std::string Illisible(const std::string& fichier, const enregistrement::TErreurSqlite& e) {
  // Tested first because the more specific type carries the version found in the file, which the
  // general messages below would lose.
  if (const auto* recent = dynamic_cast<const enregistrement::TSchemaPlusRecent*>(&e))
    return fichier + " : " + e.what() + " (version " + std::to_string(recent->version) +
           ", celle-ci lit jusqu'à la " + std::to_string(enregistrement::kVersionSchema) + ")";
  // SQLite keeps the primary code in the low byte of an extended one: 526 is 14 + 2 × 256, and 526
  // & 0xFF gives 14 again.
  if ((e.code & 0xFF) == 14 /* SQLITE_CANTOPEN */)
    return fichier + " : fichier introuvable, ou impossible à ouvrir";
  if (e.Abimee()) return fichier + " : ce n'est pas un fichier d'enregistrements lisible";
  return fichier + " : enregistrements illisibles (" + e.what() + ")";
}

// Un champ de la liste : ni tabulation ni fin de ligne.
std::string Champ(std::string texte) { return common::SansCommande(std::move(texte)); }

// A time of 0 gives an empty field; the tabs around it remain, so the columns stay aligned.
std::string Heure(int64_t microsecondes) {
  return microsecondes == 0 ? std::string() : common::HeureIso(enregistrement::Instant(microsecondes));
}

bool Ecrit(std::FILE* sortie, const std::string& texte) {
  return std::fwrite(texte.data(), 1, texte.size(), sortie) == texte.size();
}

int Liste(const std::string& fichier, std::FILE* sortie, std::FILE* erreurs) {
  enregistrement::TLecture lecture(fichier);
  // The whole list is built in memory before the first write: an error thrown while reading leaves
  // sortie empty.
  std::string texte = "id\tdebut\tfin\tetat\ttics\tpilote\n";
  for (const enregistrement::TMarche& m : lecture.Marches())
    texte += std::to_string(m.id) + '\t' + Heure(m.debut) + '\t' + Heure(tableaux::FinMontree(m)) + '\t' +
             tableaux::EtatMarche(m) + '\t' + std::to_string(m.tics) + '\t' + Champ(m.pilote) + '\n';
  // fwrite may only fill the buffer, so a full disk can show up as late as the flush; both results
  // count.
  if (!Ecrit(sortie, texte) || std::fflush(sortie) != 0) return Echec(erreurs, "écriture impossible sur la sortie");
  return kReussi;
}

int Tableau(const std::string& fichier, int64_t id, const tableaux::TBorne& de, const tableaux::TBorne& a,
            std::FILE* sortie, std::FILE* erreurs) {
  // Looked up before the table is started, so an unknown ID gives a message and nothing on sortie.
  // This temporary reader is destroyed before tableau is built.
  if (!enregistrement::TLecture(fichier).Marche(id))
    return Echec(erreurs, "marche " + std::to_string(id) + " introuvable dans " + fichier);
  tableaux::TTableauMarche tableau(fichier, id, de, a);
  // Pieces are written as they come, without holding the table in memory; what has gone out stays
  // out if a later piece fails.
  while (const std::optional<std::string> morceau = tableau.Morceau())
    if (!Ecrit(sortie, *morceau)) return Echec(erreurs, "écriture impossible sur la sortie");
  if (std::fflush(sortie) != 0) return Echec(erreurs, "écriture impossible sur la sortie");
  // The loop ends the same way on a complete table and on an interrupted one; Coupe tells them
  // apart, and the status becomes 1 although rows were written.
  if (tableau.Coupe()) return Echec(erreurs, fichier + " : devenu illisible pendant la lecture, tableau incomplet");
  return kReussi;
}

}  // namespace

int Execute(const std::vector<std::string>& arguments, std::FILE* sortie, std::FILE* erreurs) {
  std::vector<std::string> mots;
  std::optional<std::string> de, a;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--aide" || argument == "-h" || argument == "--help") {
      std::fputs(kUsageTexte, sortie);
      return kReussi;
    }
    std::optional<std::string>* borne = nullptr;
    // Without '=', find gives npos and substr keeps the whole argument. "--de=12,4" gives "--de",
    // and the value starts at index 5.
    std::string nom = argument.substr(0, argument.find('='));
    // Options may stand anywhere among the words. A lone "-" is not an option and goes into mots.
    if (nom == "--de") borne = &de;
    else if (nom == "--a") borne = &a;
    else if (argument.starts_with("-") && argument.size() > 1) return Usage(erreurs, "option inconnue : " + argument);
    if (!borne) {
      mots.push_back(argument);
      continue;
    }
    if (*borne) return Usage(erreurs, nom + " donnée deux fois");
    // Equal sizes mean there was no '=': the next argument is the value, even if it starts with a
    // dash, and ++i keeps it from being read again as a word.
    if (nom.size() < argument.size()) *borne = argument.substr(nom.size() + 1);
    else if (i + 1 < arguments.size()) *borne = arguments[++i];
    else return Usage(erreurs, nom + " sans valeur");
  }
  if (mots.empty()) return Usage(erreurs, "commande manquante");
  const std::string& commande = mots[0];
  if (commande == "liste") {
    if (mots.size() != 2) return Usage(erreurs, mots.size() < 2 ? "FICHIER manquant" : "argument de trop : " + mots[2]);
    if (de || a) return Usage(erreurs, "--de et --a ne valent que pour csv");
  } else if (commande == "csv") {
    if (mots.size() != 3) return Usage(erreurs, mots.size() < 3 ? "FICHIER ou ID manquant" : "argument de trop : " + mots[3]);
  } else {
    return Usage(erreurs, "commande inconnue : " + commande);
  }

  // A bound that was not given keeps its default TBorne; index 0 is --de and 1 is --a.
  tableaux::TBorne bornes[2];
  for (int k = 0; k < 2; ++k) {
    const std::optional<std::string>& texte = k == 0 ? de : a;
    if (!texte) continue;
    const std::optional<tableaux::TBorne> borne = tableaux::LitBorne(*texte);
    if (!borne)
      return Usage(erreurs, std::string(k == 0 ? "--de" : "--a") + " : « " + *texte +
                                " » n'est ni une heure (2025-05-20T14:03:01.200+02:00) ni des secondes (12,4)");
    bornes[k] = *borne;
  }
  std::optional<uint64_t> id;
  if (commande == "csv") {
    id = common::Numero(mots[2]);
    // The ID becomes a signed int64_t below: 9223372036854775807 passes, one more is refused
    // instead of turning negative.
    if (!id || *id > static_cast<uint64_t>(INT64_MAX)) return Usage(erreurs, "numéro de marche invalide : " + mots[2]);
  }

  const std::string& fichier = mots[1];
  try {
    if (commande == "liste") return Liste(fichier, sortie, erreurs);
    return Tableau(fichier, static_cast<int64_t>(*id), bornes[0], bornes[1], sortie, erreurs);
  } catch (const enregistrement::TErreurSqlite& e) {
    return Echec(erreurs, Illisible(fichier, e));
  }
}

}  // namespace lecteur
