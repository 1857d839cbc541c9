// Courbes en direct de Lumo : le flux du serveur (un événement par tic), tracé sur un canevas.
// Aucune bibliothèque, rien pris hors du serveur ; le jeton de l'adresse accompagne chaque appel.
"use strict";

(() => {
  const jeton = new URLSearchParams(location.search).get("jeton") || "";
  const { couleurs, marge, hauteurBande, prepare, graduations, texteNombre } = window.lumoTrace;

  const elements = {
    detail: document.getElementById("detail"),
    etat: document.getElementById("etat"),
    valeurs: document.getElementById("valeurs"),
    choix: document.getElementById("choix"),
    courbes: document.getElementById("courbes"),
    bandes: document.getElementById("bandes"),
    pause: document.getElementById("pause"),
    duree: document.getElementById("duree"),
  };

  let description = null;  // document « voies » de la marche en cours
  let releves = [];        // relevés reçus de la marche, dans l'ordre des numéros
  let capacite = 18000;
  let enPause = false;
  let finGelee = 0;        // fin de la fenêtre de temps pendant la pause
  let dessinPrevu = false;
  let redessiner = false;  // la vue a changé : tracer même en pause
  let connecte = false;
  const tracees = new Set();  // indices des entrées analogiques tracées

  function avecJeton(chemin) {
    return chemin + (chemin.includes("?") ? "&" : "?") + "jeton=" + encodeURIComponent(jeton);
  }

  // Nombres à la française : virgule décimale, comme le tableau CSV.
  function virgule(texte) {
    return String(texte).replace(".", ",");
  }

  function montreEtat(texte, classe) {
    elements.etat.textContent = texte;
    elements.etat.className = "etat " + (classe || "");
  }

  // ---- Voies : cartes des valeurs et choix des courbes, refaits à chaque marche.

  function cle(voie) {
    return voie.genre + voie.indice;
  }

  function couleurEA(indice) {
    return couleurs[indice % couleurs.length];
  }

  function construitVoies() {
    elements.detail.textContent = description.detail ? "— " + description.detail : "";
    elements.valeurs.replaceChildren();
    elements.choix.replaceChildren();
    const anciennes = new Set(tracees);
    tracees.clear();
    for (const voie of description.voies) {
      const carte = document.createElement("div");
      carte.className = "valeur" + (voie.genre === "EB" || voie.genre === "SB" ? " binaire" : "") +
                        (voie.genre[0] === "S" ? " sortie" : "");
      if (voie.genre === "EA") carte.style.setProperty("--couleur", couleurEA(voie.indice));
      const nom = document.createElement("div");
      nom.className = "nom";
      nom.textContent = cle(voie) + (voie.nom ? " " + voie.nom : "");
      nom.title = nom.textContent + (voie.genre === "EA" ? " — transformation : " + voie.transformation : "");
      const nombre = document.createElement("div");
      nombre.className = "nombre";
      nombre.id = "valeur-" + cle(voie);
      nombre.textContent = "—";
      carte.append(nom, nombre);
      elements.valeurs.append(carte);

      if (voie.genre !== "EA") continue;
      if (anciennes.size === 0 || anciennes.has(voie.indice)) tracees.add(voie.indice);
      const choix = document.createElement("label");
      choix.style.setProperty("--couleur", couleurEA(voie.indice));
      const boite = document.createElement("input");
      boite.type = "checkbox";
      boite.id = "choix-" + cle(voie);
      boite.checked = tracees.has(voie.indice);
      boite.addEventListener("change", () => {
        if (boite.checked) tracees.add(voie.indice); else tracees.delete(voie.indice);
        prevoitDessin(true);
      });
      const pastille = document.createElement("span");
      pastille.className = "pastille";
      choix.append(boite, pastille, document.createTextNode(nom.textContent));
      elements.choix.append(choix);
    }
    const binaires = description.voies.filter((v) => v.genre === "EB" || v.genre === "SB").length;
    elements.bandes.style.height = binaires * hauteurBande + (binaires ? 4 : 0) + "px";
  }

  // Valeurs du dernier relevé, en grand.
  function montreValeurs(r) {
    elements.valeurs.dataset.n = r.n;
    for (const voie of description.voies) {
      const nombre = document.getElementById("valeur-" + cle(voie));
      if (!nombre) continue;
      const i = voie.indice;
      let texte = null;
      let actif = false;
      if (voie.genre === "EA" && r.texteEA[i] !== null) texte = virgule(r.texteEA[i]);
      if (voie.genre === "SA" && r.sa[i] !== null) texte = virgule(r.sa[i]);
      if (voie.genre === "EB" && r.eb[i] !== null) { texte = String(r.eb[i]); actif = r.eb[i] === 1; }
      if (voie.genre === "SB" && r.sb[i] !== null) { texte = String(r.sb[i]); actif = r.sb[i] === 1; }
      if (texte === null) continue;  // non scrutée à ce tic : la valeur précédente reste
      nombre.textContent = texte;
      nombre.parentElement.classList.toggle("actif", actif);
    }
  }

  // ---- Tracé.

  // Une image par rafraîchissement de l'écran, quel que soit le nombre de relevés arrivés :
  // valeurs et état toujours, courbes seulement hors pause (ou quand la vue change).
  function prevoitDessin(vueChangee) {
    if (vueChangee) redessiner = true;
    if (dessinPrevu) return;
    dessinPrevu = true;
    requestAnimationFrame(() => {
      dessinPrevu = false;
      if (description && releves.length > 0) {
        montreValeurs(releves[releves.length - 1]);
        if (connecte) montreEtat("En direct — " + releves.length.toLocaleString("fr-FR") + " relevés", "direct");
      }
      if (!enPause || redessiner) dessine();
      redessiner = false;
    });
  }

  // Heure murale d'un instant de la marche : l'heure du dernier relevé moins l'écart.
  function heure(secondes, dernier) {
    const date = new Date(Date.parse(dernier.heure) - (dernier.secondes - secondes) * 1000);
    return date.toLocaleTimeString("fr-FR", { hour: "2-digit", minute: "2-digit", second: "2-digit" });
  }

  // Premier relevé d'instant >= t (recherche dichotomique : les secondes croissent).
  function premierApres(t) {
    let bas = 0, haut = releves.length;
    while (bas < haut) {
      const milieu = (bas + haut) >> 1;
      if (releves[milieu].secondes < t) bas = milieu + 1; else haut = milieu;
    }
    return bas;
  }

  function dessine() {
    const { c, largeur, hauteur } = prepare(elements.courbes);
    const bandes = prepare(elements.bandes);
    if (!description || releves.length === 0) {
      elements.courbes.dataset.points = "0";
      return;
    }
    const dernier = releves[releves.length - 1];
    const duree = Number(elements.duree.value);
    const fin = enPause ? finGelee : dernier.secondes;
    const debut = duree > 0 ? fin - duree : releves[0].secondes;
    const premier = Math.max(0, premierApres(debut) - 1);
    const visibles = releves.slice(premier, premierApres(fin + 1e-9));

    const l = largeur - marge.gauche - marge.droite;
    const h = hauteur - marge.haut - marge.bas;
    const etendue = Math.max(fin - debut, 1e-3);
    const x = (t) => marge.gauche + ((t - debut) / etendue) * l;

    // Bornes verticales des courbes tracées.
    let min = Infinity, max = -Infinity;
    for (const r of visibles) {
      for (const i of tracees) {
        const v = r.ea[i];
        if (v === null || !Number.isFinite(v)) continue;
        if (v < min) min = v;
        if (v > max) max = v;
      }
    }
    if (!Number.isFinite(min)) { min = -1; max = 1; }
    if (max - min < 1e-9) { min -= 1; max += 1; }
    const bord = (max - min) * 0.05;
    min -= bord;
    max += bord;
    const y = (v) => marge.haut + (1 - (v - min) / (max - min)) * h;

    // Grille et graduations.
    c.font = "12px system-ui, sans-serif";
    c.strokeStyle = "#e6e8ee";
    c.fillStyle = "#5d6677";
    c.lineWidth = 1;
    const gy = graduations(min, max, 6);
    c.textAlign = "right";
    c.textBaseline = "middle";
    for (const v of gy.liste) {
      const py = Math.round(y(v)) + 0.5;
      c.beginPath(); c.moveTo(marge.gauche, py); c.lineTo(largeur - marge.droite, py); c.stroke();
      c.fillText(texteNombre(v, gy.pas), marge.gauche - 6, py);
    }
    const gx = graduations(debut, fin, Math.max(2, Math.floor(l / 110)));
    c.textAlign = "center";
    c.textBaseline = "top";
    for (const t of gx.liste) {
      const px = Math.round(x(t)) + 0.5;
      c.beginPath(); c.moveTo(px, marge.haut); c.lineTo(px, marge.haut + h); c.stroke();
      c.fillText(heure(t, dernier), px, marge.haut + h + 6);
    }

    // Courbes : au plus quelques points par pixel, le reste sauté.
    c.save();
    c.beginPath();
    c.rect(marge.gauche, marge.haut, l, h);
    c.clip();
    const pas = Math.max(1, Math.floor(visibles.length / (l * 2)));
    let points = 0;
    c.lineWidth = 1.6;
    c.lineJoin = "round";
    for (const i of [...tracees].sort()) {
      c.strokeStyle = couleurEA(i);
      c.beginPath();
      let leve = true;
      for (let k = 0; k < visibles.length; k += pas) {
        const r = visibles[k];
        const v = r.ea[i];
        if (v === null || !Number.isFinite(v)) { leve = true; continue; }
        if (leve) c.moveTo(x(r.secondes), y(v)); else c.lineTo(x(r.secondes), y(v));
        leve = false;
        ++points;
      }
      c.stroke();
    }
    c.restore();
    elements.courbes.dataset.points = String(points);

    // Bandes des voies binaires : pleines quand l'état vaut 1.
    const binaires = description.voies.filter((v) => v.genre === "EB" || v.genre === "SB");
    const b = bandes.c;
    b.font = "11px system-ui, sans-serif";
    b.textBaseline = "middle";
    b.textAlign = "right";
    binaires.forEach((voie, rang) => {
      const haut = rang * hauteurBande + 2;
      b.fillStyle = "#f0f2f6";
      b.fillRect(marge.gauche, haut, l, hauteurBande - 4);
      b.fillStyle = "#5d6677";
      b.fillText(cle(voie), marge.gauche - 6, haut + (hauteurBande - 4) / 2);
      b.fillStyle = voie.genre === "EB" ? "#2fb344" : "#e0a125";
      const champ = voie.genre === "EB" ? "eb" : "sb";
      // Une plage par suite de relevés à 1, jusqu'au relevé suivant.
      for (let k = 0; k < visibles.length; ++k) {
        if (visibles[k][champ][voie.indice] !== 1) continue;
        const depart = k;
        while (k + 1 < visibles.length && visibles[k + 1][champ][voie.indice] === 1) ++k;
        const suivant = k + 1 < visibles.length ? visibles[k + 1].secondes : visibles[k].secondes;
        const x0 = Math.max(marge.gauche, x(visibles[depart].secondes));
        const x1 = Math.min(marge.gauche + l, x(suivant));
        if (x1 >= x0) b.fillRect(x0, haut, Math.max(1, x1 - x0), hauteurBande - 4);
      }
    });
  }

  // ---- Flux du serveur.

  function recoitVoies(evenement) {
    const d = JSON.parse(evenement.data);
    if (!description || d.marche !== description.marche) releves = [];
    description = d;
    capacite = d.capacite || capacite;
    construitVoies();
    prevoitDessin(true);
  }

  function recoitReleve(evenement) {
    const r = JSON.parse(evenement.data);
    // Une reconnexion peut redonner un relevé déjà reçu.
    if (releves.length > 0 && r.n <= releves[releves.length - 1].n) return;
    releves.push(r);
    if (releves.length > capacite + 500) releves.splice(0, releves.length - capacite);
    prevoitDessin(false);
  }

  // Le flux ne tourne que pendant que la vue en direct est montrée (marches.js change de vue).
  let flux = null;
  function demarreFlux() {
    if (flux) return;
    flux = new EventSource(avecJeton("api/flux?depuis=0"));
    flux.addEventListener("voies", recoitVoies);
    flux.addEventListener("message", recoitReleve);
    flux.addEventListener("open", () => {
      connecte = true;
      montreEtat("En direct", "direct");
    });
    flux.addEventListener("error", () => {
      connecte = false;
      montreEtat(
        flux.readyState === EventSource.CLOSED ? "Flux refusé par Lumo (serveur arrêté ou trop de clients)"
                                               : "Connexion perdue, nouvel essai…", "perdu");
    });
  }
  function arreteFlux() {
    if (!flux) return;
    flux.close();
    flux = null;
    connecte = false;
  }
  window.lumoDirect = { demarre: demarreFlux, arrete: arreteFlux };
  if (!location.hash.startsWith("#enregistrements")) demarreFlux();

  // ---- Commandes.

  elements.pause.addEventListener("click", () => {
    enPause = !enPause;
    if (enPause && releves.length > 0) finGelee = releves[releves.length - 1].secondes;
    elements.pause.textContent = enPause ? "Reprendre" : "Pause";
    elements.pause.setAttribute("aria-pressed", String(enPause));
    prevoitDessin(true);
  });
  elements.duree.addEventListener("change", () => prevoitDessin(true));
  window.addEventListener("resize", () => prevoitDessin(true));
})();
