#!/usr/bin/env bash
# A recorded run replays to the same state. Seeded monkeys play from the title, the patient
# selection and the arcade chooser with --record; each recording is played back from a fresh
# data folder with the options its header gives, and the progress store and the final
# picture must come out byte for byte the same. Played back with another seed, a recording
# that enters the treatment must come out different: the comparison can fail.
#   record_replay.sh GAME WORKDIR
set -euo pipefail
game=$(realpath "$1") work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# name, seed, monkey events, what leads to the screen the monkey starts on
scenes=(
  "title 11 2000 wait 6"
  "selection 23 1000 wait 6;tap Button_Play;wait 1.5"
  "arcade 37 1000 wait 6.5;tap Button_Mini;wait 1.0"
)

optionsOf() { sed -n 's/^# options: //p' "$1"; }

# A player's recording starts from the progress they have: the selection's run starts with
# gold and the first patient treated, which the replay's fresh folder gets from the file.
printf 'set-setting ColumnName_Gold 950\nset-setting ColumnName_Stage0 true\nwait 0.1\n' >progress.script
"$game" --headless --no-host-overlays --offline --data-dir selection-a --script progress.script 2>progress.log

for scene in "${scenes[@]}"; do
  read -r name seed events lead <<<"$scene"
  tr ';' '\n' <<<"$lead" >"$name.script"
  echo "monkey $seed $events" >>"$name.script"
  "$game" --headless --seed "$seed" --lang en --no-host-overlays --offline --data-dir "$name-a" \
    --script "$name.script" --record "$name.rec" --screenshot "$name-a.png" 2>"$name-a.log"
  head -n 5 "$name.rec" | grep -q "^# options: --seed $seed --lang en --size 640x1136" ||
    { echo "$name: the recording's header lacks its options:"; head -n 5 "$name.rec"; exit 1; }
  tail -n 1 "$name.rec" | grep -q "^wait " || { echo "$name: the recording does not end with a wait"; exit 1; }
  grep -q "^press " "$name.rec" || { echo "$name: no touch was recorded"; exit 1; }
  [ "$name" != selection ] || grep -q "^set-setting ColumnName_Gold 950$" "$name.rec" ||
    { echo "selection: the recording lacks the progress it started from"; exit 1; }
  # By hand with the header's options, and with --replay, which reads them itself.
  read -ra options <<<"$(optionsOf "$name.rec")"
  if [ "$name" = title ]; then
    "$game" --headless "${options[@]}" --data-dir "$name-b" --script "$name.rec" --screenshot "$name-b.png" \
      2>"$name-b.log"
  else
    "$game" --replay "$name.rec" --data-dir "$name-b" --screenshot "$name-b.png" 2>"$name-b.log"
  fi
  cmp "$name-a/settings.store" "$name-b/settings.store" ||
    { echo "$name: the replay's progress differs"; diff "$name-a/settings.store" "$name-b/settings.store" || true; exit 1; }
  cmp "$name-a.png" "$name-b.png" || { echo "$name: the replay's final picture differs"; exit 1; }
  echo "$name: replayed the same ($(grep -c . "$name.rec") lines)"
done

# The selection's monkey reaches a treatment, whose tool bar and lenses are drawn at random.
# Without --data-dir the replay plays in a new folder below --out.
"$game" --replay selection.rec --seed 24 --out other-seed --screenshot selection-c.png 2>selection-c.log
store=$(ls other-seed/replay-data-*/settings.store)
[ -s selection-c.png ] || { echo "selection: the replay with another seed left no picture"; exit 1; }
if cmp -s selection-a.png selection-c.png && cmp -s selection-a/settings.store "$store"; then
  echo "selection: played back with another seed it came out the same: the comparison cannot fail"
  exit 1
fi
echo "record_replay: ok"
