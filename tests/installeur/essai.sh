#!/usr/bin/env bash
# Installe en silence le programme d'installation sous wine, dans un préfixe neuf, lance le
# lumo.exe installé depuis le dossier des pilotes (comme son raccourci) et y charge le
# simulateur par les dialogues, puis désinstalle et vérifie que rien ne reste.
# Usage : essai.sh <bits> <setup.exe> <telecommande.exe> <sonde.exe> <dossier de travail>
# La sonde est le programme trivial de l'arbre, de la même taille : quand wine ne la fait pas
# tourner sur cette machine, l'essai est sauté avec sa raison (code 77), jamais réussi.
set -euo pipefail
bits=$1 setup=$2 telecommande=$3 sonde=$4 travail=$5
wine=/usr/lib/wine/wine64  # un programme 32 bits tourne sous WoW64 dans le préfixe 64 bits

[ -n "${DISPLAY:-}" ] || { echo "lancer sous Xvfb (outils/teste le fait)"; exit 1; }
[ -x "$wine" ] || { echo "SAUTÉ : $wine absent"; exit 77; }

export WINEPREFIX=$travail/prefixe WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
serveur=/usr/lib/wine/wineserver
rm -rf "$WINEPREFIX"
mkdir -p "$travail"
# Le préfixe neuf préparé une fois pour l'arbre (LUMO_PREFIXE_NEUF), copié ; sinon créé ici.
if [ -n "${LUMO_PREFIXE_NEUF:-}" ] && [ -f "$LUMO_PREFIXE_NEUF/system.reg" ]; then
  cp -a "$LUMO_PREFIXE_NEUF" "$WINEPREFIX"
else
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
"$serveur" -w

# wine peut finir à 0 sans avoir lancé un programme : la sonde doit dire sa ligne.
if ! "$wine" "$sonde" 2>&1 | grep -q '^sonde wine : '; then
  raison="wine ne fait pas tourner la sonde $bits bits"
  if [ "$bits" = 32 ] && ! message=$(/usr/lib/wine/wine --version 2>&1); then
    raison="le noyau ne lance pas les exécutables 32 bits (« ${message##*: } »)"
  fi
  echo "SAUTÉ : $raison"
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
for f in lumo.exe lumo-pilote.exe lumo-marches.exe lumo-salle.exe LISEZMOI.md desinstaller.exe pilotes/simulateur.dll; do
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
# lumo-salle.exe installé répond (console).
"$wine" "$installe/lumo-salle.exe" --aide 2>/dev/null | grep -q -- '--mqtt=URL' \
  || { echo "échec : lumo-salle.exe installé ne donne pas son aide"; exit 1; }

echo "== [${SECONDS} s] lancement du lumo.exe installé, dans son dossier des pilotes"
pilotes_win=$("$wine" winepath -w "$installe/pilotes" 2>/dev/null | tr -d '\r')
lumo_win=$("$wine" winepath -w "$installe/lumo.exe" 2>/dev/null | tr -d '\r')
sortie=$("$wine" "$telecommande" "$lumo_win" "$pilotes_win" simulateur.dll 2 fichiers 2>&1) || true
echo "$sortie"
grep -q "telecommande : réussi" <<<"$sortie" || { echo "échec : lumo.exe installé"; exit 1; }
verifie=$("$wine" "$installe/lumo-pilote.exe" verifie "$pilotes_win\\simulateur.dll" 2>&1) || true
grep -q "^Bilan : 0 erreur, 0 avertissement" <<<"$verifie" \
  || { echo "échec : lumo-pilote.exe installé :"; echo "$verifie"; exit 1; }
# La marche que lumo.exe vient d'enregistrer, relue par le lumo-marches.exe installé.
enregistrements=$(find "$utilisateurs" -path '*/Lumo/enregistrements.sqlite' | head -1)
[ -n "$enregistrements" ] || { echo "échec : pas de fichier d'enregistrements"; exit 1; }
liste=$("$wine" "$installe/lumo-marches.exe" liste "$("$wine" winepath -w "$enregistrements" 2>/dev/null | tr -d '\r')" 2>&1) || true
echo "lumo-marches.exe liste :"
echo "$liste"
grep -q 'simulateur\.dll$' <<<"$liste" \
  || { echo "échec : lumo-marches.exe installé ne liste pas la marche du simulateur"; exit 1; }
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
