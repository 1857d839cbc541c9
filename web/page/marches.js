// Vue des enregistrements de Lumo : la liste des marches gardées sur disque, et une marche
// tracée d'après son aperçu (une colonne de minimum et maximum par pixel de la plage visible),
// avec zoom par glissé ou à la molette, choix des voies et tableau CSV. Le routeur (vues.js) la
// montre avec l'adresse « #enregistrements » (la liste), « #enregistrements/ID » (une marche) ou
// « #enregistrements/ID/T0-T1 » (une plage, en µs depuis 1970 ; l'adresse suit le zoom). Pendant
// qu'un aperçu se lit, le précédent reste tracé, recadré sur la nouvelle plage.
"use strict";

window.lumoMarches = (() => {
  const { avecJeton, lit, poste } = window.lumoRequetes;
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
  let bornes = null;    // [t0, t1] de toute la marche, en µs
  let glisse = null;    // départ d'un glissé, en pixels
  const tracees = new Set();
  let demande = 0;      // numéro de la dernière requête d'aperçu : les réponses plus anciennes sont jetées
  let prochaine = 0;    // requête d'aperçu différée pendant que la molette tourne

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

  async function montre(id, plage) {
    elements.etat.textContent = "Lecture des enregistrements…";
    let liste;
    try {
      liste = (await lit("api/marches")).marches;
    } catch (erreur) {
      elements.etat.textContent = "Enregistrements indisponibles : " + erreur.message;
      return;
    }
    // Les marches d'une salle portent leur poste : colonne montrée, et filtrée sur le poste suivi.
    const avecPoste = liste.some((m) => m.poste !== undefined);
    document.getElementById("colonne-poste").hidden = !avecPoste;
    if (poste) liste = liste.filter((m) => m.poste === poste);
    const corps = elements.table.tBodies[0];
    corps.replaceChildren();
    for (const m of liste) {
      const ligne = corps.insertRow();
      ligne.dataset.id = m.id;
      ligne.setAttribute("aria-selected", String(m.id === id));
      const cellules = [dateHeure(m.debut), m.etat === "en cours" ? "—" : dateHeure(m.fin),
                        nomFichier(m.pilote) + (m.detail ? " — " + m.detail : ""),
                        m.tics.toLocaleString("fr-FR"), m.etat];
      if (avecPoste) cellules.unshift(m.poste === undefined ? "—" : m.poste);
      cellules.forEach((texte, k) => {
        const cellule = ligne.insertCell();
        cellule.textContent = texte;
        if (k === cellules.length - 2) cellule.className = "nombre";
      });
      ligne.title = m.pilote;
      ligne.addEventListener("click", () => { location.hash = "#enregistrements/" + m.id; });
    }
    elements.table.dataset.n = String(liste.length);
    elements.etat.textContent = liste.length === 0 ? "Aucune marche enregistrée pour l’instant."
      : liste.length.toLocaleString("fr-FR") + (liste.length > 1 ? " marches enregistrées" : " marche enregistrée");
    if (id !== null) ouvre(id, plage);
    else {
      elements.marche.hidden = true;
      elements.detail.textContent = "";
    }
  }

  // ---- Une marche.

  async function ouvre(id, plage) {
    try {
      ouverte = await lit("api/marches/" + id);
    } catch (erreur) {
      elements.etat.textContent = "Marche " + id + " illisible : " + erreur.message;
      return;
    }
    const [de, a] = (plage || "").split("-").map(Number);
    zoom = Number.isSafeInteger(de) && Number.isSafeInteger(a) && de < a ? [de, a] : null;
    apercu = null;
    // Bornes connues avant le premier aperçu entier : à la milliseconde, celles du document.
    const fin = ouverte.fin ? Date.parse(ouverte.fin) : Date.now();
    bornes = [Date.parse(ouverte.debut) * 1000, fin * 1000];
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
    history.replaceState(null, "", "#enregistrements/" + ouverte.id +
                         (zoom ? "/" + Math.floor(zoom[0]) + "-" + Math.ceil(zoom[1]) : ""));
    let document;
    try {
      document = await lit(chemin);
    } catch (erreur) {
      elements.plage.textContent = "Aperçu illisible : " + erreur.message;
      return;
    }
    if (numero !== demande) return;
    apercu = document;
    if (!zoom && apercu.tics > 0) bornes = [apercu.t0, apercu.t1];
    elements.plage.textContent = apercu.tics.toLocaleString("fr-FR") + " tics, du " + dateHeure(apercu.debut) +
                                 " au " + dateHeure(apercu.fin);
    dessine();
  }

  // ---- Tracé.

  // Plage visible, en µs : celle du zoom, sinon toute la marche.
  function visible() {
    if (zoom) return zoom;
    return bornes || [apercu.t0, apercu.t1];
  }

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
    // Colonne k de l'aperçu : [t0 + k·d/n, t0 + (k+1)·d/n[, placée dans la plage visible (la même,
    // sauf pendant qu'un nouvel aperçu se lit).
    const [v0, v1] = visible();
    const dv = Math.max(v1 - v0, 1), da = apercu.t1 - apercu.t0 + 1;
    const x = (k) => marge.gauche + ((apercu.t0 + (k / n) * da - v0) / dv) * l;
    const vue = (k) => x(k + 1) >= marge.gauche && x(k) <= marge.gauche + l;

    const e = etendue();
    for (const v of analogiques)
      for (let k = 0; k < n; ++k) if (vue(k)) e.voit(v.min[k], v.max[k]);
    const y = axeY(c, largeur, h, e);
    // Heures sous l'axe : des instants ronds de l'heure locale, espacés d'au moins ~130 pixels.
    const t0 = v0 / 1000, duree = Math.max(dv / 1000, 1);  // ms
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
          if (v.min[k] === null || !vue(k)) continue;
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
        if (v.max[k] === null || !vue(k)) continue;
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
    elements.canevas.dataset.largeur = String(n);
    elements.canevas.dataset.de = String(apercu.t0);
    elements.canevas.dataset.a = String(apercu.t1);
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
    const [v0, v1] = visible();
    const t = (px) => v0 + ((px - marge.gauche) / l) * (v1 - v0);
    cadre(t(a), t(b));
    chargeApercu();
  });
  elements.toutVoir.addEventListener("click", () => {
    zoom = null;
    dessine();
    chargeApercu();
  });
  // Molette : la plage se resserre (ou s'élargit) autour de l'instant sous le pointeur ; le
  // tracé suit aussitôt, l'aperçu est demandé quand la molette s'arrête.
  elements.canevas.addEventListener("wheel", (e) => {
    if (!apercu) return;
    e.preventDefault();
    const l = elements.canevas.clientWidth - marge.gauche - marge.droite;
    if (l <= 0) return;
    const [v0, v1] = visible();
    const t = v0 + ((position(e) - marge.gauche) / l) * (v1 - v0);
    const f = e.deltaY > 0 ? 1.25 : 0.8;
    cadre(t - (t - v0) * f, t + (v1 - t) * f);
    clearTimeout(prochaine);
    prochaine = setTimeout(chargeApercu, 150);
  }, { passive: false });

  // Nouvelle plage visible, gardée dans la marche, d'au moins 10 tics ; toute la marche ou plus
  // revient au tout. Le tracé en cours y est recadré aussitôt.
  function cadre(a, b) {
    const [t0, t1] = bornes || [apercu.t0, apercu.t1];
    const largeur = Math.max(b - a, 2e6);
    if (largeur >= t1 - t0) zoom = null;
    else {
      a = Math.min(Math.max(a, t0), t1 - largeur);
      zoom = [a, a + largeur];
    }
    dessine();
  }

  let retaille = 0;
  window.addEventListener("resize", () => {
    clearTimeout(retaille);
    retaille = setTimeout(() => { if (!elements.marche.hidden) chargeApercu(); }, 200);
  });

  return { montre };
})();
