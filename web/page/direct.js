// Vue en direct de Lumo : le flux du serveur (un événement par tic), valeurs du dernier relevé
// et courbes sur un canevas. Le routeur (vues.js) la démarre et l'arrête avec sa vue. Dans une
// salle, elle suit le poste de l'adresse (requetes.js), sans tableau de l'historique.
"use strict";

window.lumoDirect = (() => {
  const { flux: ouvreFlux, poste, racine } = window.lumoRequetes;
  const { marge, hauteurBande, cle, nomVoie, estBinaire, couleur, casesVoies, prepare, graduations, etendue, axeY,
          dansCadre, bandesBinaires } = window.lumoTrace;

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
  const tracees = new Set();  // clés des entrées analogiques tracées

  // Nombres à la française : virgule décimale, comme le tableau CSV.
  function virgule(texte) {
    return String(texte).replace(".", ",");
  }

  function montreEtat(texte, classe) {
    elements.etat.textContent = texte;
    elements.etat.className = "etat " + (classe || "");
  }

  // ---- Voies : cartes des valeurs et choix des courbes, refaits à chaque marche.

  function construitVoies() {
    elements.detail.textContent = description.detail ? "— " + description.detail : "";
    elements.valeurs.replaceChildren();
    const anciennes = new Set(tracees);
    tracees.clear();
    for (const voie of description.voies) {
      const carte = document.createElement("div");
      carte.className = "valeur" + (estBinaire(voie) ? " binaire" : "") + (voie.genre[0] === "S" ? " sortie" : "");
      if (voie.genre === "EA") carte.style.setProperty("--couleur", couleur(voie));
      const nom = document.createElement("div");
      nom.className = "nom";
      nom.textContent = nomVoie(voie);
      nom.title = nom.textContent + (voie.genre === "EA" ? " — transformation : " + voie.transformation : "");
      const nombre = document.createElement("div");
      nombre.className = "nombre";
      nombre.id = "valeur-" + cle(voie);
      nombre.textContent = "—";
      carte.append(nom, nombre);
      elements.valeurs.append(carte);
      if (voie.genre === "EA" && (anciennes.size === 0 || anciennes.has(cle(voie)))) tracees.add(cle(voie));
    }
    casesVoies(elements.choix, description.voies.filter((v) => v.genre === "EA"), "choix-", tracees,
               () => prevoitDessin(true));
    const binaires = description.voies.filter(estBinaire).length;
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
    // Indices des entrées tracées, croissants : l'ordre de superposition des courbes.
    const indices = description.voies.filter((v) => v.genre === "EA" && tracees.has(cle(v)))
                                     .map((v) => v.indice).sort((a, b) => a - b);

    const l = largeur - marge.gauche - marge.droite;
    const h = hauteur - marge.haut - marge.bas;
    const etendueT = Math.max(fin - debut, 1e-3);
    const x = (t) => marge.gauche + ((t - debut) / etendueT) * l;

    const e = etendue();
    for (const r of visibles)
      for (const i of indices) e.voit(r.ea[i]);
    const y = axeY(c, largeur, h, e);
    // Heures sous l'axe, chacune avec son trait vertical.
    const gx = graduations(debut, fin, Math.max(2, Math.floor(l / 110)));
    for (const t of gx.liste) {
      const px = Math.round(x(t)) + 0.5;
      c.beginPath(); c.moveTo(px, marge.haut); c.lineTo(px, marge.haut + h); c.stroke();
      c.fillText(heure(t, dernier), px, marge.haut + h + 6);
    }

    // Courbes : au plus quelques points par pixel, le reste sauté.
    const pas = Math.max(1, Math.floor(visibles.length / (l * 2)));
    let points = 0;
    dansCadre(c, l, h, () => {
      c.lineWidth = 1.6;
      c.lineJoin = "round";
      for (const i of indices) {
        c.strokeStyle = couleur({ genre: "EA", indice: i });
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
    });
    elements.courbes.dataset.points = String(points);

    // Bandes des voies binaires : une plage par suite de relevés à 1, jusqu'au relevé suivant.
    bandesBinaires(bandes.c, description.voies.filter(estBinaire), 0, l, (voie, plein) => {
      const champ = voie.genre === "EB" ? "eb" : "sb";
      for (let k = 0; k < visibles.length; ++k) {
        if (visibles[k][champ][voie.indice] !== 1) continue;
        const depart = k;
        while (k + 1 < visibles.length && visibles[k + 1][champ][voie.indice] === 1) ++k;
        const suivant = k + 1 < visibles.length ? visibles[k + 1].secondes : visibles[k].secondes;
        const x0 = Math.max(marge.gauche, x(visibles[depart].secondes));
        const x1 = Math.min(marge.gauche + l, x(suivant));
        if (x1 >= x0) plein(x0, x1);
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

  let flux = null;
  function demarre() {
    if (flux) return;
    flux = ouvreFlux(racine + "flux?depuis=0");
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
  function arrete() {
    if (!flux) return;
    flux.close();
    flux = null;
    connecte = false;
  }

  // ---- Commandes.

  elements.pause.addEventListener("click", () => {
    enPause = !enPause;
    if (enPause && releves.length > 0) finGelee = releves[releves.length - 1].secondes;
    elements.pause.textContent = enPause ? "Reprendre" : "Pause";
    elements.pause.setAttribute("aria-pressed", String(enPause));
    prevoitDessin(true);
  });
  elements.duree.addEventListener("change", () => prevoitDessin(true));
  if (poste !== null) document.getElementById("telecharger").hidden = true;
  window.addEventListener("resize", () => prevoitDessin(true));

  return { demarre, arrete };
})();
