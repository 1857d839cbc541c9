// Routeur de la page : l'ancre de l'adresse choisit la vue. « #enregistrements » montre la
// liste des marches, « #enregistrements/ID » une marche (« /T0-T1 » après lui : une plage) ; toute
// autre adresse montre la vue en
// direct, dont le flux ne tourne que pendant qu'elle est montrée. Dans une salle (« ?poste= »),
// un lien ramène à la page « Salle » ; sans nom de poste, seules les marches se montrent.
"use strict";

(() => {
  const { poste, avecJeton } = window.lumoRequetes;
  const sansDirect = poste === "";
  if (poste !== null) {
    const retour = document.getElementById("retour-salle");
    retour.href = avecJeton("./");
    retour.hidden = false;
    document.getElementById("onglet-direct").hidden = sansDirect;
    document.getElementById("onglet-enregistrements").href = "#enregistrements";
    if (poste) {
      document.getElementById("titre").textContent = poste;
      document.title = poste + " — Lumo";
    } else {
      document.title = "Salle — enregistrements";
    }
  }
  const direct = { vue: document.getElementById("vue-direct"), onglet: document.getElementById("onglet-direct") };
  const marches = {
    vue: document.getElementById("vue-enregistrements"),
    onglet: document.getElementById("onglet-enregistrements"),
  };

  function montreVue() {
    const hash = location.hash;
    const enregistrements = sansDirect || hash.startsWith("#enregistrements");
    const [montree, cachee] = enregistrements ? [marches, direct] : [direct, marches];
    cachee.vue.hidden = true;
    cachee.onglet.removeAttribute("aria-current");
    montree.vue.hidden = false;
    montree.onglet.setAttribute("aria-current", "page");
    if (!enregistrements) {
      window.lumoDirect.demarre();
      return;
    }
    window.lumoDirect.arrete();
    const [, numero, plage] = hash.split("/");
    const id = Number(numero);
    window.lumoMarches.montre(Number.isInteger(id) && id > 0 ? id : null, plage);
  }

  window.addEventListener("hashchange", montreVue);
  montreVue();
})();
