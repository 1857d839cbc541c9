// Page « Salle » : une tuile par poste, par nom. Le flux de la salle (api/salle/flux) donne
// tous les postes à l'ouverture puis chaque poste changé ; chaque tuile amorce sa petite courbe
// une fois par marche (api/postes/NOM/releves) et la nourrit du flux. Un clic ouvre la vue en
// direct du poste (« ?poste=NOM »).
"use strict";

(() => {
  const { avecJeton, lit, flux: ouvreFlux } = window.lumoRequetes;
  const { cle, nomVoie, estBinaire, couleur, prepare, etendue } = window.lumoTrace;
  const duree = 120;         // secondes de la petite courbe
  const perimeApres = 2000;  // ms sans relevé : la tuile est marquée périmée

  const $ = (id) => document.getElementById(id);
  const elements = {
    etat: $("etat-salle"),
    tuiles: $("tuiles"),
    sansPoste: $("sans-poste"),
    refus: $("refus-salle"),
    de: $("tableau-de"),
    a: $("tableau-a"),
    tableau: $("tableau-salle"),
    enregistrements: $("enregistrements-salle"),
  };
  const postes = new Map();  // nom → { doc, tuile, points, recuA, marche }

  function virgule(texte) {
    return String(texte).replace(".", ",");
  }

  function heure(iso) {
    return new Date(Date.parse(iso)).toLocaleTimeString("fr-FR");
  }

  function adressePoste(nom) {
    return avecJeton("?poste=" + encodeURIComponent(nom));
  }

  // ---- Tuiles.

  function creeTuile(nom) {
    const tuile = document.createElement("article");
    tuile.className = "tuile";
    tuile.tabIndex = 0;
    tuile.dataset.nom = nom;
    tuile.dataset.n = "";
    const titre = document.createElement("h2");
    titre.textContent = nom;
    const parts = {};
    for (const classe of ["etat-poste", "detail", "age", "refus"]) {
      parts[classe] = document.createElement("p");
      parts[classe].className = classe;
    }
    parts.voies = document.createElement("ul");
    parts.courbe = document.createElement("canvas");
    parts.courbe.dataset.points = "0";
    tuile.append(titre, parts["etat-poste"], parts.detail, parts.voies, parts.courbe, parts.age, parts.refus);
    const ouvre = () => { location.href = adressePoste(nom); };
    tuile.addEventListener("click", ouvre);
    tuile.addEventListener("keydown", (e) => { if (e.key === "Enter") ouvre(); });
    // Rangée par nom.
    const suivante = [...elements.tuiles.children].find((t) => t.dataset.nom > nom);
    elements.tuiles.insertBefore(tuile, suivante || null);
    elements.tuiles.dataset.n = String(elements.tuiles.children.length);
    elements.sansPoste.hidden = true;
    return { tuile, parts };
  }

  function texteValeur(voie) {
    if (voie.valeur === null) return "—";
    if (voie.genre === "EA") return virgule(voie.texte);
    return virgule(voie.valeur);
  }

  function montrePoste(doc) {
    let p = postes.get(doc.nom);
    if (!p) {
      p = { ...creeTuile(doc.nom), points: [], marche: null, amorce: 0, recuA: null };
      postes.set(doc.nom, p);
    }
    p.doc = doc;
    const { tuile, parts } = p;
    tuile.classList.toggle("hors-ligne", doc.etat === "hors ligne");
    parts["etat-poste"].className = "etat-poste" + (doc.etat === "en ligne" ? " en-ligne" : doc.etat ? " hors-ligne" : "");
    parts["etat-poste"].textContent = doc.etat ? doc.etat + " depuis " + heure(doc.depuis) : "état inconnu";
    parts.detail.textContent = doc.detail === null ? "sans description" : doc.detail || doc.pilote;
    parts.detail.title = doc.pilote || "";
    // Valeurs : une ligne par voie, refaites quand les voies changent.
    const cles = doc.voies.map((v) => cle(v) + "|" + v.nom).join(";");
    if (parts.voies.dataset.cles !== cles) {
      parts.voies.dataset.cles = cles;
      parts.voies.replaceChildren();
      for (const voie of doc.voies) {
        const ligne = document.createElement("li");
        ligne.dataset.voie = cle(voie);
        ligne.className = estBinaire(voie) ? "binaire" : "";
        const nom = document.createElement("span");
        nom.className = "nom";
        if (voie.genre === "EA") {
          const pastille = document.createElement("span");
          pastille.className = "pastille-voie";
          pastille.style.setProperty("--couleur", couleur(voie));
          nom.append(pastille);
        }
        nom.append(document.createTextNode(nomVoie(voie)));
        const nombre = document.createElement("span");
        nombre.className = "nombre";
        ligne.append(nom, nombre);
        parts.voies.append(ligne);
      }
    }
    doc.voies.forEach((voie, k) => {
      const ligne = parts.voies.children[k];
      ligne.lastChild.textContent = texteValeur(voie);
      ligne.classList.toggle("actif", estBinaire(voie) && voie.valeur === 1);
    });
    const refus = [];
    if (doc.refuses > 0) refus.push(doc.refuses.toLocaleString("fr-FR") + (doc.refuses > 1 ? " messages refusés" : " message refusé") +
                                    (doc.dernierRefus ? " (" + doc.dernierRefus + ")" : ""));
    if (doc.perdus > 0) refus.push(doc.perdus.toLocaleString("fr-FR") + (doc.perdus > 1 ? " messages perdus" : " message perdu"));
    parts.refus.textContent = refus.join(" · ");
    parts.refus.hidden = refus.length === 0;
    // Relevé : âge, courbe.
    if (doc.n !== null) {
      p.recuA = performance.now() - doc.age;
      tuile.dataset.n = String(doc.n);
      if (p.marche !== doc.marche) {
        p.marche = doc.marche;
        p.points = [];
        amorce(p);
      }
      ajoutePoint(p, { n: doc.n, secondes: doc.secondes, ea: eaDe(doc) });
    }
    montreAge(p, performance.now());
    prevoitDessin(p);
  }

  // Entrées analogiques d'un document de poste, par indice.
  function eaDe(doc) {
    const ea = [];
    for (const voie of doc.voies) if (voie.genre === "EA") ea[voie.indice] = voie.valeur;
    return ea;
  }

  function ajoutePoint(p, point) {
    const dernier = p.points[p.points.length - 1];
    if (dernier && point.n <= dernier.n) return;
    p.points.push(point);
    const debut = point.secondes - duree;
    let k = 0;
    while (k < p.points.length && p.points[k].secondes < debut) ++k;
    if (k > 0) p.points.splice(0, k);
  }

  // Les relevés gardés du poste, une fois par marche ; ceux du flux arrivés entre-temps suivent.
  async function amorce(p) {
    const numero = ++p.amorce;
    let document;
    try {
      document = await lit("api/postes/" + encodeURIComponent(p.doc.nom) + "/releves?n=1000");
    } catch (erreur) {
      return;  // la courbe se remplit du flux
    }
    if (numero !== p.amorce || document.marche !== p.marche) return;
    const recus = p.points;
    p.points = [];
    for (const r of document.releves) ajoutePoint(p, { n: r.n, secondes: r.secondes, ea: r.ea });
    for (const point of recus) ajoutePoint(p, point);
    prevoitDessin(p);
  }

  function montreAge(p, maintenant) {
    const { tuile, parts } = p;
    if (p.recuA === null) {
      parts.age.textContent = "aucun relevé";
      tuile.classList.remove("perime");
      return;
    }
    const age = Math.max(0, maintenant - p.recuA);
    const perime = age > perimeApres;
    tuile.classList.toggle("perime", perime);
    parts.age.textContent = perime ? "sans relevé depuis " + Math.floor(age / 1000) + " s"
                                   : "dernier relevé il y a " + virgule((age / 1000).toFixed(1)) + " s";
  }

  // ---- Petite courbe : les entrées analogiques des dernières minutes.

  const aDessiner = new Set();
  function prevoitDessin(p) {
    if (aDessiner.size === 0) requestAnimationFrame(() => {
      for (const q of aDessiner) dessine(q);
      aDessiner.clear();
    });
    aDessiner.add(p);
  }

  function dessine(p) {
    const canevas = p.parts.courbe;
    const { c, largeur, hauteur } = prepare(canevas);
    const points = p.points;
    if (points.length === 0) {
      canevas.dataset.points = "0";
      return;
    }
    const fin = points[points.length - 1].secondes, debut = fin - duree;
    const indices = p.doc.voies.filter((v) => v.genre === "EA").map((v) => v.indice);
    const e = etendue();
    for (const r of points) for (const i of indices) e.voit(r.ea[i]);
    let { min, max } = e;
    if (!Number.isFinite(min)) { min = -1; max = 1; }
    if (max - min < 1e-9) { min -= 1; max += 1; }
    const x = (t) => ((t - debut) / duree) * largeur;
    const y = (v) => 3 + (1 - (v - min) / (max - min)) * (hauteur - 6);
    let dessines = 0;
    c.lineWidth = 1.3;
    for (const i of indices) {
      c.strokeStyle = couleur({ genre: "EA", indice: i });
      c.beginPath();
      let leve = true;
      for (const r of points) {
        const v = r.ea[i];
        if (v === null || v === undefined || !Number.isFinite(v)) { leve = true; continue; }
        if (leve) c.moveTo(x(r.secondes), y(v)); else c.lineTo(x(r.secondes), y(v));
        leve = false;
        ++dessines;
      }
      c.stroke();
    }
    canevas.dataset.points = String(dessines);
  }

  // ---- Flux de la salle.

  function montreRefusSalle(doc) {
    const textes = [];
    if (doc.postesRefuses > 0) textes.push(doc.postesRefuses.toLocaleString("fr-FR") + " messages de postes en trop refusés");
    if (doc.sujetsRefuses > 0) textes.push(doc.sujetsRefuses.toLocaleString("fr-FR") + " sujets refusés");
    elements.refus.textContent = textes.join(" · ");
  }

  const flux = ouvreFlux("api/salle/flux");
  flux.addEventListener("postes", (e) => {
    const doc = JSON.parse(e.data);
    for (const poste of doc.postes) montrePoste(poste);
    montreRefusSalle(doc);
  });
  flux.addEventListener("poste", (e) => montrePoste(JSON.parse(e.data)));
  flux.addEventListener("salle", (e) => montreRefusSalle(JSON.parse(e.data)));
  flux.addEventListener("open", () => {
    elements.etat.textContent = "En direct";
    elements.etat.className = "etat direct";
  });
  flux.addEventListener("error", () => {
    elements.etat.textContent = flux.readyState === EventSource.CLOSED
      ? "Flux refusé par le serveur (arrêté ou trop de clients)" : "Connexion perdue, nouvel essai…";
    elements.etat.className = "etat perdu";
  });

  // L'âge des relevés avance sans message : relu deux fois par seconde.
  setInterval(() => {
    const maintenant = performance.now();
    for (const p of postes.values()) montreAge(p, maintenant);
  }, 500);

  // ---- Tableau de la salle : une plage d'heures, les 10 dernières minutes tant qu'on n'y touche pas.

  const deux = (n) => String(n).padStart(2, "0");
  // « 2025-05-20T14:03:01 » pour un champ datetime-local.
  function champ(date) {
    return date.getFullYear() + "-" + deux(date.getMonth() + 1) + "-" + deux(date.getDate()) + "T" +
           deux(date.getHours()) + ":" + deux(date.getMinutes()) + ":" + deux(date.getSeconds());
  }
  let plageChoisie = false;
  function lienTableau() {
    if (!plageChoisie) {
      const maintenant = new Date();
      elements.de.value = champ(new Date(maintenant.getTime() - 10 * 60e3));
      elements.a.value = champ(maintenant);
    }
    const de = new Date(elements.de.value), a = new Date(elements.a.value);
    if (Number.isNaN(de.getTime()) || Number.isNaN(a.getTime())) return;
    // Bornes en µs depuis 1970, comme le zoom des marches.
    elements.tableau.href = avecJeton("api/salle.csv?de=" + de.getTime() * 1000 + "&a=" + a.getTime() * 1000);
  }
  for (const entree of [elements.de, elements.a])
    entree.addEventListener("change", () => { plageChoisie = true; lienTableau(); });
  elements.tableau.addEventListener("click", lienTableau);  // avant que le lien ne parte
  lienTableau();
  elements.enregistrements.href = avecJeton("?poste=") + "#enregistrements";
})();
