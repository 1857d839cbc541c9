// Chaque instruction SQL de l'enregistrement, écrite une fois : le fil d'écriture, la
// rétention et les lecteurs les prennent ici. Schéma et versions : Schema.h.
#pragma once

namespace enregistrement::sql {

// --- Écriture d'une marche.
// ?4 : 1 quand l'écrivain en écrit les résumés.
inline constexpr const char* kCommenceMarche =
    "INSERT INTO marches (debut, vu, pilote, detail, resumee) VALUES (?1, ?1, ?2, ?3, ?4)";
inline constexpr const char* kAjouteVoie = "INSERT INTO voies (marche, genre, indice, nom) VALUES (?, ?, ?, ?)";
inline constexpr const char* kAjouteFormule =
    "INSERT INTO formules (marche, instant, indice, texte) VALUES (?, ?, ?, ?)";
inline constexpr const char* kAjouteTic = "INSERT INTO tics (marche, n, instant, valeurs) VALUES (?, ?, ?, ?)";
// Le dernier commit de la marche (elle est en cours tant qu'il est récent), et ses tics.
inline constexpr const char* kMarcheVue = "UPDATE marches SET vu = ?, tics = ? WHERE id = ?";
// Fin d'une marche : vue pour la dernière fois à sa fin.
inline constexpr const char* kFinitMarche = "UPDATE marches SET fin = ?1, vu = ?1, tics = ?2 WHERE id = ?3";
inline constexpr const char* kMarcheExiste = "SELECT 1 FROM marches WHERE id = ?";
// Un bloc fini ; déjà là (écrit par l'autre fil), il est le même.
inline constexpr const char* kAjouteResume =
    "INSERT OR IGNORE INTO resumes (marche, niveau, bloc, tics, premier, dernier, valeurs) VALUES (?, ?, ?, ?, ?, ?, ?)";

// --- Écriture des marches des postes (la salle). Une marche de la salle : un poste et
// l'identifiant de sa marche chez lui, retrouvée par l'index unique marches_poste. Ses résumés
// sont laissés à la construction (ses tics arrivent en désordre).
inline constexpr const char* kCommenceMarchePoste =
    "INSERT INTO marches (debut, vu, pilote, detail, resumee, poste, marche_poste) VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6)";
inline constexpr const char* kMarchePoste =
    "SELECT id, debut, fin, pilote, detail FROM marches WHERE poste = ? AND marche_poste = ?";
// Rouverte : des relevés reviennent après sa fin (la salle relancée, le poste toujours là).
// Une marche de la salle qui rend l'identifiant de poste qu'elle portait (finie, si elle ne
// l'était pas, à son dernier commit).
inline constexpr const char* kSepareMarchePoste =
    "UPDATE marches SET marche_poste = NULL, fin = COALESCE(fin, vu) WHERE poste = ?1 AND marche_poste = ?2";
inline constexpr const char* kRouvreMarche = "UPDATE marches SET fin = NULL, resumee = 0 WHERE id = ?";
// Un tic au numéro qu'il porte ; déjà là (doublon), laissé.
inline constexpr const char* kAjouteTicPoste =
    "INSERT OR IGNORE INTO tics (marche, n, instant, valeurs) VALUES (?, ?, ?, ?)";
// Chaque commit qui la touche : vue, ses tics ajoutés, son début avancé par un tic plus ancien,
// sa fin (si elle est écrite) repoussée par un tic plus récent, ses résumés à reprendre.
inline constexpr const char* kMarchePosteVue =
    "UPDATE marches SET vu = ?1, tics = tics + ?2, debut = MIN(debut, ?3), "
    "fin = CASE WHEN fin IS NULL THEN NULL ELSE MAX(fin, ?4) END, resumee = 0 WHERE id = ?5";
inline constexpr const char* kFinitMarchePoste = "UPDATE marches SET fin = MAX(debut, ?1) WHERE id = ?2";

// --- Construction des résumés : les marches qui n'en ont pas tous, puis la marque d'une marche
// finie ou interrompue (?2 : revue avant cet instant) dont tous les blocs sont écrits.
inline constexpr const char* kMarchesAResumer = "SELECT id FROM marches WHERE resumee = 0 ORDER BY id";
inline constexpr const char* kMarcheResumee =
    "UPDATE marches SET resumee = 1 WHERE id = ?1 AND (fin IS NOT NULL OR vu <= ?2)";
inline constexpr const char* kMarcheAResumer = "UPDATE marches SET resumee = 0 WHERE id = ?";

// --- Rétention : la plus ancienne marche qui n'est ni la sienne ni en cours ailleurs, puis
// ses lignes.
inline constexpr const char* kPlusAncienne =
    "SELECT id FROM marches WHERE id <> ? AND NOT (fin IS NULL AND vu > ?) ORDER BY debut, id LIMIT 1";
inline constexpr const char* kEfface[] = {
    "DELETE FROM resumes WHERE marche = ?", "DELETE FROM tics WHERE marche = ?", "DELETE FROM voies WHERE marche = ?",
    "DELETE FROM formules WHERE marche = ?", "DELETE FROM marches WHERE id = ?"};

// --- Lecture. Les marches avec leur poste (version 4), ou sans (un fichier plus ancien).
inline constexpr const char* kMarches =
    "SELECT id, debut, fin, vu, pilote, detail, tics, poste FROM marches ORDER BY debut DESC, id DESC";
inline constexpr const char* kMarche =
    "SELECT id, debut, fin, vu, pilote, detail, tics, poste FROM marches WHERE id = ?";
inline constexpr const char* kMarchesV3 =
    "SELECT id, debut, fin, vu, pilote, detail, tics, NULL FROM marches ORDER BY debut DESC, id DESC";
inline constexpr const char* kMarcheV3 =
    "SELECT id, debut, fin, vu, pilote, detail, tics, NULL FROM marches WHERE id = ?";
// Les marches des postes qui touchent [?1, ?2] (µs) : commencées avant ?2, pas finies avant ?1.
inline constexpr const char* kMarchesPostes =
    "SELECT id, poste FROM marches WHERE poste IS NOT NULL AND debut <= ?2 AND (fin IS NULL OR fin >= ?1) "
    "ORDER BY poste, debut, id";
inline constexpr const char* kVoies = "SELECT genre, indice, nom FROM voies WHERE marche = ? ORDER BY genre, indice";
inline constexpr const char* kFormules =
    "SELECT instant, indice, texte FROM formules WHERE marche = ? ORDER BY instant, rowid";
inline constexpr const char* kPremierTic = "SELECT n, instant FROM tics WHERE marche = ? ORDER BY n LIMIT 1";
inline constexpr const char* kDernierTic = "SELECT n, instant FROM tics WHERE marche = ? ORDER BY n DESC LIMIT 1";
// Le premier tic de numéro au moins ?2 : la recherche d'un instant par dichotomie.
inline constexpr const char* kTicDepuis =
    "SELECT n, instant FROM tics WHERE marche = ? AND n >= ? ORDER BY n LIMIT 1";
inline constexpr const char* kTics = "SELECT n, instant, valeurs FROM tics WHERE marche = ? AND n > ? ORDER BY n";
// Le dernier tic de numéro au plus ?2.
inline constexpr const char* kTicAuPlus =
    "SELECT n, instant, valeurs FROM tics WHERE marche = ? AND n <= ? ORDER BY n DESC LIMIT 1";
inline constexpr const char* kResumes =
    "SELECT bloc, tics, premier, dernier, valeurs FROM resumes WHERE marche = ? AND niveau = ? AND bloc >= ? "
    "ORDER BY bloc";

// --- Version du fichier.
inline constexpr const char* kVersion = "PRAGMA user_version";
inline constexpr const char* kApplication = "PRAGMA application_id";

}  // namespace enregistrement::sql
