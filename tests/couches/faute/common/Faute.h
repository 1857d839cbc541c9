// Inclusion contraire aux couches, que la vérification doit refuser.
#include "monitor/Panneau.h"
