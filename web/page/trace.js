// Outils de tracé communs aux courbes en direct et aux enregistrements : couleurs, marges,
// canevas à la taille affichée, graduations « rondes » et nombres à leurs décimales.
"use strict";

window.lumoTrace = (() => {
  const couleurs = ["#1f6feb", "#d1242f", "#1a7f37", "#bf8700", "#8250df", "#0a7f8c", "#cf4f9a", "#5a6270"];
  const marge = { gauche: 64, droite: 12, haut: 10, bas: 26 };
  const hauteurBande = 18;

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

  return { couleurs, marge, hauteurBande, prepare, graduations, texteNombre };
})();
