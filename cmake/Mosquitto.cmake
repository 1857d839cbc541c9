# Bibliothèque cliente MQTT : lumo_mosquitto, la même cible dans tous les arbres.
# Sous Linux, libmosquitto de Debian (paquet libmosquitto-dev, par pkg-config). Dans les arbres
# Windows, libmosquitto et OpenSSL construits en statique depuis leurs paquets sources Debian
# par outils/tiers-mqtt, repris de son cache (LUMO_CACHE) et copiés dans l'arbre : lumo.exe
# n'a besoin d'aucune DLL de plus.
add_library(lumo_mosquitto INTERFACE)
if(WIN32)
  set(dossier ${CMAKE_BINARY_DIR}/tiers/mqtt)
  if(NOT EXISTS ${dossier}/lib/libmosquitto_static.a)
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/outils/tiers-mqtt ${LUMO_MINGW} ${dossier}
      RESULT_VARIABLE statut)
    if(NOT statut EQUAL 0)
      message(FATAL_ERROR "libmosquitto et OpenSSL pour ${LUMO_MINGW} introuvables "
        "(outils/tiers-mqtt, sortie ci-dessus).")
    endif()
  endif()
  find_package(Threads REQUIRED)
  target_include_directories(lumo_mosquitto SYSTEM INTERFACE ${dossier}/include)
  # Sans elle, mosquitto.h déclarerait ses fonctions importées d'une DLL.
  target_compile_definitions(lumo_mosquitto INTERFACE LIBMOSQUITTO_STATIC)
  # Ordre de l'édition des liens : libmosquitto, puis OpenSSL, puis ce qu'ils prennent à Windows
  # (sockets, magasin de certificats) et les fils de winpthreads.
  target_link_libraries(lumo_mosquitto INTERFACE ${dossier}/lib/libmosquitto_static.a
    ${dossier}/lib/libssl.a ${dossier}/lib/libcrypto.a ws2_32 gdi32 crypt32 Threads::Threads)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MOSQUITTO REQUIRED IMPORTED_TARGET libmosquitto)
  target_link_libraries(lumo_mosquitto INTERFACE PkgConfig::MOSQUITTO)
endif()
