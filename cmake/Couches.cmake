# Couches de Lumo, de la plus basse à la plus haute. Un dossier n'inclut que des en-têtes de
# son dossier et des couches plus basses ; deux dossiers d'une même couche s'ignorent.
#   runtime    trace des routines, arithmétique contrôlée
#   common     genres de voies, textes des nombres
#   releve     le vocabulaire d'un relevé : relevé, description des voies, leur forme JSON
#              écrite et lue, sujets et états MQTT
#   expression formules : analyse, évaluation, programmes compilés
#   driver     pilotes : chargement, points d'entrée, découverte des voies, état partagé
#   exchange verification  fichiers d'échange ; vérification d'un pilote (lumo-pilote)
#   monitor    le modèle : panneau, voies, scrutation, transformations, séquence de
#              chargement, et la frontière qu'il écrit (IFenetre)
#   historique relevés gardés en mémoire
#   enregistrement  chaque marche écrite dans SQLite, et relue
#   salle      les postes d'une salle, lus dans leurs messages : état, voies, derniers relevés
#   tableaux   les tableaux CSV d'une marche (en direct, enregistrée, de la salle) et leurs
#              bornes, lus sans serveur HTTP (vue web et lumo-marches)
#   web mqtt   vue en direct, vue de la salle et marches enregistrées ; le poste sur un
#              courtier MQTT, et l'abonné de la salle
#   fenetre lecteur  les vues au-dessus du modèle : description partagée des fenêtres ;
#              lecture des enregistrements hors de Lumo (lumo-marches)
#   programme  le programme assemblé une fois : options, panneau, courbes, enregistrement
#   shell win32  les fenêtres Qt et Win32, et leurs main
# Ainsi rien sous monitor ne voit une fenêtre, et rien sous fenetre ne voit sa description.
# Lancé par la construction (cible couches) : cmake -DRACINE=<sources> -P Couches.cmake
set(LUMO_COUCHES runtime common releve expression driver "exchange verification" monitor historique enregistrement salle tableaux "web mqtt"
    "fenetre lecteur" programme "shell win32")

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
