#!/usr/bin/env bash
# Runs one automation script against the game with a fresh data folder.
#   run.sh GAME SCRIPT WORKDIR [extra game options]
set -euo pipefail
game=$1 script=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/out" "$work/data"
# Photos saved to the gallery land in the run's own folder, not the user's pictures.
export XDG_PICTURES_DIR="$work/pictures"
# A script may name game options of its own on a line "# options: ...".
read -r -a options <<< "$(sed -n 's/^# options: //p' "$script" | head -n 1)"
exec "$game" --headless --no-host-overlays --script "$script" --out "$work/out" --data-dir "$work/data" "${options[@]}" "$@"
