// Démarrage sous Linux : textes de Qt en français.
#pragma once

// Charge les traductions françaises des textes propres à Qt (colonnes et boutons des
// dialogues du système) ; faux quand elles ne sont pas installées (paquet qt6-translations-l10n).
bool ChargeTraductionsQt();
