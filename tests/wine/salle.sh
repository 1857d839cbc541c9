#!/usr/bin/env bash
# lumo-salle.exe sous wine reçoit un poste publié depuis Linux sur le courtier des essais
# (mosquitto, TLS) : sa page le montre avec ses valeurs, et sa marche est enregistrée. Le poste
# est publié par mosquitto_pub, message par message, comme un poste Lumo les écrit.
# Ne dit « réussi » que si la page de lumo-salle.exe l'a montré.
# Usage : salle.sh <préfixe wine> <sonde.exe> <lumo-salle.exe> <dossier du courtier> <travail>
set -euo pipefail
prefixe=$(realpath -m "$1") sonde=$2 salle=$3 courtier=$4 travail=$5
readonly wine=/usr/lib/wine/wine64  # un programme 32 bits tourne sous WoW64 dans ce préfixe
export WINEPREFIX=$prefixe WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LC_ALL=C.UTF-8

echec() { echo "salle wine : échec : $*"; [ -f "$travail/erreurs" ] && cat "$travail/erreurs"; exit 1; }
[ -x "$wine" ] || { echo "SAUTÉ : $wine absent"; exit 77; }
"$wine" "$sonde" 2>&1 | grep -q '^sonde wine : ' || { echo "SAUTÉ : wine ne fait pas tourner la sonde"; exit 77; }
command -v mosquitto_pub >/dev/null || echec "mosquitto_pub absent (paquet mosquitto-clients)"

rm -rf "$travail"
mkdir -p "$travail"
port=$(cat "$courtier/port")
Wine() { printf 'Z:%s' "${1//\//\\}"; }
pid=""
# À la fin, lumo-salle.exe seul : le préfixe est celui des autres essais, qui tournent peut-être
# en même temps (pas de « wineserver -k »).
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
"$wine" "$salle" "--mqtt=mqtts://127.0.0.1:$port" "--mqtt-ca=$(Wine "$courtier/ca.crt")" \
  --mqtt-prefixe=essai-salle "--web" "--enregistrements=$(Wine "$travail/salle.sqlite")" \
  >"$travail/sortie" 2>"$travail/erreurs" &
pid=$!
adresse=""
for _ in $(seq 600); do
  adresse=$(sed -n 's/^Salle dans le navigateur : //p' "$travail/sortie" | tr -d '\r')
  [ -n "$adresse" ] && break
  kill -0 "$pid" 2>/dev/null || echec "lumo-salle.exe s'est arrêté"
  sleep 0.1
done
[ -n "$adresse" ] || echec "pas d'adresse de la page"
echo "page : $adresse"
base=${adresse%%/\?*}
jeton=${adresse##*jeton=}

# Le poste « linux-1 » : son état et sa description gardés, puis un relevé par tic.
Publie() { mosquitto_pub -h 127.0.0.1 -p "$port" --cafile "$courtier/ca.crt" -q 1 "$@"; }
Publie -r -t essai-salle/linux-1/etat -m "en ligne"
Publie -r -t essai-salle/linux-1/description -m '{"detail":"Simulateur Lumo : interface de mesure simulée","pilote":"/usr/lib/lumo/pilotes/simulateur.so","marche":7,"voies":[{"genre":"EA","indice":0,"nom":"Sinus (V)","formule":"x"},{"genre":"SB","indice":0,"nom":"Relais 0"}]}'
maintenant=$(date +%s)
postes=""
for n in $(seq 1 600); do
  # Un tic par tour jusqu'à ce que la page montre le poste et sa valeur.
  instant=$(( (maintenant * 1000 + n * 200) * 1000 ))
  Publie -t essai-salle/linux-1/releve -m "{\"marche\":7,\"n\":$n,\"heure\":\"$(date -u -d @$((instant / 1000000)) +%FT%T).000+00:00\",\"instant\":$instant,\"secondes\":$n.0,\"ea\":[1.25,null,null,null,null,null,null,null],\"sa\":[null,null,null,null],\"eb\":[null,null,null,null,null,null,null,null],\"sb\":[1,null,null,null,null,null,null,null]}"
  postes=$(curl -s "$base/api/postes?jeton=$jeton" || true)
  grep -q 'linux-1' <<<"$postes" && grep -q 'en ligne' <<<"$postes" && grep -q '1.25' <<<"$postes" && break
  kill -0 "$pid" 2>/dev/null || echec "lumo-salle.exe s'est arrêté"
done
grep -q '1.25' <<<"$postes" || echec "la page ne montre pas le poste : $postes"
echo "postes : $postes"
marches=""
for _ in $(seq 100); do
  marches=$(curl -s "$base/api/marches?jeton=$jeton" || true)
  grep -q '"poste":"linux-1"' <<<"$marches" && grep -q '"tics":[1-9]' <<<"$marches" && break
  sleep 0.1
done
grep -q '"poste":"linux-1"' <<<"$marches" || echec "marche du poste non enregistrée : $marches"
echo "salle wine : réussi"
