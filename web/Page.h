// Fichiers de la page (web/page/), embarqués dans le programme à la construction
// (Embarque.cmake) : rien n'est lu sur le disque pendant que le serveur tourne.
#pragma once

#include <span>
#include <string_view>

namespace web {

struct TFichierPage {
  std::string_view nom;      // « index.html », « direct.js », « page.css »
  std::string_view type;     // type de contenu servi
  std::string_view contenu;
};

std::span<const TFichierPage> FichiersPage();
// Le fichier de ce nom, ou nullptr.
const TFichierPage* FichierPage(std::string_view nom);

}  // namespace web
