// Sous émulation (programmes 32 bits sous qemu-i386, tests/wine/emule.sh), un essai qui n'y
// tourne pas se déclare sauté, avec sa raison : jamais réussi.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#define LUMO_SAUTE_SOUS_EMULATION(raison) \
  if (std::getenv("LUMO_EMULATION") != nullptr) GTEST_SKIP() << "sous émulation : " << (raison)
