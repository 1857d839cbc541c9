#!/usr/bin/env bash
# Mesure le vrai programme sous Xvfb : temps du lancement jusqu'à la fenêtre affichée
# (médiane de 5), puis, le simulateur chargé par les dialogues, le temps CPU consommé pendant
# 60 s de scrutation et la mémoire maximale.
# Usage : bench/programme.sh [dossier de construction, build par défaut] [secondes, 60]
set -euo pipefail
cd "$(dirname "$0")/.."
source outils/charge-simulateur.sh

if [ "${1:-}" != "--xvfb" ]; then
  construction=$(realpath "${1:-build}")
  outils/dependances xvfb xauth xdotool openbox time
  cmake --build "$construction" -j2 --target lumo simulateur
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --xvfb "$construction" "${2:-60}"
fi
construction=$2
duree=$3
openbox >/dev/null 2>&1 &
sleep 1
cd "$construction/pilotes"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$(mktemp -d)

# Lancement jusqu'à la fenêtre visible.
temps=()
for n in 1 2 3 4 5; do
  debut=$(date +%s%N)
  ../shell/lumo &
  pid=$!
  # xdotool --sync attend par pas d'une demi-seconde : on interroge toutes les 5 ms.
  until xdotool search --onlyvisible --name "^Lumo :" >/dev/null 2>&1; do sleep 0.005; done
  fin=$(date +%s%N)
  temps+=($(( (fin - debut) / 1000000 )))
  kill $pid; wait $pid 2>/dev/null || true
done
echo "lancement jusqu'à la fenêtre affichée (ms) : ${temps[*]} ; médiane $(printf '%s\n' "${temps[@]}" | sort -n | sed -n 3p)"

# Scrutation du simulateur, page des entrées analogiques affichée.
/usr/bin/time -f "%M" -o /tmp/lumo-memoire ../shell/lumo &
sleep 0.5
pid=$(pgrep -n -x lumo)
ChargeSimulateur
sleep 2
tics() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
avant=$(tics)
sleep "$duree"
apres=$(tics)
hz=$(getconf CLK_TCK)
echo "CPU pendant ${duree} s de scrutation : $(awk -v a="$avant" -v b="$apres" -v hz="$hz" -v d="$duree" \
  'BEGIN { printf "%.2f %% d'\''un cœur", 100 * (b - a) / hz / d }')"
kill "$pid"
sleep 1
echo "mémoire maximale : $(cat /tmp/lumo-memoire | tail -1) Kio"
