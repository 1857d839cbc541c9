// Opérations de fichiers de la plate-forme dont se servent TEcriture et TLecture : POSIX
// (SystemePosix.cpp) ou Win32 (SystemeWindows.cpp). Une erreur est le numéro de la plate-forme
// (errno, GetLastError), 0 quand tout va bien.
#pragma once

#include <cstddef>
#include <string>

#include "exchange/FichierTexte.h"

namespace exchange::systeme {

// Séparateurs de dossiers d'un chemin.
extern const char* const kSeparateurs;

// Numéro du processus, qui rend propre à lui le nom d'un temporaire.
unsigned long Processus();

// Ce que l'écriture sait de la cible avant de la remplacer : permise ou non (un dossier, un
// fichier protégé, un dossier absent ne le sont pas), et les droits à redonner au fichier qui
// la remplace (POSIX ; 0 : ceux d'une création ordinaire).
struct TCible {
  bool permise;
  unsigned droits;
};
TCible ExamineCible(const std::string& cible);

// Crée un fichier neuf pour l'écriture, jamais un fichier qui existe déjà (existe est alors
// levé) ; kAucun en cas d'échec.
TDescripteur CreeExclusif(const std::string& chemin, unsigned droits, bool& existe);
// Écrit tout ; l'erreur, ou 0.
int EcritTout(TDescripteur fd, const char* donnees, std::size_t taille);
// Ferme le fichier écrit et le met à la place de la cible ; l'erreur, ou 0.
int FermeEtRemplace(TDescripteur fd, const std::string& temporaire, const std::string& cible);

// Ouvre en lecture un fichier ordinaire existant (ni dossier, ni tube, ni périphérique), sans
// jamais bloquer ; kAucun sinon.
TDescripteur OuvreLecture(const std::string& chemin);
// Lit au plus taille octets : leur nombre, 0 à la fin, -1 en cas d'erreur (rangée dans erreur).
long Lit(TDescripteur fd, char* tampon, std::size_t taille, int& erreur);

void Ferme(TDescripteur fd);
void Efface(const std::string& chemin);

}  // namespace exchange::systeme
