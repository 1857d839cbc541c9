// Moteur d'expressions : tables, analyse, évaluation, fonctions de l'utilisateur.
#pragma once

#include "expression/Analyse.h"
#include "expression/DefFonction.h"
#include "expression/Evalue.h"
#include "expression/Noeud.h"
#include "expression/Tables.h"
