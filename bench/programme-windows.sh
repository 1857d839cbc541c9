#!/usr/bin/env bash
# Mesure le programme Windows sous wine et Xvfb, serveur wine déjà chaud : lancement jusqu'à
# la fenêtre affichée (médiane de 5, vue par la télécommande), puis le simulateur chargé par
# les dialogues, le CPU consommé par lumo.exe pendant 60 s de scrutation ; tailles de
# lumo.exe et du programme d'installation.
# Usage : bench/programme-windows.sh <arbre Windows construit> [secondes, 60]
set -euo pipefail
cd "$(dirname "$0")/.."
arbre=$(realpath "${1:?arbre Windows, par exemple build-win-x86_64}")
duree=${2:-60}
if [ "${3:-}" != "--xvfb" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$arbre" "$duree" --xvfb
fi
# Un lumo.exe 32 bits tourne sous WoW64 dans le préfixe 64 bits de l'arbre.
chargeur=/usr/lib/wine/wine64
serveur=/usr/lib/wine/wineserver
export WINEPREFIX=$arbre/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
"$serveur" -k 2>/dev/null || true
"$serveur" -p  # serveur persistant : les lancements mesurés le trouvent chaud
trap '"$serveur" -k || true' EXIT
"$chargeur" wineboot --init >/dev/null 2>&1

en_windows() { "$chargeur" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
lumo=$(en_windows "$arbre/win32/lumo.exe")
pilotes=$(en_windows "$arbre/pilotes")
telecommande=$arbre/tests/telecommande/telecommande.exe

temps=()
for n in 1 2 3 4 5; do
  t=$("$chargeur" "$telecommande" "$lumo" "$pilotes" | tr -d '\r' | sed -n 's/^fenêtre montrée en \([0-9]*\) ms$/\1/p')
  temps+=("$t")
done
echo "lancement jusqu'à la fenêtre (ms) : ${temps[*]} ; médiane $(printf '%s\n' "${temps[@]}" | sort -n | sed -n 3p)"
"$chargeur" "$telecommande" "$lumo" "$pilotes" "$pilotes\\simulateur.dll" "$duree" | grep -E "^(CPU|telecommande)"
ls -l "$arbre/win32/lumo.exe" "$arbre"/installeur/lumo-*.exe | awk '{print $5, $NF}'
