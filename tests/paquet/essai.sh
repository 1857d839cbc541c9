#!/usr/bin/env bash
# Paquet Debian de Lumo : construit par CPack, vérifié par lintian (aucune erreur), par
# desktop-file-validate et appstreamcli, installé dans une racine jetable (dpkg -x), lancé hors
# écran depuis le dossier personnel avec le simulateur installé, ses courbes lues par l'API,
# ses marches relues par lumo-marches, lumo-salle et son service présents, puis enlevé. Ne dit « réussi » que si tout cela a eu lieu.
# Usage : essai.sh <arbre de construction>
set -euo pipefail
arbre=$(cd "$1" && pwd)

echec() { echo "paquet : échec : $*"; exit 1; }

cmake --build "$arbre" --target paquet >/dev/null
deb=$(ls "$arbre"/paquet/lumo_*.deb)
echo "paquet : $deb"
dependances=$(dpkg-deb -f "$deb" Depends)
echo "dépendances : $dependances"
for paquet in qt6-translations-l10n libqt6widgets6 libc6; do
  grep -q "$paquet" <<<"$dependances" || echec "dépendance $paquet absente"
done
[ "$(dpkg-deb -f "$deb" Section)" = science ] || echec "section"

# lintian : les remarques sont montrées, une erreur fait échouer.
remarques=$(lintian --fail-on error --display-info "$deb" 2>&1) || { echo "$remarques"; echec "lintian signale une erreur"; }
echo "lintian :"
grep -v '^N:' <<<"$remarques" || true

travail=$(mktemp -d)
pid=""
nettoie() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$travail"
}
trap nettoie EXIT
racine=$travail/racine
dpkg -x "$deb" "$racine"
desktop-file-validate "$racine/usr/share/applications/lumo.desktop" || echec "entrée du menu"
appstreamcli validate --no-net "$racine/usr/share/metainfo/fr.lumo_labo.Lumo.metainfo.xml" || echec "fiche AppStream"
for taille in 16 32 48 256; do
  [ -f "$racine/usr/share/icons/hicolor/${taille}x$taille/apps/lumo.png" ] || echec "icône $taille"
done
[ -f "$racine/usr/include/lumo/lumo_pilote.h" ] || echec "en-tête des pilotes"
# Le vérificateur installé passe le simulateur installé.
"$racine/usr/bin/lumo-pilote" verifie "$racine/usr/lib/lumo/pilotes/simulateur.so" | grep -q "^Bilan : 0 erreur, 0 avertissement" \
  || echec "lumo-pilote verifie simulateur.so"

# Le programme installé, comme le menu le lance (dossier personnel), avec le simulateur
# installé donné sur la ligne de commande et les courbes servies.
maison=$travail/maison
mkdir -p "$maison"
simulateur=$racine/usr/lib/lumo/pilotes/simulateur.so
# Lancé directement (pas dans un sous-shell) : $! est le programme lui-même, que la fin de
# l'essai arrête pour de bon.
cd "$maison"
HOME=$maison XDG_DATA_HOME=$maison/.local/share QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$travail \
  "$racine/usr/bin/lumo" --dossier-personnel --web "$simulateur" >"$travail/sortie" 2>"$travail/erreurs" &
pid=$!
adresse=""
for _ in $(seq 200); do
  adresse=$(sed -n 's/^Courbes dans le navigateur : //p' "$travail/sortie")
  [ -n "$adresse" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$travail/erreurs"; echec "lumo s'est arrêté"; }
  sleep 0.1
done
[ -n "$adresse" ] || { cat "$travail/erreurs"; echec "pas d'adresse des courbes"; }
echo "adresse : $adresse"
base=${adresse%%/\?*}
jeton=${adresse##*jeton=}
[ "$(curl -s -o /dev/null -w '%{http_code}' "$base/api/voies")" = 403 ] || echec "sans jeton, pas de 403"
# Le document d'une route dès qu'il contient le motif, interrogé toutes les 0,1 s, n fois au plus.
Interroge() {
  local route=$1 motif=$2 n=$3 document=""
  for _ in $(seq "$n"); do
    document=$(curl -s "$base/$route?jeton=$jeton")
    grep -q "$motif" <<<"$document" && break
    sleep 0.1
  done
  printf '%s' "$document"
}
voies=$(Interroge api/voies '"nom"' 50)
grep -q 'Simulateur Lumo' <<<"$voies" || echec "voies du simulateur absentes : $voies"
echo "voies : ${voies:0:160}…"
[ "$(readlink "$maison/Lumo/simulateur.so")" = "$simulateur" ] || echec "dossier personnel sans le simulateur"
# Des tics de la marche écrits dans le fichier (un commit par seconde), relus ensuite par
# lumo-marches.
marches=$(Interroge api/marches '"tics":[1-9]' 100)
grep -q '"tics":[1-9]' <<<"$marches" || echec "aucun tic enregistré : $marches"

kill "$pid"
wait "$pid" 2>/dev/null || true
kill -0 "$pid" 2>/dev/null && echec "lumo encore en marche après l'essai"
pid=""

# Le lecteur installé relit la marche que lumo vient d'enregistrer.
[ -f "$racine/usr/share/man/man1/lumo-marches.1.gz" ] || echec "manuel de lumo-marches"
enregistrements=$maison/.local/share/lumo/enregistrements.sqlite
liste=$("$racine/usr/bin/lumo-marches" liste "$enregistrements") || echec "lumo-marches liste : $liste"
echo "lumo-marches liste :"
echo "$liste"
grep -q 'simulateur\.so$' <<<"$liste" || echec "marche du simulateur absente de la liste"
marche=$(sed -n '2s/\t.*//p' <<<"$liste")
"$racine/usr/bin/lumo-marches" csv "$enregistrements" "$marche" >"$travail/marche.csv" || echec "lumo-marches csv"
[ "$(head -c 17 "$travail/marche.csv")" = $'\xEF\xBB\xBFHeure;Secondes' ] || echec "tableau de la marche $marche"

# lumo-salle installé : son manuel, son service de l'utilisateur (non activé : aucun lien dans
# le paquet) et son aide.
[ -f "$racine/usr/share/man/man1/lumo-salle.1.gz" ] || echec "manuel de lumo-salle"
service=$racine/usr/lib/systemd/user/lumo-salle.service
grep -q '^ExecStart=/usr/bin/lumo-salle ' "$service" || echec "service de lumo-salle"
[ -z "$(find "$racine" -path '*.wants*')" ] || echec "service activé par le paquet"
"$racine/usr/bin/lumo-salle" --aide | grep -q -- '--mqtt=URL' || echec "lumo-salle --aide"

rm -rf "$racine"
[ ! -e "$racine" ] || echec "racine non enlevée"
echo "paquet : réussi"
