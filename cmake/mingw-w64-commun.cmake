# Partie commune des deux chaînes mingw-w64 ; LUMO_MINGW donne le préfixe des outils.
set(CMAKE_C_COMPILER ${LUMO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMO_MINGW}-windres)
set(CMAKE_OBJDUMP ${LUMO_MINGW}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Bibliothèques d'exécution de mingw liées statiquement : programmes et pilotes se chargent
# sans DLL de mingw à côté d'eux.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
