/*
 * Interface des pilotes de Lumo, pour les auteurs de pilotes.
 *
 * Un pilote est une bibliothèque partagée (.so sous Linux, .dll sous Windows) qui exporte,
 * sous ces noms exacts (casse comprise), jusqu'à quinze fonctions. Une fonction absente n'est
 * jamais appelée : un pilote n'exporte que ce qu'il sait faire. Lumo ne décharge jamais un
 * pilote ; choisir de nouveau le même fichier garde la même bibliothèque et son état.
 * Convention d'appel : stdcall en Windows 32 bits, noms exportés sans décoration (« stdead »,
 * pas « _stdead@4 » : -Wl,--kill-at avec mingw, un fichier .def avec MSVC) ; convention C
 * ailleurs. LUMO_PILOTE(type) déclare une fonction exportée.
 *
 * Types :
 *   indice : entier signé 32 bits, compté depuis 0 dans chaque genre ; jamais négatif ;
 *   texte  : chaîne terminée par un zéro, en jeu de caractères 8 bits du système (UTF-8 sous
 *            Linux, page de code ANSI sous Windows, que Lumo convertit en UTF-8), ou NULL ;
 *            Lumo en lit au plus LUMO_TEXTE_MAX octets, et coupe un texte plus long sans
 *            séparer les octets d'un caractère. Sous Linux, chaque suite qui n'est pas de
 *            l'UTF-8 strict (octet isolé, suite tronquée, forme trop longue, demi-code de
 *            substitution, au-delà de U+10FFFF) est montrée « � » (U+FFFD), partout ; lumo-pilote
 *            le signale. Elle reste au pilote : Lumo la copie avant tout autre appel, un tampon
 *            statique réutilisé convient. NULL = vide = pas de texte ;
 *   réel   : double IEEE 754, transmis tel quel, de toute valeur ;
 *   état   : entier signé 32 bits ; exactement 1 = actif, toute autre valeur = inactif.
 *
 * Points d'entrée, dans l'ordre où Lumo les cherche ; pour chacun, ce qu'il fait, puis ce que
 * fait Lumo sans lui :
 *   stddetail : description du pilote, appelée une fois par chargement : le titre de la
 *     fenêtre ; sa présence active les fichiers d'échange (bouton « boutonfichiers »).
 *     Sans lui : titre par défaut, fichiers d'échange impossibles.
 *   stdtitre : cherché, jamais appelé.
 *     Sans lui : aucun effet : Lumo le cherche sans jamais l'appeler.
 *   stdnea : cherché, jamais appelé.
 *     Sans lui : aucun effet : Lumo le cherche sans jamais l'appeler.
 *   stdea : cherché, jamais appelé.
 *     Sans lui : aucun effet : Lumo le cherche sans jamais l'appeler.
 *   stdnead : nom de la voie i, ou pas de texte s'il n'y en a pas.
 *     Sans lui : la page des entrées analogiques reste telle quelle.
 *   stdead : valeur de l'entrée analogique i.
 *     Sans lui : les entrées analogiques ne sont jamais lues.
 *   stdsad : met la sortie analogique i à v ; doit rendre un réel, ignoré.
 *     Sans lui : les sorties analogiques ne sont jamais envoyées.
 *   stdnsad : nom de la voie i, ou pas de texte s'il n'y en a pas.
 *     Sans lui : la page des sorties analogiques reste telle quelle.
 *   stdsb : met la sortie binaire i à l'état s, reçu tel quel (0 ou 1 d'un clic, sinon l'état
 *     relu ou lu d'un fichier) ; ne doit pas rendre de réel (un entier est ignoré).
 *     Sans lui : les sorties binaires ne sont jamais mises.
 *   stdnsb : nom de la voie i, ou pas de texte s'il n'y en a pas.
 *     Sans lui : la page des sorties binaires reste telle quelle.
 *   stdeb : état de l'entrée binaire i.
 *     Sans lui : les entrées binaires ne sont jamais lues.
 *   stdneb : nom de la voie i, ou pas de texte s'il n'y en a pas.
 *     Sans lui : la page des entrées binaires reste telle quelle.
 *   stdrsad : valeur relue de la sortie analogique i.
 *     Sans lui : les sorties analogiques ne sont pas relues au chargement.
 *   stdrsb : état relu de la sortie binaire i.
 *     Sans lui : les sorties binaires ne sont ni relues ni colorées.
 *   stdcalibration : cherché, jamais appelé : sa présence active le bouton « reglages ».
 *     Sans lui : le bouton « reglages » reste éteint.
 *
 * Genres de voies et places dans la fenêtre : EA entrées analogiques (indices 0 à 7),
 * SA sorties analogiques (0 à 3), EB entrées binaires (0 à 7), SB sorties binaires (0 à 7).
 *
 * Découverte, à chaque chargement, pour chaque genre dont le point de nom est exporté : Lumo
 * demande le nom de l'indice 0, 1, 2… jusqu'au premier qui n'a pas de texte. Un pilote à n
 * voies d'un genre nomme 0 à n−1 sans trou et ne nomme pas n : après un trou, plus rien n'est
 * affiché. Les noms au-delà des places sont demandés et ignorés ; Lumo cesse de demander après
 * LUMO_LIMITE_NOMS indices (4096) : une liste doit finir bien avant. Sans point de nom, la
 * page du genre reste comme le pilote précédent l'a laissée.
 * Le même indice est redemandé (deux fois à la découverte, à la liaison des fichiers d'échange,
 * à chaque tic quand ils sont actifs) : la réponse doit rester la même, et tout indice de 0 à 7
 * doit recevoir une réponse (pas de texte là où il n'y a pas de voie).
 *
 * Ordre des appels après un chargement : stddetail, les découvertes EA, SA (avec stdrsad pour
 * chaque sortie placée), EB, SB, puis les noms demandés par la liaison des fichiers d'échange.
 * Appels répétés, à chaque tic (200 ms), pour les voies découvertes : stdead, stdsad avec la
 * valeur de la sortie (changée ou non), stdeb, stdrsb puis stdsb avec l'état relu juste avant,
 * tel quel ; fichiers d'échange actifs, aussi pour toute voie de 0 à 7 nommée à ce moment.
 * Un pilote doit accepter ces réglages répétés.
 * Tous les appels viennent du fil de la fenêtre, l'un après l'autre : un appel qui ne rend pas
 * bloque la fenêtre.
 */
#ifndef LUMO_PILOTE_H
#define LUMO_PILOTE_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define LUMO_APPEL __stdcall
#else
#define LUMO_APPEL
#endif

#if defined(_WIN32)
#define LUMO_EXPORTE __declspec(dllexport)
#else
#define LUMO_EXPORTE __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define LUMO_EXTERNE extern "C"
#else
#define LUMO_EXTERNE
#endif

/* Nombre d'indices après lequel Lumo cesse de demander les noms d'un genre. */
#define LUMO_LIMITE_NOMS 4096

/* Octets lus au plus dans un texte rendu par le pilote ; la suite est ignorée, et la coupe
 * recule au début du caractère qu'elle séparerait. */
#define LUMO_TEXTE_MAX 255

/* Déclare une fonction exportée d'un pilote : LUMO_PILOTE(double) stdead(int32_t i) { … } */
#define LUMO_PILOTE(type) LUMO_EXTERNE LUMO_EXPORTE type LUMO_APPEL

/* Types des points d'entrée (leur rôle : la liste en tête de ce fichier). */
/* stddetail */
typedef const char*(LUMO_APPEL* Tstddetail)(void);
/* stdnead, stdnsad, stdneb, stdnsb */
typedef const char*(LUMO_APPEL* TNomVoie)(int32_t i);
/* stdead, stdrsad */
typedef double(LUMO_APPEL* TLitReel)(int32_t i);
/* stdsad */
typedef double(LUMO_APPEL* TEcritReel)(int32_t i, double v);
/* stdeb, stdrsb */
typedef int32_t(LUMO_APPEL* TLitEtat)(int32_t i);
/* stdsb */
typedef void(LUMO_APPEL* TEcritEtat)(int32_t i, int32_t s);
/* stdtitre, stdnea, stdea, stdcalibration */
typedef void(LUMO_APPEL* TNonAppele)(void);

#endif
