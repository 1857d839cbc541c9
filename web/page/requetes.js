// Appels au serveur de Lumo : le jeton de l'adresse de la page accompagne chacun (lectures JSON
// et flux d'événements), et une réponse refusée devient une erreur au texte du serveur. Dans
// une salle, « ?poste=NOM » fait suivre ce poste à la vue en direct (racine de ses routes) et
// filtre les marches ; « ?poste= » (vide) ne montre que les marches de toute la salle.
"use strict";

window.lumoRequetes = (() => {
  const parametres = new URLSearchParams(location.search);
  const jeton = parametres.get("jeton") || "";
  const poste = parametres.get("poste");  // null hors d'une salle
  const racine = poste ? "api/postes/" + encodeURIComponent(poste) + "/" : "api/";

  // Chemin relatif à la page, avec le jeton.
  function avecJeton(chemin) {
    return chemin + (chemin.includes("?") ? "&" : "?") + "jeton=" + encodeURIComponent(jeton);
  }

  // Document JSON d'une route ; une réponse refusée lève une erreur au texte du serveur (ou à
  // son statut), comme une panne du réseau lève la sienne. Un serveur occupé (503 avec
  // Retry-After) est redemandé après le délai qu'il donne, trois fois au plus.
  async function lit(chemin, essais = 3) {
    const reponse = await fetch(avecJeton(chemin));
    const delai = Number(reponse.headers.get("Retry-After"));
    if (reponse.status === 503 && essais > 0 && delai > 0) {
      await new Promise((fin) => setTimeout(fin, Math.min(delai, 10) * 1000));
      return lit(chemin, essais - 1);
    }
    if (!reponse.ok) throw new Error((await reponse.text()).trim() || String(reponse.status));
    return reponse.json();
  }

  // Flux d'événements d'une route, avec le jeton.
  function flux(chemin) {
    return new EventSource(avecJeton(chemin));
  }

  return { avecJeton, lit, flux, poste, racine };
})();
