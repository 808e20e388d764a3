#!/usr/bin/env bash
# Runs one automation script against the game with a fresh data folder.
#   run.sh GAME SCRIPT WORKDIR [extra game options]
# A script line "# options: --lang zh --seed 7" adds those options to the game's command line;
# "# installed-apps: com.example.a com.example.b" says which other apps the device has.
set -euo pipefail
game=$1 script=$2 work=$3
shift 3
read -r -a scripted <<<"$(sed -n 's/^# options:[[:space:]]*//p' "$script" | head -n 1)"
rm -rf "$work"
mkdir -p "$work/out" "$work/data"
for app in $(sed -n 's/^# installed-apps:[[:space:]]*//p' "$script" | head -n 1); do
  echo "$app" >> "$work/data/installed-apps.txt"
done
# Photos saved to the gallery land in the run's own folder, not the user's pictures.
export XDG_PICTURES_DIR="$work/pictures"
exec "$game" --headless --no-host-overlays --script "$script" --out "$work/out" --data-dir "$work/data" \
  ${scripted[@]+"${scripted[@]}"} "$@"
