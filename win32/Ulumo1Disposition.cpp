// Disposition proportionnelle : les places viennent de la description commune, comptées sur
// la taille extérieure de la fenêtre et ses points par pouce ; polices des voies en points.
#include <optional>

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
    for (const fenetre::TControle& c : fenetre::Controles()) {
      const std::optional<fenetre::TPlace> p = fenetre::Place(d, c.id);
      if (!p) continue;
      TFille* controle = Controle(c.id);
      // La police d'abord : une étiquette et une édition se taillent sur elle.
      if (c.role != fenetre::TRole::Aucun) controle->FixePolice(voies);
      switch (c.sorte) {
        case fenetre::TSorte::Etiquette:  // sa taille suit son texte, sans descendre sous la place
          static_cast<TEtiquette*>(controle)->Place(*p);
          break;
        case fenetre::TSorte::Edition:  // la hauteur de sa police
          controle->Pose(p->gauche, p->haut, p->largeur,
                         static_cast<TEdition*>(controle)->HauteurNaturelle(ppp_));
          break;
        case fenetre::TSorte::Classeur:  // ses pages sur sa zone d'affichage
          controle->Pose(*p);
          for (TPage* page : pages_) page->Pose(pagecontrol1.Affichage());
          break;
        default:
          controle->Pose(*p);
          break;
      }
    }
  }
  if (ancienne != nullptr && ancienne != voies) DeleteObject(ancienne);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}
