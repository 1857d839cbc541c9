# Construction croisée pour Windows 32 bits (i686) avec mingw-w64 (paquet Debian
# g++-mingw-w64-i686, variante « posix ») : la plate-forme d'origine des pilotes, en stdcall.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LUMO_MINGW i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-commun.cmake)
