// Vue des enregistrements de Lumo : la liste des marches gardées sur disque, et une marche
// tracée en entier d'après son aperçu (une colonne de minimum et maximum par pixel), avec zoom
// par glissé, choix des voies et tableau CSV. Le routeur (vues.js) la montre avec l'adresse
// « #enregistrements » (la liste) ou « #enregistrements/ID » (une marche).
"use strict";

window.lumoMarches = (() => {
  const { avecJeton, lit } = window.lumoRequetes;
  const { marge, hauteurBande, cle, estBinaire, couleur, casesVoies, prepare, etendue, axeY, dansCadre,
          bandesBinaires } = window.lumoTrace;
  // Pas des heures sous l'axe, en ms : de 0,1 s à 12 h (au-delà, des jours entiers).
  const pasHeures = [100, 200, 500, 1e3, 2e3, 5e3, 1e4, 15e3, 3e4, 6e4, 12e4, 3e5, 6e5, 9e5, 18e5, 36e5, 72e5,
                     108e5, 216e5, 432e5, 864e5];

  const $ = (id) => document.getElementById(id);
  const elements = {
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

  function dateHeure(iso) {
    if (!iso) return "—";
    return new Date(Date.parse(iso)).toLocaleString("fr-FR", {
      day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit", second: "2-digit",
    });
  }

  function nomFichier(chemin) {
    return chemin.split(/[\\/]/).pop();
  }

  // ---- Liste des marches, puis la marche `id` (ou aucune).

  async function montre(id) {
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
    tracees.clear();
    for (const voie of ouverte.voies)
      if (voie.genre === "EA") tracees.add(cle(voie));
    casesVoies(elements.choix, ouverte.voies, "choix-marche-", tracees, dessine);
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
    const analogiques = voies.filter((v) => !estBinaire(v));
    const binaires = voies.filter(estBinaire);
    const l = largeur - marge.gauche - marge.droite;
    const hBandes = binaires.length * hauteurBande;
    const h = Math.max(20, hauteur - marge.haut - marge.bas - hBandes);
    const n = apercu.largeur;
    const x = (k) => marge.gauche + (k / n) * l;

    const e = etendue();
    for (const v of analogiques)
      for (let k = 0; k < n; ++k) e.voit(v.min[k], v.max[k]);
    const y = axeY(c, largeur, h, e);
    // Heures sous l'axe : des instants ronds de l'heure locale, espacés d'au moins ~130 pixels.
    const t0 = apercu.t0 / 1000, duree = Math.max(apercu.t1 / 1000 - t0, 1);  // ms
    const voulu = duree / Math.max(1, Math.floor(l / 130));
    const pas = pasHeures.find((p) => p >= voulu) || Math.ceil(voulu / 864e5) * 864e5;
    const avecDate = duree > 20 * 3600e3;
    const decale = new Date(t0).getTimezoneOffset() * 60e3;
    for (let t = Math.ceil((t0 - decale) / pas) * pas + decale; t <= t0 + duree; t += pas) {
      const px = Math.round(marge.gauche + ((t - t0) / duree) * l) + 0.5;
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
    dansCadre(c, l, h, () => {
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
    });

    // Voies binaires : une bande par voie sous les courbes, pleine où la colonne a vu l'état 1.
    bandesBinaires(c, binaires, marge.haut + h, l, (v, plein) => {
      for (let k = 0; k < n; ++k) {
        if (v.max[k] === null) continue;
        ++colonnes;
        if (v.max[k] >= 1) plein(x(k), x(k + 1));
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

  return { montre };
})();
