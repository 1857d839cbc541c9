// Enregistrements de Lumo : la liste des marches gardées sur disque, et une marche tracée en
// entier d'après son aperçu (une colonne de minimum et maximum par pixel), avec zoom par
// glissé, choix des voies et tableau CSV. Adresses : « #enregistrements » (la liste) et
// « #enregistrements/ID » (une marche) ; toute autre adresse montre la vue en direct.
"use strict";

(() => {
  const jeton = new URLSearchParams(location.search).get("jeton") || "";
  const { couleurs, marge, hauteurBande, prepare, graduations, texteNombre } = window.lumoTrace;
  // Pas des heures sous l'axe, en ms : de 0,1 s à 12 h (au-delà, des jours entiers).
  const pasHeures = [100, 200, 500, 1e3, 2e3, 5e3, 1e4, 15e3, 3e4, 6e4, 12e4, 3e5, 6e5, 9e5, 18e5, 36e5, 72e5,
                     108e5, 216e5, 432e5, 864e5];

  const $ = (id) => document.getElementById(id);
  const elements = {
    direct: $("vue-direct"),
    enregistrements: $("vue-enregistrements"),
    ongletDirect: $("onglet-direct"),
    ongletEnregistrements: $("onglet-enregistrements"),
    etat: $("etat-marches"),
    detail: $("detail-marche"),
    table: $("marches"),
    marche: $("marche"),
    choix: $("choix-marche"),
    canevas: $("courbe-marche"),
    toutVoir: $("tout-voir"),
    telecharger: $("telecharger-marche"),
    plage: $("plage"),
  };

  let ouverte = null;   // document de la marche ouverte
  let apercu = null;    // son aperçu en cours
  let zoom = null;      // [t0, t1] en µs, ou null : toute la marche
  let glisse = null;    // départ d'un glissé, en pixels
  const tracees = new Set();
  let demande = 0;      // numéro de la dernière requête d'aperçu : les réponses plus anciennes sont jetées

  function avecJeton(chemin) {
    return chemin + (chemin.includes("?") ? "&" : "?") + "jeton=" + encodeURIComponent(jeton);
  }

  async function lit(chemin) {
    const reponse = await fetch(avecJeton(chemin));
    if (!reponse.ok) throw new Error((await reponse.text()).trim() || String(reponse.status));
    return reponse.json();
  }

  function dateHeure(iso) {
    if (!iso) return "—";
    return new Date(Date.parse(iso)).toLocaleString("fr-FR", {
      day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit", second: "2-digit",
    });
  }

  function nomFichier(chemin) {
    return chemin.split(/[\\/]/).pop();
  }

  function cle(voie) {
    return voie.genre + voie.indice;
  }

  function couleur(voie) {
    return couleurs[(voie.indice + (voie.genre === "SA" ? 4 : 0)) % couleurs.length];
  }

  // ---- Vues.

  function montreVue() {
    const hash = location.hash;
    const enregistrements = hash.startsWith("#enregistrements");
    elements.direct.hidden = enregistrements;
    elements.enregistrements.hidden = !enregistrements;
    elements.ongletDirect.toggleAttribute("aria-current", !enregistrements);
    elements.ongletEnregistrements.toggleAttribute("aria-current", enregistrements);
    if (enregistrements) elements.ongletEnregistrements.setAttribute("aria-current", "page");
    else elements.ongletDirect.setAttribute("aria-current", "page");
    if (window.lumoDirect) {
      if (enregistrements) window.lumoDirect.arrete(); else window.lumoDirect.demarre();
    }
    if (!enregistrements) return;
    const id = Number(hash.split("/")[1]);
    chargeListe(Number.isInteger(id) && id > 0 ? id : null);
  }

  // ---- Liste des marches.

  async function chargeListe(id) {
    elements.etat.textContent = "Lecture des enregistrements…";
    let liste;
    try {
      liste = (await lit("api/marches")).marches;
    } catch (erreur) {
      elements.etat.textContent = "Enregistrements indisponibles : " + erreur.message;
      return;
    }
    const corps = elements.table.tBodies[0];
    corps.replaceChildren();
    for (const m of liste) {
      const ligne = corps.insertRow();
      ligne.dataset.id = m.id;
      ligne.setAttribute("aria-selected", String(m.id === id));
      const cellules = [dateHeure(m.debut), m.etat === "en cours" ? "—" : dateHeure(m.fin),
                        nomFichier(m.pilote) + (m.detail ? " — " + m.detail : ""),
                        m.tics.toLocaleString("fr-FR"), m.etat];
      cellules.forEach((texte, k) => {
        const cellule = ligne.insertCell();
        cellule.textContent = texte;
        if (k === 3) cellule.className = "nombre";
      });
      ligne.title = m.pilote;
      ligne.addEventListener("click", () => { location.hash = "#enregistrements/" + m.id; });
    }
    elements.table.dataset.n = String(liste.length);
    elements.etat.textContent = liste.length === 0 ? "Aucune marche enregistrée pour l’instant."
      : liste.length.toLocaleString("fr-FR") + (liste.length > 1 ? " marches enregistrées" : " marche enregistrée");
    if (id !== null) ouvre(id);
    else {
      elements.marche.hidden = true;
      elements.detail.textContent = "";
    }
  }

  // ---- Une marche.

  async function ouvre(id) {
    try {
      ouverte = await lit("api/marches/" + id);
    } catch (erreur) {
      elements.etat.textContent = "Marche " + id + " illisible : " + erreur.message;
      return;
    }
    zoom = null;
    elements.detail.textContent = "— " + nomFichier(ouverte.pilote) + ", " + dateHeure(ouverte.debut);
    elements.telecharger.href = avecJeton("api/marches/" + id + "/historique.csv");
    elements.choix.replaceChildren();
    tracees.clear();
    for (const voie of ouverte.voies) {
      if (voie.genre === "EA") tracees.add(cle(voie));
      const choix = document.createElement("label");
      choix.style.setProperty("--couleur", couleur(voie));
      const boite = document.createElement("input");
      boite.type = "checkbox";
      boite.id = "choix-marche-" + cle(voie);
      boite.checked = tracees.has(cle(voie));
      boite.addEventListener("change", () => {
        if (boite.checked) tracees.add(cle(voie)); else tracees.delete(cle(voie));
        dessine();
      });
      const pastille = document.createElement("span");
      pastille.className = "pastille";
      choix.append(boite, pastille, document.createTextNode(cle(voie) + (voie.nom ? " " + voie.nom : "")));
      elements.choix.append(choix);
    }
    elements.marche.hidden = false;
    chargeApercu();
  }

  async function chargeApercu() {
    if (!ouverte) return;
    const numero = ++demande;
    const largeur = Math.max(50, Math.round(elements.canevas.clientWidth - marge.gauche - marge.droite));
    let chemin = "api/marches/" + ouverte.id + "/apercu?largeur=" + largeur;
    if (zoom) chemin += "&de=" + Math.floor(zoom[0]) + "&a=" + Math.ceil(zoom[1]);
    let document;
    try {
      document = await lit(chemin);
    } catch (erreur) {
      elements.plage.textContent = "Aperçu illisible : " + erreur.message;
      return;
    }
    if (numero !== demande) return;
    apercu = document;
    elements.plage.textContent = apercu.tics.toLocaleString("fr-FR") + " tics, du " + dateHeure(apercu.debut) +
                                 " au " + dateHeure(apercu.fin);
    dessine();
  }

  // ---- Tracé.

  function dessine() {
    const { c, largeur, hauteur } = prepare(elements.canevas);
    if (!apercu) return;
    const voies = apercu.voies.filter((v) => tracees.has(cle(v)));
    const analogiques = voies.filter((v) => v.genre === "EA" || v.genre === "SA");
    const binaires = voies.filter((v) => v.genre === "EB" || v.genre === "SB");
    const l = largeur - marge.gauche - marge.droite;
    const hBandes = binaires.length * hauteurBande;
    const h = Math.max(20, hauteur - marge.haut - marge.bas - hBandes);
    const n = apercu.largeur;
    const x = (k) => marge.gauche + (k / n) * l;

    let min = Infinity, max = -Infinity;
    for (const v of analogiques)
      for (let k = 0; k < n; ++k) {
        if (v.min[k] !== null && v.min[k] < min) min = v.min[k];
        if (v.max[k] !== null && v.max[k] > max) max = v.max[k];
      }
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
    // Heures sous l'axe : des instants ronds de l'heure locale, espacés d'au moins ~130 pixels.
    const t0 = apercu.t0 / 1000, etendue = Math.max(apercu.t1 / 1000 - t0, 1);  // ms
    const voulu = etendue / Math.max(1, Math.floor(l / 130));
    const pas = pasHeures.find((p) => p >= voulu) || Math.ceil(voulu / 864e5) * 864e5;
    const avecDate = etendue > 20 * 3600e3;
    const decale = new Date(t0).getTimezoneOffset() * 60e3;
    c.textAlign = "center";
    c.textBaseline = "top";
    for (let t = Math.ceil((t0 - decale) / pas) * pas + decale; t <= t0 + etendue; t += pas) {
      const px = Math.round(marge.gauche + ((t - t0) / etendue) * l) + 0.5;
      if (px > largeur - 28) break;
      const date = new Date(t);
      const texte = avecDate ? date.toLocaleString("fr-FR", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" })
                  : pas < 1000 ? date.toLocaleTimeString("fr-FR") + "," + Math.floor(date.getMilliseconds() / 100)
                  : date.toLocaleTimeString("fr-FR");
      c.fillText(texte, px, marge.haut + h + hBandes + 6);
    }

    // Chaque voie analogique : la bande de ses extrêmes par colonne, et un trait en son milieu,
    // continu d'une colonne tracée à la suivante (une marche courte n'en remplit pas toutes).
    let colonnes = 0, traits = 0;
    c.save();
    c.beginPath();
    c.rect(marge.gauche, marge.haut, l, h);
    c.clip();
    for (const v of analogiques) {
      c.fillStyle = couleur(v) + "55";
      c.strokeStyle = couleur(v);
      c.lineWidth = 1.4;
      c.beginPath();
      let leve = true;
      for (let k = 0; k < n; ++k) {
        if (v.min[k] === null) continue;
        const haut = y(v.max[k]), bas = y(v.min[k]);
        c.fillRect(x(k), haut, Math.max(1, x(k + 1) - x(k)), Math.max(1, bas - haut));
        const milieu = (haut + bas) / 2;
        if (leve) c.moveTo(x(k + 0.5), milieu), ++traits; else c.lineTo(x(k + 0.5), milieu);
        leve = false;
        ++colonnes;
      }
      c.stroke();
    }
    c.restore();

    // Voies binaires : une bande par voie, pleine où la colonne a vu l'état 1.
    c.font = "11px system-ui, sans-serif";
    c.textBaseline = "middle";
    c.textAlign = "right";
    binaires.forEach((v, rang) => {
      const haut = marge.haut + h + rang * hauteurBande + 2;
      c.fillStyle = "#f0f2f6";
      c.fillRect(marge.gauche, haut, l, hauteurBande - 4);
      c.fillStyle = "#5d6677";
      c.fillText(cle(v), marge.gauche - 6, haut + (hauteurBande - 4) / 2);
      c.fillStyle = v.genre === "EB" ? "#2fb344" : "#e0a125";
      for (let k = 0; k < n; ++k) {
        if (v.max[k] === null) continue;
        ++colonnes;
        if (v.max[k] >= 1) c.fillRect(x(k), haut, Math.max(1, x(k + 1) - x(k)), hauteurBande - 4);
      }
    });

    if (glisse) {
      c.fillStyle = "rgba(31,111,235,.15)";
      c.fillRect(Math.min(glisse.depart, glisse.courant), marge.haut, Math.abs(glisse.courant - glisse.depart), h + hBandes);
    }
    elements.canevas.dataset.colonnes = String(colonnes);
    elements.canevas.dataset.traits = String(traits);
    elements.canevas.dataset.marche = String(ouverte.id);
  }

  // ---- Zoom : glisser sur la courbe choisit la plage ; « Toute la marche » revient au tout.

  function position(evenement) {
    const r = elements.canevas.getBoundingClientRect();
    return Math.min(Math.max(evenement.clientX - r.left, marge.gauche), r.width - marge.droite);
  }

  elements.canevas.addEventListener("pointerdown", (e) => {
    if (!apercu) return;
    glisse = { depart: position(e), courant: position(e) };
    elements.canevas.setPointerCapture(e.pointerId);
  });
  elements.canevas.addEventListener("pointermove", (e) => {
    if (!glisse) return;
    glisse.courant = position(e);
    dessine();
  });
  elements.canevas.addEventListener("pointerup", () => {
    if (!glisse) return;
    const [a, b] = [glisse.depart, glisse.courant].sort((u, v) => u - v);
    glisse = null;
    const l = elements.canevas.clientWidth - marge.gauche - marge.droite;
    if (b - a < 4 || l <= 0) { dessine(); return; }
    const t = (px) => apercu.t0 + ((px - marge.gauche) / l) * (apercu.t1 - apercu.t0);
    zoom = [t(a), t(b)];
    chargeApercu();
  });
  elements.toutVoir.addEventListener("click", () => {
    zoom = null;
    chargeApercu();
  });

  let retaille = 0;
  window.addEventListener("resize", () => {
    clearTimeout(retaille);
    retaille = setTimeout(() => { if (!elements.marche.hidden) chargeApercu(); }, 200);
  });
  window.addEventListener("hashchange", montreVue);
  montreVue();
})();
