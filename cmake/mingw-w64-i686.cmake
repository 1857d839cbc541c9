# Construction croisée pour Windows 32 bits (i686) avec mingw-w64 (paquet Debian
# g++-mingw-w64-i686, variante « posix ») : la plate-forme d'origine des pilotes, en stdcall.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LUMO_MINGW i686-w64-mingw32)
# Doubles calculés en SSE2, arrondis à chaque opération comme en 64 bits : sans cela le x87
# garde des résultats intermédiaires en précision étendue, et le moteur d'expressions ne
# rendrait pas les mêmes bits sur les deux plates-formes. Le long double reste le x87 étendu.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-commun.cmake)
