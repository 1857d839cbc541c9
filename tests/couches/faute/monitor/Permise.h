// Inclusion permise : une couche plus basse.
#include "common/Faute.h"
