// Un programme fenêtré (sous-système GUI) n'a pas de console : ses sorties standard ne vont
// nulle part. Lancé depuis une console, il s'y rattache pour y écrire ses lignes (l'adresse des
// courbes de --web, le message d'un arrêt fatal).
#pragma once

// Rattache la sortie et l'erreur standard à la console du parent, s'il en a une et qu'elles ne
// sont pas déjà dirigées ailleurs (fichier, tube).
void RattacheConsole();
