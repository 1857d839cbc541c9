#!/usr/bin/env bash
# Attaques de la vue web contre le vrai programme, sous Xvfb : pour chacune, le programme est
# lancé avec --web et le simulateur, les fichiers d'échange actifs ; bench/attaques_web.py joue
# l'attaque et mesure la mémoire du programme, le délai d'une requête avec le jeton, les
# fichiers d'échange, le retard des tics et le temps de fermeture de la fenêtre.
# Usage : bench/attaques-web.sh [dossier de construction, build par défaut] [attaque…]
set -euo pipefail
cd "$(dirname "$0")/.."
source outils/charge-simulateur.sh

if [ "${1:-}" != "--xvfb" ]; then
  construction=$(realpath "${1:-build}")
  shift || true
  outils/dependances xvfb xauth xdotool openbox
  cmake --build "$construction" -j2 --target lumo simulateur
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" --xvfb "$construction" "$@"
fi
construction=$2
shift 2
openbox >/dev/null 2>&1 &  # gestionnaire de fenêtres : alt+F4 ferme la fenêtre
sleep 1
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$(mktemp -d)
exec python3 bench/attaques_web.py "$construction" "$@"
