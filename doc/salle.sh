#!/usr/bin/env bash
# Refait doc/salle.png : un courtier mosquitto sur un port libre de 127.0.0.1, trois lumo hors
# écran qui y publient le simulateur, lumo-salle et sa page, photographiée par Chromium sans
# écran (protocole DevTools sur deux tubes) une fois les petites courbes remplies.
# Usage : doc/salle.sh [dossier de construction, build par défaut]
set -euo pipefail
cd "$(dirname "$0")/.."
sortie=$PWD/doc/salle.png
construction=$(realpath "${1:-build}")
outils/dependances mosquitto chromium python3
cmake --build "$construction" -j2 --target lumo lumo-salle simulateur

travail=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$travail"' EXIT
port=$((20000 + RANDOM % 12000))
printf 'listener %s 127.0.0.1\nallow_anonymous true\n' "$port" >"$travail/mosquitto.conf"
/usr/sbin/mosquitto -c "$travail/mosquitto.conf" >/dev/null 2>&1 &
pids+=($!)
sleep 1
for banc in banc-1 banc-2 banc-3; do
  HOME=$travail QT_QPA_PLATFORM=offscreen "$construction/shell/lumo" "--mqtt=mqtt://127.0.0.1:$port" \
    "--poste=$banc" "--enregistrements=$travail/$banc.sqlite" "$construction/pilotes/simulateur.so" >/dev/null 2>&1 &
  pids+=($!)
done
"$construction/programme/lumo-salle" "--mqtt=mqtt://127.0.0.1:$port" --web \
  "--enregistrements=$travail/salle.sqlite" >"$travail/sortie" 2>/dev/null &
pids+=($!)
until adresse=$(sed -n 's/^Salle dans le navigateur : //p' "$travail/sortie") && [ -n "$adresse" ]; do sleep 0.1; done

python3 - "$adresse" "$sortie" "$travail/profil" <<'FIN'
import base64, json, os, sys, time
adresse, sortie, profil = sys.argv[1:]
versLui, deLui = os.pipe(), os.pipe()
pid = os.fork()
if pid == 0:
    # Chromium lit ses commandes sur le descripteur 3 et répond sur le 4.
    a, b = os.dup2(versLui[0], 30), os.dup2(deLui[1], 31)
    os.dup2(a, 3, inheritable=True); os.dup2(b, 4, inheritable=True)
    nul = os.open(os.devnull, os.O_WRONLY); os.dup2(nul, 1); os.dup2(nul, 2)
    os.execlp("chromium", "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
              "--hide-scrollbars", "--remote-debugging-pipe", "--window-size=1280,660",
              "--user-data-dir=" + profil, "about:blank")
os.close(versLui[0]); os.close(deLui[1])
tampon, numero = b"", 0
def commande(methode, parametres=None, session=None):
    global tampon, numero
    numero += 1
    message = {"id": numero, "method": methode, "params": parametres or {}}
    if session: message["sessionId"] = session
    os.write(versLui[1], json.dumps(message).encode() + b"\0")
    while True:
        while b"\0" in tampon:
            brut, tampon = tampon.split(b"\0", 1)
            reponse = json.loads(brut)
            if reponse.get("id") == numero: return reponse["result"]
        tampon += os.read(deLui[0], 1 << 20)
cible = commande("Target.createTarget", {"url": "about:blank"})["targetId"]
session = commande("Target.attachToTarget", {"targetId": cible, "flatten": True})["sessionId"]
commande("Page.navigate", {"url": adresse}, session)
time.sleep(120)  # les deux minutes de la petite courbe
image = commande("Page.captureScreenshot", {"format": "png"}, session)["data"]
open(sortie, "wb").write(base64.b64decode(image))
os.kill(pid, 9)
FIN
echo "$sortie"
