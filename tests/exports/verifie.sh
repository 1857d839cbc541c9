#!/usr/bin/env bash
# Vérifie les pilotes construits pour Windows 32 bits (DLL) : chaque fonction est exportée sous
# son nom nu (« stdead », pas « _stdead@4 ») et suit stdcall, l'appelée retirant ses arguments
# de la pile (« ret $0x4 » pour un indice, « ret $0xc » pour stdsad…).
# Les pilotes d'essai fautifs exprès (convention C, noms décorés), nommés après le dossier,
# doivent être pris en faute ; leurs fautes ne comptent pas.
# Usage : verifie.sh <objdump de la cible> <dossier des DLL> [<DLL fautive>...]
set -euo pipefail
objdump=$1
dossier=$2
shift 2
declare -A fautives=()
for nom in "$@"; do fautives[$nom]=1; done

# Octets d'arguments de chaque point d'entrée, selon driver/lumo_pilote.h et les fonctions
# propres aux pilotes d'essai (pilotes/essais/Journal.h, enregistreur.cpp).
declare -A octets=(
  [stddetail]=0 [stdtitre]=0 [stdnea]=0 [stdea]=0 [stdcalibration]=0
  [stdnead]=4 [stdnsad]=4 [stdneb]=4 [stdnsb]=4
  [stdead]=4 [stdrsad]=4 [stdeb]=4 [stdrsb]=4
  [stdsad]=12 [stdsb]=8
  [essai_journal]=0 [essai_efface]=0 [essai_voies]=8 [essai_nom]=12 [essai_valeur]=16
)

fautes=0
faute() { echo "FAUTE : $*"; fautes=$((fautes + 1)); }
# La DLL fautive exprès : ses fautes sont dites sans compter ; n'en avoir aucune en est une.
prises=0

shopt -s nullglob
dlls=("$dossier"/*.dll)
[ ${#dlls[@]} -gt 0 ] || { echo "aucune DLL dans $dossier"; exit 1; }

for dll in "${dlls[@]}"; do
  fautesAvant=$fautes
  entete=$("$objdump" -p "$dll")
  base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$entete")
  [ -n "$base" ] || { faute "$dll : pas d'ImageBase"; continue; }
  # Table des noms (indice → nom) et table des adresses (indice → RVA), de « objdump -p ».
  mapfile -t noms < <(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$entete" |
                      sed -n 's/^\s*\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p')
  declare -A rva=()
  while read -r ordinal adresse; do rva[$ordinal]=$adresse; done < <(
    sed -n '/Export Address Table -- Ordinal Base/,/^$/p' <<<"$entete" |
    sed -n 's/^\s*\[ *\([0-9]*\)\] +base\[ *[0-9]*\] \([0-9a-f]*\) Export RVA$/\1 \2/p')
  verifies=0
  for ligne in "${noms[@]}"; do
    nom=${ligne#* }
    case $nom in
      *@*|_*) faute "$dll : nom décoré « $nom »"; continue ;;
    esac
    [ -n "${octets[$nom]+x}" ] || continue   # un nom étranger à Lumo (pilote « vide »)
    verifies=$((verifies + 1))
    # Sans argument, stdcall et cdecl ne diffèrent pas : le nom seul compte.
    attendu=${octets[$nom]}
    [ "$attendu" -gt 0 ] || continue
    adresse=${rva[${ligne%% *}]:-}
    [ -n "$adresse" ] || { faute "$dll : $nom sans adresse"; continue; }
    debut=$(printf '0x%x' $((0x$base + 0x$adresse)))
    fin=$(printf '0x%x' $((0x$base + 0x$adresse + 0x400)))
    # Première instruction de retour de la fonction : « ret $N », N octets d'arguments.
    retour=$("$objdump" -d --no-show-raw-insn --start-address="$debut" --stop-address="$fin" "$dll" |
             grep -m1 -E $'\t''ret' | sed 's/.*\tret[l]* *//' || true)
    [ "$retour" = "$(printf '$0x%x' "$attendu")" ] ||
      faute "$dll : $nom retourne par « ret $retour », attendu « ret \$$(printf '0x%x' "$attendu") »"
  done
  unset rva
  echo "$(basename "$dll") : ${#noms[@]} noms exportés, $verifies points d'entrée vérifiés"
  if [ -n "${fautives[$(basename "$dll")]+x}" ]; then
    if [ "$fautes" -gt "$fautesAvant" ]; then
      echo "$(basename "$dll") : fautif exprès, pris en faute"
      prises=$((prises + 1))
      fautes=$fautesAvant
    else
      faute "$dll : fautif exprès, mais rien n'y a été trouvé"
    fi
  fi
done
[ "$prises" -eq $# ] || faute "DLL fautives exprès absentes du dossier ou manquées : $*"

# Dans le dossier des pilotes construits, le simulateur exporte tous les points qu'il sert.
if [ -f "$dossier/simulateur.dll" ]; then
  simulateur=$("$objdump" -p "$dossier/simulateur.dll")
  for nom in stddetail stdnead stdead stdnsad stdsad stdrsad stdneb stdeb stdnsb stdsb stdrsb; do
    grep -qE "^\s*\[ *[0-9]+\] $nom\$" <<<"$simulateur" || faute "simulateur.dll n'exporte pas $nom"
  done
fi

[ "$fautes" -eq 0 ] || { echo "$fautes faute(s)"; exit 1; }
echo "exports nus et stdcall : juste"
