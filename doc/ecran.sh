#!/usr/bin/env bash
# Refait doc/ecran.png : le vrai programme sous Xvfb (openbox dessine le cadre et le titre),
# le simulateur chargé par les dialogues, au clavier et à la souris, puis la page des entrées
# analogiques après quelques tics.
# Usage : doc/ecran.sh [dossier de construction, build par défaut]
set -euo pipefail
cd "$(dirname "$0")/.."
source outils/charge-simulateur.sh
sortie=$PWD/doc/ecran.png

if [ "${1:-}" != "--xvfb" ]; then
  construction=$(realpath "${1:-build}")
  outils/dependances xvfb xauth xdotool openbox imagemagick
  cmake --build "$construction" -j2 --target lumo simulateur
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --xvfb "$construction"
fi
construction=$2

openbox >/dev/null 2>&1 &
sleep 1
cd "$construction/pilotes"
QT_QPA_PLATFORM=xcb ../shell/lumo &
lumo=$!
trap 'kill $lumo 2>/dev/null || true' EXIT

ChargeSimulateur
sleep 3
import -frame -window "$fenetre" "$sortie"
echo "$sortie"
