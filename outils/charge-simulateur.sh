# À sourcer sous Xvfb : charge le simulateur dans la fenêtre de Lumo déjà lancée, par le
# clavier (le dialogue s'ouvre dans le dossier des pilotes), puis montre les entrées
# analogiques. Laisse l'identifiant de la fenêtre dans $fenetre.
ChargeSimulateur() {
  fenetre=$(xdotool search --sync --onlyvisible --name "^Lumo :" | head -1)
  xdotool windowactivate --sync "$fenetre"
  sleep 0.5
  xdotool key space                      # choixpilote a le focus au départ
  xdotool search --sync --onlyvisible --name "^Ouvrir$" >/dev/null
  sleep 0.5
  xdotool type --delay 20 simulateur.so
  xdotool key Return
  xdotool search --sync --onlyvisible --name "^Confirmation$" >/dev/null
  sleep 0.5
  xdotool key Return                     # « &Oui »
  sleep 0.5
  xdotool mousemove --window "$fenetre" 60 12 click 1   # onglet « Entrées analogiques »
}
