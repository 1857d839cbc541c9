// Garde des appels au pilote en Windows 32 bits (voir Appel.h).
#include "driver/Appel.h"

#include <atomic>

namespace driver {

namespace {
thread_local int32_t derniere = 0;
std::atomic<uint64_t> derives{0};
}  // namespace

int32_t DerniereDerive() { return derniere; }
uint64_t AppelsDerives() { return derives.load(std::memory_order_relaxed); }

#if LUMO_APPEL_GARDE

extern "C" void lumo_appel_garde(const void* point, const uint32_t* mots, uint32_t n,
                                 interne::TRetour* retour);

static_assert(offsetof(interne::TRetour, st0) == 8 && offsetof(interne::TRetour, derive) == 16 &&
              offsetof(interne::TRetour, reel) == 20);

// Les mots des arguments empilés du dernier au premier, l'appel, puis la pile mesurée (ESP
// gardé dans EDI, que les deux conventions conservent) et remise telle qu'avant l'appel.
// Un réel rendu est pris sur la pile x87, seulement quand le point en rend un.
asm(R"(
        .text
        .globl  _lumo_appel_garde
        .def    _lumo_appel_garde; .scl 2; .type 32; .endef
_lumo_appel_garde:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    12(%ebp), %esi
        movl    16(%ebp), %ecx
        movl    %esp, %edi
1:      testl   %ecx, %ecx
        jz      2f
        decl    %ecx
        pushl   (%esi,%ecx,4)
        jmp     1b
2:      movl    8(%ebp), %eax
        call    *%eax
        movl    %edi, %ecx
        subl    %esp, %ecx
        movl    %edi, %esp
        movl    20(%ebp), %ebx
        movl    %eax, 0(%ebx)
        movl    %edx, 4(%ebx)
        movl    %ecx, 16(%ebx)
        cmpl    $0, 20(%ebx)
        je      3f
        fstpl   8(%ebx)
3:      popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret
)");

void interne::AppelGarde(const void* point, const uint32_t* mots, uint32_t n, TRetour& retour) {
  lumo_appel_garde(point, mots, n, &retour);
  derniere = retour.derive;
  if (retour.derive != 0) derives.fetch_add(1, std::memory_order_relaxed);
}

#endif

}  // namespace driver
