/*
 * Interface des pilotes de Lumo, pour les auteurs de pilotes.
 *
 * Un pilote est une bibliothèque partagée (.so, .dll) qui exporte, sous ces noms exacts,
 * jusqu'à quinze fonctions. Une fonction absente est simplement jamais appelée.
 * Convention d'appel : stdcall en Windows 32 bits (exporter les noms sans décoration,
 * par un fichier .def), convention C ailleurs.
 *
 * Types :
 *   indice : entier signé 32 bits, compté depuis 0 dans chaque genre ; jamais négatif ;
 *   texte  : chaîne terminée par un zéro, en jeu de caractères 8 bits du système, ou NULL ;
 *            elle reste au pilote : Lumo la copie avant tout autre appel. NULL = vide = pas de texte ;
 *   réel   : double IEEE 754 ;
 *   état   : entier signé 32 bits ; exactement 1 = actif, toute autre valeur = inactif.
 *
 * Genres de voies : EA entrées analogiques (0 à 7 affichées), SA sorties analogiques (0 à 3),
 * EB entrées binaires (0 à 7), SB sorties binaires (0 à 7).
 *
 * Découverte : Lumo demande le nom de l'indice 0, 1, 2… jusqu'au premier qui n'a pas de texte.
 * Un pilote à n voies d'un genre nomme 0 à n−1 sans trou et ne nomme pas n. Le même indice est
 * redemandé (découverte, liaison des fichiers d'échange, chaque tic quand ils sont actifs) :
 * la réponse doit rester la même, et tout indice de 0 à 7 doit recevoir une réponse.
 *
 * Appels répétés : stdsad reçoit à chaque tic (200 ms) la valeur de la sortie, changée ou non ;
 * stdsb reçoit à chaque tic l'état relu par stdrsb juste avant, tel quel.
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

/* Déclare une fonction exportée d'un pilote : LUMO_PILOTE(double) stdead(int32_t i) { … } */
#define LUMO_PILOTE(type) LUMO_EXTERNE LUMO_EXPORTE type LUMO_APPEL

/* stddetail : description du pilote ; devient le titre de la fenêtre. */
typedef const char*(LUMO_APPEL* Tstddetail)(void);
/* stdnead, stdnsad, stdneb, stdnsb : nom de la voie i, ou pas de texte s'il n'y en a pas. */
typedef const char*(LUMO_APPEL* TNomVoie)(int32_t i);
/* stdead, stdrsad : valeur de l'entrée analogique i, valeur relue de la sortie analogique i. */
typedef double(LUMO_APPEL* TLitReel)(int32_t i);
/* stdsad : met la sortie analogique i à v ; doit rendre un réel, ignoré. */
typedef double(LUMO_APPEL* TEcritReel)(int32_t i, double v);
/* stdeb, stdrsb : état de l'entrée binaire i, état relu de la sortie binaire i. */
typedef int32_t(LUMO_APPEL* TLitEtat)(int32_t i);
/* stdsb : met la sortie binaire i à l'état s ; ne doit pas rendre de réel (un entier est ignoré). */
typedef void(LUMO_APPEL* TEcritEtat)(int32_t i, int32_t s);
/* stdtitre, stdnea, stdea, stdcalibration : cherchés, jamais appelés (seule la présence de
 * stdcalibration compte : elle active le bouton « reglages »). */
typedef void(LUMO_APPEL* TNonAppele)(void);

#endif
