// Identifiants des ressources de lumo.rc (lu aussi par windres : macros seulement).
#pragma once

#define ICONE_LUMO 1
