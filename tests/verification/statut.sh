#!/usr/bin/env bash
# Lance la commande, recopie sa sortie, puis son statut sur une dernière ligne « statut N ».
"$@"
echo "statut $?"
