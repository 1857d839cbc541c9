// Lecture stricte d'un texte JSON pour les essais : celle du programme (common/LectureJson.h).
// Un texte mal formé (caractère de commande non échappé, virgule de trop, UTF-8 invalide…) est
// refusé, ce qui éprouve aussi l'écriture.
#pragma once

#include "common/LectureJson.h"

namespace support {

using common::LitJson;
using common::TJson;

}  // namespace support
