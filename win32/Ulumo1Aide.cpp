// Page d'aide : texte refait à neuf à chaque affichage de la page.
#include "fenetre/Aide.h"
#include "win32/Ulumo1.h"

void TForm1::AideShow() { Label2.FixeLegende(fenetre::TexteAide()); }
