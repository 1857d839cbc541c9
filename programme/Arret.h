// La fin d'un programme sans fenêtre : SIGINT ou SIGTERM (POSIX), Ctrl+C, Ctrl+Pause ou la
// console fermée (Windows). Attendue par le fil principal, qui ferme alors tout dans l'ordre.
#pragma once

namespace programme {

// Au tout début de main, avant qu'un fil ne parte : ces signaux ne sont plus que pour
// AttendsArret (POSIX : bloqués dans tous les fils).
void PrepareArret();
// Rend la main à la demande de fin.
void AttendsArret();

}  // namespace programme
