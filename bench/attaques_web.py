#!/usr/bin/env python3
"""Attaques de la vue web contre le vrai programme (lancé par bench/attaques-web.sh sous Xvfb).

Pour chaque attaque, un programme neuf : `lumo --web simulateur.so` dans une copie du dossier
des pilotes, confirmation répondue, fichiers d'échange activés. Pendant l'attaque : mémoire
résidente du programme (maximum), délai d'une requête avec le jeton, plus long intervalle entre
deux réécritures de simulateur.EA0, plus long intervalle entre deux tics vus dans le flux ; puis
la fenêtre est fermée pendant l'attaque et le temps jusqu'à la fin du programme est mesuré.
"""
import os
import re
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

DUREE = 12.0  # secondes d'attaque avant la fermeture


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def rss(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for ligne in f:
                if ligne.startswith("VmRSS:"):
                    return int(ligne.split()[1]) * 1024
    except OSError:
        pass
    return 0


def cpu(pid):
    with open(f"/proc/{pid}/stat") as f:
        champs = f.read().rsplit(")", 1)[1].split()
    return (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")


def connecte(port, delai=5.0):
    s = socket.create_connection(("127.0.0.1", port), timeout=delai)
    return s


def requete(port, chemin, entetes="", delai=30.0):
    """Durée d'un GET complet (corps lu jusqu'à la fin) et statut ; None si refusé."""
    debut = time.monotonic()
    try:
        s = connecte(port, delai)
        s.settimeout(delai)
        s.sendall(f"GET {chemin} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n{entetes}\r\n".encode())
        recu = b""
        while True:
            morceau = s.recv(65536)
            if not morceau:
                break
            recu += morceau
        s.close()
        statut = int(recu[9:12]) if recu.startswith(b"HTTP/1.1 ") else 0
        return time.monotonic() - debut, statut
    except OSError:
        return time.monotonic() - debut, None


class Programme:
    def __init__(self, construction):
        self.dossier = tempfile.mkdtemp(prefix="lumo-attaque-")
        shutil.copy(os.path.join(construction, "pilotes", "simulateur.so"), self.dossier)
        # La limite ordinaire d'un poste de bureau.
        limite = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (1024, 1024))
        self.processus = subprocess.Popen(
            [os.path.join(construction, "shell", "lumo"), "--web", "simulateur.so"],
            cwd=self.dossier, stdout=subprocess.PIPE, stderr=open(os.path.join(self.dossier, "erreurs"), "w"), text=True, preexec_fn=limite)
        ligne = self.processus.stdout.readline()
        adresse = re.search(r"http://127\.0\.0\.1:(\d+)/\?jeton=([0-9a-f]+)", ligne)
        self.port, self.jeton = int(adresse.group(1)), adresse.group(2)
        self.fenetre = xdotool("search", "--sync", "--onlyvisible", "--name", "^Confirmation$")
        time.sleep(0.5)
        xdotool("windowactivate", "--sync", self.fenetre.splitlines()[0])
        xdotool("key", "Return")
        time.sleep(1.0)
        fenetres = xdotool("search", "--onlyvisible", "--name", "Lumo").splitlines()
        if not fenetres or self.processus.poll() is not None:
            raise RuntimeError(f"fenêtre de Lumo introuvable (programme : {self.processus.poll()}) : "
                               + open(os.path.join(self.dossier, "erreurs")).read())
        self.fenetre = fenetres[0]
        # « fichiers inactifs » : troisième bouton de la colonne de droite ; un clic perdu (fenêtre
        # pas encore prête) est refait.
        self.fichier = os.path.join(self.dossier, "simulateur.EA0")
        for _ in range(5):
            xdotool("windowactivate", "--sync", self.fenetre)
            geometrie = xdotool("getwindowgeometry", "--shell", self.fenetre)
            largeur = int(re.search(r"WIDTH=(\d+)", geometrie).group(1))
            hauteur = int(re.search(r"HEIGHT=(\d+)", geometrie).group(1))
            xdotool("mousemove", "--window", self.fenetre, str(int(largeur * 0.89)), str(int(hauteur * 0.32)),
                    "click", "1")
            for _ in range(20):
                if os.path.exists(self.fichier):
                    break
                time.sleep(0.1)
            if os.path.exists(self.fichier):
                break
        if not os.path.exists(self.fichier):
            fen = xdotool("search", "--onlyvisible", "--name", ".").splitlines()
            raise RuntimeError("fichiers d'échange non activés : " + "; ".join(
                f + " " + xdotool("getwindowname", f) + " " + xdotool("getwindowgeometry", f).replace("\n", " ")
                for f in fen) + " choisie " + self.fenetre)

    def ferme(self):
        debut = time.monotonic()
        xdotool("windowactivate", "--sync", self.fenetre)
        xdotool("key", "alt+F4")
        try:
            self.processus.wait(60)
        except subprocess.TimeoutExpired:
            self.processus.kill()
            self.processus.wait()
            return None
        finally:
            shutil.rmtree(self.dossier, ignore_errors=True)
        return time.monotonic() - debut


class Observation:
    """Mémoire, fichier d'échange et tics (par un flux SSE) pendant l'attaque."""

    def __init__(self, programme):
        self.p = programme
        self.fin = False
        self.memoire = 0
        self.ecart_fichier = 0.0
        self.ecart_tics = 0.0
        self.fils = [threading.Thread(target=f, daemon=True) for f in (self.sonde, self.flux)]
        for f in self.fils:
            f.start()

    def sonde(self):
        dernier, vu = None, time.monotonic()
        while not self.fin:
            self.memoire = max(self.memoire, rss(self.p.processus.pid))
            try:
                m = os.stat(self.p.fichier).st_mtime_ns
            except OSError:
                m = None
            maintenant = time.monotonic()
            if m != dernier:
                dernier, vu = m, maintenant
            self.ecart_fichier = max(self.ecart_fichier, maintenant - vu)
            time.sleep(0.02)

    def flux(self):
        try:
            s = connecte(self.p.port)
            s.settimeout(1.0)
            s.sendall(f"GET /api/flux?jeton={self.p.jeton} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            precedent = None
            tampon = b""
            while not self.fin:
                try:
                    tampon += s.recv(65536)
                except socket.timeout:
                    continue
                for t in re.findall(rb'"secondes":([0-9.]+)', tampon):
                    t = float(t)
                    if precedent is not None:
                        self.ecart_tics = max(self.ecart_tics, t - precedent)
                    precedent = t
                tampon = tampon[tampon.rfind(b"\n\n") + 2:] if b"\n\n" in tampon else tampon
        except OSError:
            pass


# --- Attaques : chacune tourne jusqu'à `arret`, dans ses propres fils.

def sans_fin(port, debut, motif, maximum, arret):
    try:
        s = connecte(port)
        s.sendall(debut)
        bloc = motif * (65536 // len(motif))
        envoye = 0
        while envoye < maximum and not arret.is_set():
            s.sendall(bloc)
            envoye += len(bloc)
    except OSError:
        pass


def ligne_longue(port, jeton, arret):
    return [threading.Thread(target=sans_fin, args=(port, b"GET /?X", b"a", 1 << 30, arret)) for _ in range(4)]


def en_tetes(port, jeton, arret):
    return [threading.Thread(target=sans_fin, args=(port, b"GET / HTTP/1.1\r\n", b"X-A: b\r\n", 400 << 20, arret))
            for _ in range(4)]


def lent(port):
    """Une connexion qui commence une requête, ou None."""
    try:
        s = connecte(port)
        s.sendall(b"GET / HTTP/1.1\r\n")
        return s
    except OSError:
        return None


def lents(port, jeton, arret, muets=0):
    def joue():
        prises = [s for s in (lent(port) for _ in range(24)) if s]
        for _ in range(muets):
            try:
                prises.append(connecte(port))
            except OSError:
                pass
        while not arret.is_set():
            for s in list(prises):
                try:
                    s.sendall(b"X-Lent: 1\r\n")
                except OSError:
                    # Coupé : un autre prend sa place.
                    prises.remove(s)
                    if n := lent(port):
                        prises.append(n)
            arret.wait(2.0)
        for s in prises:
            s.close()
    return [threading.Thread(target=joue)]


def descripteurs(port, jeton, arret):
    return lents(port, jeton, arret, muets=1000)


def telechargements(port, jeton, arret):
    def joue():
        while not arret.is_set():
            requete(port, f"/api/historique.csv?jeton={jeton}", "Accept-Encoding: gzip, deflate, br, zstd\r\n")
    return [threading.Thread(target=joue) for _ in range(24)]


def plages(port, jeton, arret):
    entete = "Range: bytes=0-" + ",0-" * 2700 + "\r\n"

    def joue(avec):
        prises = []
        while not arret.is_set() and len(prises) < 200:
            try:
                s = connecte(port)
                # Tampon de réception minimal, rien n'est lu.
                s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                chemin = f"/page.js?jeton={jeton}" if avec else "/page.js"
                s.sendall(f"GET {chemin} HTTP/1.1\r\nHost: x\r\n{entete}\r\n".encode())
                prises.append(s)
            except OSError:
                arret.wait(0.1)
        arret.wait()
        for s in prises:
            s.close()
    return [threading.Thread(target=joue, args=(k % 2 == 0,)) for k in range(24)]


def flux_et_telechargements(port, jeton, arret):
    def flux():
        try:
            s = connecte(port)
            s.sendall(f"GET /api/flux?jeton={jeton} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            s.settimeout(1.0)
            while not arret.is_set():
                try:
                    s.recv(65536)
                except socket.timeout:
                    pass
        except OSError:
            pass
    return [threading.Thread(target=flux) for _ in range(15)] + telechargements(port, jeton, arret)


def aucune(port, jeton, arret):
    return []


ATTAQUES = {
    "aucune": aucune,
    "ligne-longue": ligne_longue,
    "en-tetes": en_tetes,
    "lents": lents,
    "descripteurs": descripteurs,
    "telechargements": telechargements,
    "plages": plages,
    "flux-et-telechargements": flux_et_telechargements,
}


def mesure(construction, nom):
    p = Programme(construction)
    time.sleep(1.0)
    depart = rss(p.processus.pid)
    obs = Observation(p)
    time.sleep(1.0)
    cpu_avant, t_avant = cpu(p.processus.pid), time.monotonic()
    arret = threading.Event()
    fils = ATTAQUES[nom](p.port, p.jeton, arret)
    for f in fils:
        f.daemon = True
        f.start()
    time.sleep(2.0)
    delais = []
    for _ in range(3):
        d, statut = requete(p.port, f"/api/voies?jeton={p.jeton}")
        delais.append(d if statut == 200 else float("inf"))
        time.sleep(DUREE / 4)
    charge = (cpu(p.processus.pid) - cpu_avant) / (time.monotonic() - t_avant)
    fermeture = p.ferme()
    arret.set()
    obs.fin = True
    print(f"{nom:24} mémoire {depart >> 20:4d} → max {obs.memoire >> 20:4d} Mio | requête avec jeton "
          f"max {max(delais):6.3f} s | fichier d'échange : plus long écart {obs.ecart_fichier:5.2f} s | "
          f"tics : plus long écart {obs.ecart_tics:5.3f} s | CPU {100 * charge:5.1f} % | fermeture "
          + (f"{fermeture:5.2f} s" if fermeture is not None else "jamais (tué après 60 s)"), flush=True)


def main():
    construction = sys.argv[1]
    noms = sys.argv[2:] or list(ATTAQUES)
    resource.setrlimit(resource.RLIMIT_NOFILE, (8192, 8192))
    for nom in noms:
        mesure(construction, nom)


if __name__ == "__main__":
    main()
