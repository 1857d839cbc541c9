# Couches de Lumo, de la plus basse à la plus haute. Un dossier n'inclut que des en-têtes de
# son dossier et des couches plus basses ; deux dossiers d'une même couche s'ignorent.
#   runtime    trace des routines, arithmétique contrôlée
#   common     genres de voies, textes des nombres, frontière de la fenêtre (IFenetre)
#   expression formules : analyse, évaluation, programmes compilés
#   fenetre    description partagée des fenêtres : contrôles, places, aide
#   driver     pilotes : chargement, points d'entrée, état partagé (ulumocommun)
#   exchange verification  fichiers d'échange ; vérification d'un pilote (lumo-pilote)
#   monitor    panneau : modèle des voies, scrutation, transformations
#   historique relevés gardés en mémoire
#   enregistrement  chaque marche écrite dans SQLite, et relue
#   web        vue en direct
#   shell win32  les fenêtres Qt et Win32, et les programmes
# Lancé par la construction (cible couches) : cmake -DRACINE=<sources> -P Couches.cmake
set(LUMO_COUCHES runtime common expression fenetre driver "exchange verification" monitor historique enregistrement web
    "shell win32")

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  string(REPLACE " " ";" toutes "${LUMO_COUCHES}")
  set(fautes "")
  set(rang 0)
  set(plusBasses "")
  foreach(couche IN LISTS LUMO_COUCHES)
    string(REPLACE " " ";" dossiers "${couche}")
    foreach(dossier IN LISTS dossiers)
      file(GLOB_RECURSE fichiers "${RACINE}/${dossier}/*.h" "${RACINE}/${dossier}/*.cpp")
      foreach(fichier IN LISTS fichiers)
        file(STRINGS "${fichier}" inclusions REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z0-9_]+/")
        foreach(ligne IN LISTS inclusions)
          string(REGEX REPLACE "^[^\"]*\"([a-z0-9_]+)/.*" "\\1" cible "${ligne}")
          if(cible STREQUAL dossier OR cible IN_LIST plusBasses)
            continue()
          endif()
          # Dossier qui n'est pas une couche (en-têtes générés de l'arbre…) : hors de la règle.
          if(NOT cible IN_LIST toutes)
            continue()
          endif()
          file(RELATIVE_PATH chemin "${RACINE}" "${fichier}")
          string(STRIP "${ligne}" ligne)
          list(APPEND fautes "${chemin} (${dossier}) inclut une couche plus haute ou voisine : ${ligne}")
        endforeach()
      endforeach()
    endforeach()
    list(APPEND plusBasses ${dossiers})
  endforeach()
  if(fautes)
    list(JOIN fautes "\n  " texte)
    message(FATAL_ERROR "Inclusions contraires aux couches (cmake/Couches.cmake) :\n  ${texte}")
  endif()
endif()
