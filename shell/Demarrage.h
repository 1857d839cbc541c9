// Démarrage sous Linux : textes de Qt en français, dossier personnel des pilotes.
#pragma once

#include <filesystem>
#include <optional>

// Charge les traductions françaises des textes propres à Qt (colonnes et boutons des
// dialogues du système) ; faux quand elles ne sont pas installées (paquet qt6-translations-l10n).
bool ChargeTraductionsQt();

// Dossier « Lumo » de la maison de l'utilisateur, créé au besoin, avec un lien vers chaque
// pilote installé (le simulateur) qui n'y est pas encore : le dialogue d'ouverture l'y
// propose, et les fichiers d'échange s'écrivent à côté. Un lien mort (paquet enlevé puis remis
// ailleurs) est refait ; un fichier de l'utilisateur n'est jamais touché. Rien quand le dossier
// ne peut être créé.
std::optional<std::filesystem::path> PrepareDossierPersonnel(const std::filesystem::path& maison,
                                                             const std::filesystem::path& pilotes);

// Pilotes installés avec le programme : <préfixe>/lib/lumo/pilotes, à côté de <préfixe>/bin.
std::filesystem::path PilotesInstalles();
