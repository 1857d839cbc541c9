#!/usr/bin/env bash
# Installe en silence le programme d'installation sous wine, dans un préfixe neuf, lance le
# lumo.exe installé depuis le dossier des pilotes (comme son raccourci) et y charge le
# simulateur par les dialogues, puis désinstalle et vérifie que rien ne reste.
# Usage : essai.sh <chargeur wine> <bits> <setup.exe> <telecommande.exe> <dossier de travail>
# Code 77 (essai sauté) quand cette machine ne peut pas lancer de programme Windows de ce type.
set -euo pipefail
wine=$1 bits=$2 setup=$3 telecommande=$4 travail=$5

[ -n "${DISPLAY:-}" ] || { echo "lancer sous Xvfb (outils/teste le fait)"; exit 1; }
[ -x "$wine" ] || { echo "sauté : $wine absent"; exit 77; }

export WINEPREFIX=$travail/prefixe WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
serveur=$(dirname "$wine")/wineserver
rm -rf "$WINEPREFIX"
mkdir -p "$travail"
"$wine" wineboot --init >/dev/null 2>&1 || true
"$serveur" -w

# Un programme Windows de ce type tourne-t-il ici ? wine peut finir à 0 sans l'avoir lancé.
if ! "$wine" cmd /c echo lance-ici 2>/dev/null | grep -q lance-ici; then
  echo "sauté : $wine ne lance pas de programme Windows sur cette machine"
  exit 77
fi

utilisateurs=$WINEPREFIX/drive_c/users
dossier=$(find "$utilisateurs" -maxdepth 5 -type d -path "*/AppData/Local/Programs" | head -1)
[ -n "$dossier" ] || dossier=$(find "$utilisateurs" -maxdepth 3 -type d -name Local | head -1)/Programs
installe="$dossier/Lumo $bits bits"
raccourci_nom="Lumo ($bits bits).lnk"
cle='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumo'$bits

echo "== [${SECONDS} s] installation"
"$wine" "$setup" /S
"$serveur" -w
for f in lumo.exe LISEZMOI.md desinstaller.exe pilotes/simulateur.dll; do
  [ -f "$installe/$f" ] || { echo "échec : $installe/$f absent"; exit 1; }
done
raccourci=$(find "$utilisateurs" -name "$raccourci_nom" | head -1)
[ -n "$raccourci" ] || { echo "échec : raccourci « $raccourci_nom » absent"; exit 1; }
# Le raccourci lance Lumo dans le dossier des pilotes (chaînes UTF-16 du fichier .lnk).
strings -el "$raccourci" | grep -q "Lumo $bits bits\\\\pilotes\$" \
  || { echo "échec : le raccourci ne démarre pas dans le dossier des pilotes"; exit 1; }
"$wine" reg query "$cle" /v UninstallString >/dev/null 2>&1 \
  || { echo "échec : clé de désinstallation $cle absente"; exit 1; }
echo "installé dans $installe"

echo "== [${SECONDS} s] lancement du lumo.exe installé, dans son dossier des pilotes"
pilotes_win=$("$wine" winepath -w "$installe/pilotes" 2>/dev/null | tr -d '\r')
lumo_win=$("$wine" winepath -w "$installe/lumo.exe" 2>/dev/null | tr -d '\r')
sortie=$("$wine" "$telecommande" "$lumo_win" "$pilotes_win" simulateur.dll 2 fichiers 2>&1) || true
echo "$sortie"
grep -q "telecommande : réussi" <<<"$sortie" || { echo "échec : lumo.exe installé"; exit 1; }
# Les fichiers d'échange s'écrivent à côté du simulateur installé.
[ -f "$installe/pilotes/simulateur.EA0" ] || { echo "échec : simulateur.EA0 pas écrit"; exit 1; }
echo "fichiers d'échange : $(cd "$installe/pilotes" && echo simulateur.*)"
"$serveur" -w

echo "== [${SECONDS} s] désinstallation"
"$wine" "$installe/desinstaller.exe" /S
"$serveur" -w
reste=$(find "$dossier" -mindepth 1 2>/dev/null; find "$utilisateurs" -name "$raccourci_nom")
[ -z "$reste" ] || { echo "échec : reste après désinstallation :"; echo "$reste"; exit 1; }
if "$wine" reg query "$cle" >/dev/null 2>&1; then echo "échec : clé $cle restée"; exit 1; fi
"$serveur" -k || true
rm -rf "$WINEPREFIX"
echo "installeur $bits bits : réussi (${SECONDS} s)"
