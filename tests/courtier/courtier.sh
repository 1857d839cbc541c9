#!/usr/bin/env bash
# Le courtier MQTT des essais : un vrai mosquitto, processus Linux, même pour les programmes
# d'essai Windows qui tournent sous wine (ils l'atteignent par 127.0.0.1 et lisent ses
# fichiers par le lecteur Z:).
#   courtier.sh demarre <mosquitto> <dossier> : une autorité (ca.crt) et le certificat du
#     courtier qu'elle signe (127.0.0.1, localhost), une autre autorité qui ne l'a pas signé
#     (autre-ca.crt), faites par la commande openssl ; le courtier écoute en TLS sur un port
#     libre de 127.0.0.1, écrit dans <dossier>/port quand il est prêt ;
#   courtier.sh demarre <mosquitto> <dossier> identifies : de même, sans client anonyme : un
#     fichier de mots de passe (postes banc-1 à banc-5, mot de passe « mdp-<poste> » ;
#     « enseignant », « mdp-enseignant » ; « intrus », « mdp-intrus ») et des règles d'accès
#     (chaque poste écrit sous son nom et lit ses consignes ; l'enseignant lit tout et donne les
#     consignes ; l'intrus peut tout écrire sous lumo/, comme un poste qui ment), sessions
#     gardées sur disque d'un démarrage à l'autre ;
#   courtier.sh relance <dossier> : redémarre le courtier arrêté, même port, même réglage ;
#   courtier.sh motdepasse <dossier> <utilisateur> <mot de passe> : le change, et le courtier
#     relit ses mots de passe (SIGHUP) ;
#   courtier.sh arrete <dossier> : arrête le courtier démarré là et attend sa fin.
# Chaque attente guette un événement (la ligne du journal du courtier, la fin de son
# processus), avec une échéance.
set -euo pipefail
readonly kEcheance=30

# Vrai si le processus $1 est le mosquitto lancé avec la configuration de ce dossier.
EstLeNotre() {
  [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -qF -- "-c $2/mosquitto.conf"
}

Arrete() {
  local dossier=$1 pid fin
  [ -f "$dossier/pid" ] || return 0
  pid=$(cat "$dossier/pid")
  if EstLeNotre "$pid" "$dossier"; then
    kill "$pid"
    fin=$((SECONDS + kEcheance))
    while EstLeNotre "$pid" "$dossier"; do
      [ $SECONDS -lt $fin ] || { echo "le courtier ($pid) ne s'arrête pas" >&2; return 1; }
      sleep 0.05
    done
  fi
  rm -f "$dossier/pid"
}

Certificats() {
  local d=$1
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=Autorité des essais de Lumo" -keyout "$d/ca.key" -out "$d/ca.crt" 2>/dev/null
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=Autre autorité" -keyout "$d/autre-ca.key" -out "$d/autre-ca.crt" 2>/dev/null
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=127.0.0.1" -keyout "$d/serveur.key" -out "$d/serveur.csr" 2>/dev/null
  printf 'subjectAltName = IP:127.0.0.1, DNS:localhost\n' >"$d/serveur.ext"
  openssl x509 -req -in "$d/serveur.csr" -CA "$d/ca.crt" -CAkey "$d/ca.key" -CAcreateserial \
    -days 2 -extfile "$d/serveur.ext" -out "$d/serveur.crt" 2>/dev/null
}

# Un port que personne n'écoute (d'après /proc/net/tcp), pris au hasard au-dessus des ports
# éphémères de Linux ; s'il est pris entre-temps, le courtier le dit et on en essaie un autre.
PortLibre() {
  local port local_ occupes=" "
  while read -r _ local_ _; do
    [[ $local_ == *:* ]] && occupes+="$((16#${local_##*:})) "
  done < <(tail -q -n +2 /proc/net/tcp /proc/net/tcp6 2>/dev/null)
  while :; do
    port=$((20000 + RANDOM % 12000))
    [[ $occupes == *" $port "* ]] || { echo "$port"; return; }
  done
}

# Mots de passe et règles d'accès du courtier qui identifie ses clients : sa configuration.
Identifies() {
  local d=$1 poste
  : >"$d/mots-de-passe"
  for poste in banc-1 banc-2 banc-3 banc-4 banc-5 enseignant intrus; do
    mosquitto_passwd -b "$d/mots-de-passe" "$poste" "mdp-$poste"
  done
  cat >"$d/acces" <<EOF
pattern write lumo/%u/etat
pattern write lumo/%u/description
pattern write lumo/%u/releve
pattern read lumo/%u/consigne/#
user enseignant
topic read lumo/#
topic write lumo/+/consigne/#
user intrus
topic write lumo/#
EOF
  cat <<EOF
allow_anonymous false
password_file $d/mots-de-passe
acl_file $d/acces
persistence true
persistence_location $d/
# L'intrus des essais publie plus d'un millier de messages d'un coup : au-delà de la file par
# défaut d'un abonné (1000), le courtier en jetterait selon la charge de la machine. Sans borne
# ici, les refus comptés sont ceux de la salle seulement.
max_queued_messages 0
EOF
}

# Lance mosquitto sur la configuration du dossier et attend qu'il soit prêt ; 2 si le port est
# pris, 1 pour une autre panne.
Lance() {
  local mosquitto=$1 dossier=$2 port=$3 pid fin
  : >"$dossier/journal"
  # Hors de la session de ctest et sans ses tubes : ctest n'attend pas le courtier.
  setsid "$mosquitto" -c "$dossier/mosquitto.conf" </dev/null >>"$dossier/sortie" 2>&1 &
  pid=$!
  echo "$pid" >"$dossier/pid"
  fin=$((SECONDS + kEcheance))
  while :; do
    if grep -q "mosquitto version .* running" "$dossier/journal"; then
      echo "$port" >"$dossier/port"
      echo "courtier mosquitto prêt : 127.0.0.1:$port (TLS), pid $pid, dans $dossier"
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      grep -q "Address already in use" "$dossier/journal" "$dossier/sortie" && return 2
      echo "le courtier n'a pas démarré :" >&2
      cat "$dossier/journal" "$dossier/sortie" >&2
      return 1
    fi
    if [ $SECONDS -ge $fin ]; then
      echo "le courtier n'est pas prêt après $kEcheance s :" >&2
      cat "$dossier/journal" >&2
      Arrete "$dossier"
      return 1
    fi
    sleep 0.05
  done
}

Demarre() {
  local mosquitto=$1 dossier=$2 mode=${3:-} essai port rc
  [ -x "$mosquitto" ] ||
    { echo "courtier mosquitto absent ($mosquitto) : outils/dependances mosquitto" >&2; return 1; }
  command -v openssl >/dev/null ||
    { echo "commande openssl absente : outils/dependances openssl" >&2; return 1; }
  Arrete "$dossier" || true
  rm -rf "$dossier"
  mkdir -p "$dossier"
  Certificats "$dossier"
  [ "$mode" = identifies ] && Identifies "$dossier" >"$dossier/identifies.conf"
  echo "$mosquitto" >"$dossier/programme"
  for essai in 1 2 3 4 5; do
    port=$(PortLibre)
    # Lancé en root, mosquitto passerait à l'utilisateur « mosquitto », qui ne lit pas ce dossier.
    {
      echo "user $(id -un)"
      if [ "$mode" = identifies ]; then cat "$dossier/identifies.conf"; else echo "allow_anonymous true"; fi
      cat <<EOF
log_dest file $dossier/journal
log_type all
listener $port 127.0.0.1
cafile $dossier/ca.crt
certfile $dossier/serveur.crt
keyfile $dossier/serveur.key
EOF
    } >"$dossier/mosquitto.conf"
    rc=0
    Lance "$mosquitto" "$dossier" "$port" || rc=$?
    [ $rc -eq 2 ] && continue
    return $rc
  done
  echo "aucun port libre trouvé pour le courtier" >&2
  return 1
}

Relance() {
  local dossier=$1
  Arrete "$dossier"
  Lance "$(cat "$dossier/programme")" "$dossier" "$(cat "$dossier/port")"
}

case ${1:-} in
  demarre) [ $# -ge 3 ] && Demarre "$2" "$3" "${4:-}" ;;
  relance) [ $# -eq 2 ] && Relance "$2" ;;
  motdepasse) [ $# -eq 4 ] && mosquitto_passwd -b "$2/mots-de-passe" "$3" "$4" && kill -HUP "$(cat "$2/pid")" ;;
  arrete) [ $# -eq 2 ] && Arrete "$2" && echo "courtier arrêté" ;;
  *) echo "usage : $0 demarre <mosquitto> <dossier> [identifies] | relance|arrete <dossier> | motdepasse <dossier> <utilisateur> <mot de passe>" >&2; exit 2 ;;
esac
