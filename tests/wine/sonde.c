/* Sonde de wine : un programme trivial de la taille de l'arbre (32 ou 64 bits). Sa ligne prouve
 * que wine sait faire tourner les programmes de cette taille ici ; elle dit aussi sous quelle
 * forme (WoW64 pour un 32 bits dans un préfixe 64 bits) et la page de code ANSI du préfixe. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <windows.h>

int main(void) {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64)) wow64 = FALSE;
  printf("sonde wine : %d bits%s, page de code ANSI %u\n", (int)(8 * sizeof(void*)),
         wow64 ? " sous WoW64" : "", GetACP());
  return 0;
}
