#!/usr/bin/env bash
# Lance une commande dans un espace de noms (utilisateur et montage) privé où le noyau confie
# les exécutables Linux 32 bits (i386) à qemu-i386-static : wine 32 bits y tourne même là où le
# noyau les refuse. Un binfmt_misc propre à l'espace de noms (noyau 6.7 ou plus) : rien de la
# machine ne change, et l'enregistrement disparaît avec la commande. La commande voit
# LUMO_EMULATION=1.
# qemu-i386 : LUMO_QEMU (outils/qemu-i386 en donne un qui convient), sinon celui de la machine.
# Usage : emule.sh --possible    dit (statut 0) si l'émulation marche ici, sinon sa raison
#         emule.sh commande…     lance la commande sous émulation
set -uo pipefail
readonly qemu=${LUMO_QEMU:-/usr/bin/qemu-i386-static} wine32=/usr/lib/wine/wine
# En-tête ELF 32 bits little-endian, exécutable ou partagé, machine i386 (comme qemu-binfmt-conf).
readonly magie='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
readonly masque='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

[ $# -ge 1 ] || { echo "usage : $0 --possible | commande…" >&2; exit 2; }
[ -x "$qemu" ] || { echo "qemu-i386 absent ($qemu)"; exit 3; }

if [ "$1" = --possible ]; then
  [ -x "$wine32" ] || { echo "wine 32 bits absent ($wine32, paquet wine32:i386)"; exit 3; }
  sortie=$("$0" "$wine32" --version 2>&1) ||
    { echo "émulation impossible ici : ${sortie##*$'\n'}"; exit 3; }
  exit 0
fi

# Dans l'espace de noms : binfmt_misc monté, i386 enregistré (F : qemu ouvert dès
# l'enregistrement, donc trouvé quel que soit le montage), puis la commande.
exec unshare --user --map-root-user --mount bash -c '
  set -e
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  printf ":lumo-i386:M::%s:%s:%s:F" "$1" "$2" "$3" >/proc/sys/fs/binfmt_misc/register
  shift 3
  export LUMO_EMULATION=1
  exec "$@"
' emule "$magie" "$masque" "$qemu" "$@"
