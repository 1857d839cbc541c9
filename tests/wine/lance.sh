#!/usr/bin/env bash
# Lance un programme d'essai Windows sous wine et exige la preuve qu'il a tourné : statut 0 et
# la ligne « [  PASSED  ] » de GoogleTest sans « [  FAILED  ] » (pour la sonde, sa propre
# ligne). Le statut seul ne prouve rien : wine64 rend 0 quand il n'a pas pu démarrer un
# programme 32 bits. Quand la machine ne peut pas faire tourner les programmes de la taille de
# la sonde (chargeur de wine absent, ou wine qui ne démarre pas la sonde), l'essai est sauté,
# raison à l'appui (statut 77, SKIP_RETURN_CODE), jamais réussi.
# Le préfixe est 64 bits : un programme 32 bits y tourne sous WoW64, comme sur un Windows 64 bits.
# Sous émulation (LUMO_EMULATION=1, tests/wine/emule.sh), la sortie le dit.
# La sonde qui crée le préfixe en garde une copie neuve (<préfixe>-neuf) pour les essais qui
# veulent un préfixe vierge (installation) : il n'est préparé qu'une fois.
# Usage : lance.sh <dossier du préfixe> <sonde.exe> <programme.exe> [arguments…]
set -uo pipefail
[ $# -ge 3 ] || { echo "usage : $0 <préfixe> <sonde.exe> <programme.exe> [arguments…]" >&2
                  exit 2; }
prefixe=$(realpath -m "$1")  # wine veut un chemin absolu
sonde=$2
shift 2
readonly kSaute=77
readonly wine64=/usr/lib/wine/wine64 wine32=/usr/lib/wine/wine
export WINEPREFIX=$prefixe WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
# C.UTF-8, présente partout : wine nomme alors les fichiers de la machine en UTF-8 (avec une
# langue absente ou C, « é » ne passe pas) et prend la page de code ANSI 1252, celle d'un
# Windows français, dans laquelle les pilotes d'essai écrivent leurs textes.
export LC_ALL=C.UTF-8

# Sans gestionnaire de fenêtres dans Xvfb, wine attend 2 s qu'il retire chaque fenêtre cachée :
# les fenêtres du préfixe ne sont pas confiées au gestionnaire (réglage du pilote X11 de wine).
if [ -f "$prefixe/user.reg" ] && ! grep -q '"Managed"="N"' "$prefixe/user.reg"; then
  "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
fi

programme=$(basename "$1")
[ "${LUMO_EMULATION:-}" = 1 ] && echo "$programme : programmes 32 bits émulés (qemu-i386)"
neuf=0
[ "$1" -ef "$sonde" ] && [ ! -d "$prefixe" ] && neuf=1

sortie=$(mktemp)
trap 'rm -f "$sortie"' EXIT

# Vrai quand la sortie prouve que le programme a tourné jusqu'au bout. LUMO_PREUVE donne la
# ligne attendue d'un programme qui n'est pas un programme de GoogleTest.
Prouve() {
  if [ "$1" -ef "$sonde" ]; then
    grep -q '^sonde wine : ' "$2"
  elif [ -n "${LUMO_PREUVE:-}" ]; then
    grep -q "$LUMO_PREUVE" "$2"
  else
    grep -q '^\[  PASSED  \]' "$2" && ! grep -q '^\[  FAILED  \]' "$2"
  fi
}

# Taille des programmes de la sonde, lue dans son en-tête PE (champ Machine).
Bits() {
  local pe machine
  pe=$(od -An -tu4 -j60 -N4 "$sonde" 2>/dev/null | tr -d ' ')
  machine=$(od -An -tx2 -j$((pe + 4)) -N2 "$sonde" 2>/dev/null | tr -d ' ')
  case $machine in
    014c) echo 32 ;;
    8664) echo 64 ;;
    *) echo "?" ;;
  esac
}

# Raison pour laquelle la machine ne peut pas faire tourner les programmes de la taille de la
# sonde ; rien (statut 1) si elle le peut.
Incapacite() {
  [ -x "$wine64" ] || { echo "wine 64 bits absent ($wine64, paquet wine64)"; return 0; }
  local bits message
  bits=$(Bits)
  if [ "$bits" = 32 ]; then
    [ -x "$wine32" ] || { echo "wine 32 bits absent ($wine32, paquet wine32:i386)"; return 0; }
    # Le chargeur 32 bits est un exécutable Linux 32 bits : le noyau peut le refuser.
    message=$("$wine32" --version 2>&1) ||
      { echo "le noyau ne lance pas les exécutables 32 bits (« ${message##*: } »)"; return 0; }
  fi
  local essai
  essai=$(mktemp)
  "$wine64" "$sonde" >"$essai" 2>&1
  if Prouve "$sonde" "$essai"; then
    rm -f "$essai"
    return 1
  fi
  echo "wine ne démarre pas un programme $bits bits trivial ($(basename "$sonde")) :" \
    "$(tr -d '\r' <"$essai" | tail -n 2 | tr '\n' ' ')"
  rm -f "$essai"
  return 0
}

# Sortie dans un fichier, pas dans un tube : wineserver, quand ce programme le démarre, en
# hériterait et ferait attendre ici la fin des programmes lancés à côté.
# Une échéance sous celle de ctest (600 s) : un programme qui ne finit pas est arrêté ici, et sa
# sortie, qui dit le dernier cas commencé, reste lisible. --foreground : wine reste dans le
# groupe de processus de ce script, comme lancé sans échéance.
delai=${LUMO_DELAI_WINE:-540}
timeout --foreground -k 10 "$delai" "$wine64" "$@" >"$sortie" 2>&1
statut=$?
cat "$sortie"
if [ "$statut" -eq 124 ] || [ "$statut" -eq 137 ]; then
  echo "ÉCHEC : $programme arrêté après $delai s ; dernier cas commencé :" \
    "$(grep '^\[ RUN      \]' "$sortie" | tail -n 1 | cut -c 14-)"
  exit 1
fi
# Cas de GoogleTest sautés par l'essai lui-même, avec leur raison.
sed -n 's/^\[  SKIPPED \] \([^ ]*\) .*/SAUTÉ : '"$programme"' : \1/p' "$sortie" | sort -u
if [ "$statut" -eq 0 ] && Prouve "$1" "$sortie"; then
  if [ "$neuf" = 1 ]; then
    /usr/lib/wine/wineserver -w
    rm -rf "$prefixe-neuf"
    cp -a "$prefixe" "$prefixe-neuf"
  fi
  exit 0
fi
if raison=$(Incapacite); then
  echo "SAUTÉ : $raison"
  exit $kSaute
fi
if [ "$statut" -eq 0 ]; then
  echo "ÉCHEC : statut 0 sans la preuve que $(basename "$1") a tourné jusqu'au bout"
  exit 1
fi
echo "ÉCHEC : statut $statut"
[ "$statut" -eq $kSaute ] && exit 1   # jamais pris pour un saut
exit "$statut"
