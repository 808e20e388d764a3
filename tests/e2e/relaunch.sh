#!/usr/bin/env bash
# Progress across launches, the way a player starts the game: twice from the same working
# folder with a relative data folder (switch the music off, start again, it is still off and
# nothing was moved aside); then once with a data folder that cannot be made, which is said
# in one line while the game plays on.
#   relaunch.sh GAME WORKDIR
set -euo pipefail
game=$(realpath "$1") work=$2
rm -rf "$work"
mkdir -p "$work/cwd" "$work/elsewhere"
cd "$work/cwd"
cat >first.script <<'SCRIPT'
wait 5.5
tap Button_Music
wait 0.7
expect setting ColumnName_Music false
SCRIPT
cat >second.script <<'SCRIPT'
wait 5.5
expect setting ColumnName_Music false
expect setting ColumnName_Gold 0
SCRIPT
"$game" --headless --no-host-overlays --script first.script --out out --data-dir data 2>first.log
"$game" --headless --no-host-overlays --script "$PWD/second.script" --out out --data-dir data 2>second.log
if grep -q "unreadable\|moved aside" first.log second.log; then
  echo "the store was not found again:"; cat second.log; exit 1
fi
[ -f data/settings.store ] || { echo "no store in the relative data folder"; exit 1; }

echo "a file" >blocker
"$game" --headless --no-host-overlays --script second.script --out out --data-dir blocker/data >third.out 2>third.log &&
  { echo "expected the fresh run to fail its expectation about the music switch"; exit 1; }
lines=$(grep -c "blocker/data" third.log || true)
if [ "$lines" != 1 ]; then
  echo "expected one line about the data folder, got $lines:"; cat third.log; exit 1
fi
echo "relaunch: ok"
