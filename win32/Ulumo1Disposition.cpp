// Disposition proportionnelle : les places viennent de la description commune, comptées sur
// la taille extérieure de la fenêtre et ses points par pouce ; polices des voies en points.
#include "fenetre/Disposition.h"
#include "win32/Ulumo1.h"

namespace {

// Face TrueType de la police de la description (« MS Sans Serif », police bitmap qui ne va
// que jusqu'à 24 points) : présente sur tout Windows depuis 2000.
constexpr wchar_t kFacePolice[] = L"Microsoft Sans Serif";

HFONT CreePolice(int hauteur) {
  return CreateFontW(hauteur, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, kFacePolice);
}

// Étiquette : police d'abord, puis la place ; sa taille suit son texte sans descendre sous
// la largeur et la hauteur demandées.
void PlaceEtiquette(TEtiquette& etiquette, HFONT police, const fenetre::TPlace& p) {
  etiquette.FixePolice(police);
  etiquette.Place(p);
}

}  // namespace

// Police de la fenêtre (11 pixels à 96 ppp) : colonne, onglets, aide.
void TForm1::FixePoliceFenetre() {
  const HFONT ancienne = policeFenetre_;
  policeFenetre_ = CreePolice(-fenetre::AEchelle(fenetre::kPixelsPolice, ppp_));
  for (const fenetre::TControle& c : fenetre::Controles())
    if (c.role == fenetre::TRole::Aucun || policeVoies_ == nullptr)
      Controle(c.id)->FixePolice(policeFenetre_);
  if (ancienne != nullptr) DeleteObject(ancienne);
}

// Police des voies : les points de la disposition, aux points par pouce de la fenêtre.
HFONT TForm1::PoliceVoies(int points) {
  if (policeVoies_ == nullptr || points != pointsVoies_ || ppp_ != pppVoies_) {
    policeVoies_ = CreePolice(-MulDiv(points, ppp_, 72));
    pointsVoies_ = points;
    pppVoies_ = ppp_;
  }
  return policeVoies_;
}

void TForm1::FormResize() {
  // Taille extérieure, bordures et barre de titre comprises.
  RECT exterieur{};
  GetWindowRect(hwnd_, &exterieur);
  const fenetre::TDisposition d = fenetre::Dispose(exterieur.right - exterieur.left,
                                                   exterieur.bottom - exterieur.top, ppp_);
  const HFONT ancienne = policeVoies_;
  const HFONT voies = PoliceVoies(d.points);
  {
    // Rien ne se redessine pendant la disposition : tout l'est une fois, à la fin.
    TFille::TSansDessin sansDessin;
    pagecontrol1.Pose(d.pagecontrol1);
    const RECT page = pagecontrol1.Affichage();
    for (TPage* p : pages_) p->Pose(page);
    choixpilote.Pose(d.choixpilote);
    reglages.Pose(d.reglages);
    boutonfichiers.Pose(d.boutonfichiers);
    Label1.Place(d.Label1);
    SpinEdit1.Pose(d.SpinEdit1);

    for (int k = 0; k < 8; ++k) {
      PlaceEtiquette(*valeursEA_[k], voies, d.valeursEA[k]);
      PlaceEtiquette(*nomsEA_[k], voies, d.nomsEA[k]);
    }
    for (int k = 0; k < 4; ++k) {
      // L'édition prend la hauteur de sa police.
      editionsSA_[k]->FixePolice(voies);
      const fenetre::TPlace& p = d.editionsSA[k];
      editionsSA_[k]->Pose(p.gauche, p.haut, p.largeur, editionsSA_[k]->HauteurNaturelle(ppp_));
      PlaceEtiquette(*nomsSA_[k], voies, d.nomsSA[k]);
    }
    for (int k = 0; k < 8; ++k) PlaceEtiquette(*etiquettesEB_[k], voies, d.etiquettesEB[k]);
    for (int k = 0; k < 8; ++k) {
      panneauxSB_[k]->FixePolice(voies);
      panneauxSB_[k]->Pose(d.panneauxSB[k]);
    }
  }
  if (ancienne != nullptr && ancienne != voies) DeleteObject(ancienne);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}
