# Construction croisée pour Windows x86-64 avec mingw-w64 (paquet Debian g++-mingw-w64-x86-64,
# variante « posix » des fils d'exécution). Les tests tournent sous wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LUMO_MINGW x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-commun.cmake)
