// Outils de tracé communs aux courbes en direct et aux enregistrements : voies (clé, nom,
// couleur, cases des voies tracées), canevas à la taille affichée, échelle et grille
// verticales, graduations « rondes », cadre des courbes et bandes des voies binaires.
"use strict";

window.lumoTrace = (() => {
  const couleurs = ["#1f6feb", "#d1242f", "#1a7f37", "#bf8700", "#8250df", "#0a7f8c", "#cf4f9a", "#5a6270"];
  const marge = { gauche: 64, droite: 12, haut: 10, bas: 26 };
  const hauteurBande = 18;

  // ---- Voies.

  function cle(voie) {
    return voie.genre + voie.indice;
  }

  function nomVoie(voie) {
    return cle(voie) + (voie.nom ? " " + voie.nom : "");
  }

  function estBinaire(voie) {
    return voie.genre === "EB" || voie.genre === "SB";
  }

  // Les sorties analogiques prennent les couleurs après celles des premières entrées.
  function couleur(voie) {
    return couleurs[(voie.indice + (voie.genre === "SA" ? 4 : 0)) % couleurs.length];
  }

  // Une case par voie dans `conteneur`, cochée quand `tracees` a sa clé ; la cocher ou la
  // décocher met `tracees` à jour puis appelle `change`. Identifiants : `prefixe` + clé.
  function casesVoies(conteneur, voies, prefixe, tracees, change) {
    conteneur.replaceChildren();
    for (const voie of voies) {
      const choix = document.createElement("label");
      choix.style.setProperty("--couleur", couleur(voie));
      const boite = document.createElement("input");
      boite.type = "checkbox";
      boite.id = prefixe + cle(voie);
      boite.checked = tracees.has(cle(voie));
      boite.addEventListener("change", () => {
        if (boite.checked) tracees.add(cle(voie)); else tracees.delete(cle(voie));
        change();
      });
      const pastille = document.createElement("span");
      pastille.className = "pastille";
      choix.append(boite, pastille, document.createTextNode(nomVoie(voie)));
      conteneur.append(choix);
    }
  }

  // ---- Canevas, échelles et grille.

  // Canevas à la taille affichée, en pixels de l'écran.
  function prepare(canevas) {
    const ratio = window.devicePixelRatio || 1;
    const largeur = canevas.clientWidth, hauteur = canevas.clientHeight;
    if (canevas.width !== Math.round(largeur * ratio) || canevas.height !== Math.round(hauteur * ratio)) {
      canevas.width = Math.round(largeur * ratio);
      canevas.height = Math.round(hauteur * ratio);
    }
    const c = canevas.getContext("2d");
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.clearRect(0, 0, largeur, hauteur);
    return { c, largeur, hauteur };
  }

  // Graduations « rondes » (1, 2, 5 × 10^k) couvrant [min, max].
  function graduations(min, max, nombre) {
    const brut = (max - min) / Math.max(nombre, 1);
    const puissance = Math.pow(10, Math.floor(Math.log10(brut)));
    const pas = [1, 2, 5, 10].map((k) => k * puissance).find((p) => p >= brut) || brut;
    const liste = [];
    for (let v = Math.ceil(min / pas) * pas; v <= max + pas * 1e-9; v += pas) liste.push(Math.abs(v) < pas * 1e-9 ? 0 : v);
    return { liste, pas };
  }

  // Un nombre de graduation, aux décimales de leur pas.
  function texteNombre(v, pas) {
    const decimales = Math.max(0, Math.min(6, -Math.floor(Math.log10(pas))));
    return v.toLocaleString("fr-FR", { minimumFractionDigits: decimales, maximumFractionDigits: decimales });
  }

  // Étendue des valeurs tracées : `voit(bas, haut)` l'élargit (null et non-nombres ignorés).
  function etendue() {
    const e = {
      min: Infinity,
      max: -Infinity,
      voit(bas, haut = bas) {
        if (bas !== null && Number.isFinite(bas) && bas < e.min) e.min = bas;
        if (haut !== null && Number.isFinite(haut) && haut > e.max) e.max = haut;
      },
    };
    return e;
  }

  // Axe vertical d'un tracé de hauteur h : l'étendue élargie de 5 % de part et d'autre ([-1, 1]
  // sans valeur, ±1 autour d'une valeur seule), sa grille horizontale et ses nombres à gauche.
  // Rend la fonction valeur → pixel ; le style des traits et du texte reste posé pour l'axe du
  // temps.
  function axeY(c, largeur, h, e) {
    let { min, max } = e;
    if (!Number.isFinite(min)) { min = -1; max = 1; }
    if (max - min < 1e-9) { min -= 1; max += 1; }
    const bord = (max - min) * 0.05;
    min -= bord;
    max += bord;
    const y = (v) => marge.haut + (1 - (v - min) / (max - min)) * h;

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
    c.textAlign = "center";
    c.textBaseline = "top";
    return y;
  }

  // `dessin` limité au cadre des courbes (l × h sous la marge).
  function dansCadre(c, l, h, dessin) {
    c.save();
    c.beginPath();
    c.rect(marge.gauche, marge.haut, l, h);
    c.clip();
    dessin();
    c.restore();
  }

  // Une bande par voie binaire, la première en `haut` : fond, clé à gauche, puis
  // `remplit(voie, plein)`, où plein(x0, x1) couvre la plage où la voie vaut 1.
  function bandesBinaires(c, voies, haut, l, remplit) {
    c.font = "11px system-ui, sans-serif";
    c.textBaseline = "middle";
    c.textAlign = "right";
    voies.forEach((voie, rang) => {
      const dessus = haut + rang * hauteurBande + 2;
      c.fillStyle = "#f0f2f6";
      c.fillRect(marge.gauche, dessus, l, hauteurBande - 4);
      c.fillStyle = "#5d6677";
      c.fillText(cle(voie), marge.gauche - 6, dessus + (hauteurBande - 4) / 2);
      c.fillStyle = voie.genre === "EB" ? "#2fb344" : "#e0a125";
      remplit(voie, (x0, x1) => c.fillRect(x0, dessus, Math.max(1, x1 - x0), hauteurBande - 4));
    });
  }

  return {
    marge, hauteurBande, cle, nomVoie, estBinaire, couleur, casesVoies,
    prepare, graduations, etendue, axeY, dansCadre, bandesBinaires,
  };
})();
