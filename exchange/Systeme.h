// Opérations de fichiers de la plate-forme dont se servent TEcriture et TLectureFichier : POSIX
// (SystemePosix.cpp) ou Win32 (SystemeWindows.cpp). Une erreur est le numéro de la plate-forme
// (errno, GetLastError), 0 quand tout va bien.
#pragma once

#include <cstddef>
#include <string>

#include "exchange/FichierTexte.h"

namespace exchange::systeme {

// Séparateurs de dossiers d'un chemin.
extern const char* const kSeparateurs;

// Comment écrire la cible.
enum class TManiere {
  Sautee,     // une ouverture en écriture échouerait : dossier, fichier protégé, chemin absent
  Remplacee,  // par le temporaire renommé, qui reçoit ses droits et son groupe
  SurPlace,   // vidée et réécrite : le remplacement changerait son propriétaire ou ses autres
              // noms, ou le dossier ne le permet pas
};

struct TCible {
  TManiere maniere;
  bool existe;      // la cible existe (fichier, lien ou autre)
  unsigned droits;  // POSIX : droits à donner au temporaire
  long groupe;      // POSIX : groupe à donner au temporaire ; -1 : celui de la création
};
TCible ExamineCible(const std::string& cible);

// Ouvre le temporaire, neuf ou laissé par une écriture interrompue : un fichier ordinaire à
// nous, de ce seul nom, jamais un lien ; le vide, lui donne droits et groupe de la cible et le
// réserve à cette écriture. kAucun s'il ne convient pas (occupe est levé quand une autre
// écriture le tient).
TDescripteur OuvreTemporaire(const std::string& chemin, const TCible& cible, bool& occupe);
// Ouvre la cible pour l'écrire sur place : un fichier ordinaire existant, vidé, ou un fichier
// neuf ; jamais à travers un lien. kAucun sinon.
TDescripteur OuvreSurPlace(const std::string& chemin, bool existe);
// Écrit tout ; l'erreur, ou 0.
int EcritTout(TDescripteur fd, const char* donnees, std::size_t taille);
// Ferme un fichier écrit ; l'erreur, ou 0.
int FermeEcrit(TDescripteur fd);
// Met le temporaire écrit à la place de la cible et le ferme ; l'erreur, ou 0. Quand le
// remplacement échoue, le temporaire est effacé.
int FermeEtRemplace(TDescripteur fd, const std::string& temporaire, const std::string& cible);
// Abandonne un temporaire ouvert : effacé, puis fermé.
void Abandonne(TDescripteur fd, const std::string& temporaire);

// Ouvre en lecture un fichier ordinaire existant (ni lien, ni dossier, ni tube, ni
// périphérique), sans jamais bloquer ; kAucun sinon.
TDescripteur OuvreLecture(const std::string& chemin);
// Lit au plus taille octets : leur nombre, 0 à la fin, -1 en cas d'erreur (rangée dans erreur).
long Lit(TDescripteur fd, char* tampon, std::size_t taille, int& erreur);

void Ferme(TDescripteur fd);

}  // namespace exchange::systeme
