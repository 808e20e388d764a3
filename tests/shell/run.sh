#!/usr/bin/env bash
# The desktop game as a user and a bot start it: the command line, the data folder, scripts
# on standard input, quitting on SIGTERM. No step waits on the clock: each one reads what
# the game answered.
#   run.sh GAME WORKDIR
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0
check() {  # check NAME COMMAND...: the command must succeed
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
contains() { grep -qF -- "$2" "$1"; }
headless=("$game" --headless --no-host-overlays)

# Usage mistakes: one line naming the argument and pointing at --help, status 2. A script
# or a recording that cannot be read is such a mistake too.
echo 'wait 1' >one.script
while IFS='|' read -r args message; do
  read -r -a words <<<"$args"
  "$game" "${words[@]}" >out.txt 2>err.txt; status=$?
  check "$args: status 2" test $status -eq 2
  check "$args: one line" test "$(wc -l <err.txt)" -eq 1
  check "$args: names it" contains err.txt "mirabel: $message"
  check "$args: points at --help" contains err.txt "(try 'mirabel --help')"
done <<'T'
--bogus|unknown option '--bogus'
--headless --size 0x0|--size: '0x0' is not a size WxH with both numbers from 1 to 16384
--window-size 20000x600|--window-size: '20000x600' is not a size WxH with both numbers from 1 to 16384
--headless --script missing.script|--script: can't read missing.script
--replay missing.rec|--replay: can't read missing.rec
--record one.script --headless --script one.script|--record: 'one.script' is the script being played
T
"$game" --help >help.txt 2>/dev/null; status=$?
check "--help to standard output, status 0" test $status -eq 0
check "--help lists --seed" contains help.txt "--seed N"

# No display and no --headless: say so, status 2 (never run invisibly).
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$game" >/dev/null 2>err.txt; status=$?
check "no display exits 2" test $status -eq 2
check "no display is explained" contains err.txt "no display"

# A relative data folder keeps the progress from one run to the next.
cat >off.script <<'S'
wait 6.5
tap Button_Music
wait 0.7
expect setting ColumnName_Music false
S
cat >still-off.script <<'S'
expect setting ColumnName_Music false
wait 6
S
check "first run with a relative --data-dir" "${headless[@]}" --data-dir rel --script off.script
mkdir -p elsewhere
check "second run finds the progress" "${headless[@]}" --data-dir rel --script still-off.script
(cd elsewhere && MIRABEL_DATA_DIR=../rel "${headless[@]}" --script ../still-off.script 2>../err.txt)
check "MIRABEL_DATA_DIR relative to the working folder" test $? -eq 0
check "the store was never moved aside" test -z "$(ls rel | grep unreadable)"
check "the whole log is in mirabel.log" contains rel/mirabel.log "title: content version"
check "the previous run's log is kept" test -f rel/mirabel.log.1
check "standard error has no plain notes" test -z "$(grep -F 'title: content version' err.txt)"
"${headless[@]}" --data-dir rel --verbose --script still-off.script 2>err.txt
check "--verbose puts them there" contains err.txt "title: content version"
# Every line says when (seconds since the start) and how bad, then the text as logged.
stamped='^ *[0-9]+\.[0-9]{3} (INFO|WARN) '
check "every log line is stamped" test -z "$(grep -Ev "$stamped" rel/mirabel.log)"
check "so is standard error's" test -z "$(grep -Ev "$stamped" err.txt)"
check "no decorated lines" test -z "$(grep -F '*****' rel/mirabel.log)"

# Headless without --data-dir: a new folder in TMPDIR, never the player's data folder.
mkdir -p home tmp
env -u MIRABEL_DATA_DIR -u XDG_DATA_HOME HOME="$PWD/home" TMPDIR="$PWD/tmp" "${headless[@]}" --script off.script
check "a headless run without --data-dir plays" test $? -eq 0
check "the player's data folder is untouched" test ! -e home/.local/share/mirabel
check "the run had a temporary folder" test "$(ls -d tmp/mirabel-* | wc -l)" -eq 1
check "said in its log" contains "$(ls -d tmp/mirabel-* | head -n 1)/mirabel.log" "playing in the new data folder $PWD/tmp/mirabel-"

# The kit's downloads that a data folder holds move to its cache folder.
mkdir -p cached
echo 'not a picture' >cached/0123456789abcdef0123456789abcdef.png
check "a run with old downloads in its data folder" "${headless[@]}" --data-dir cached --frames 1
check "they moved to the cache" test -f cached/cache/0123456789abcdef0123456789abcdef.png
check "with a log line" contains cached/mirabel.log "moved 1 downloaded kit file(s)"

# --screenshot into a folder that does not exist yet makes it.
check "--screenshot into a new folder" "${headless[@]}" --data-dir shot --frames 1 --screenshot new/shots/last.png
check "the picture is there" test -s new/shots/last.png

# A photo write a crash cut short leaves a temporary: it goes at the next start.
mkdir -p leftover
echo half >leftover/GamePic_3.png.tmp
check "a start after a cut-short photo" "${headless[@]}" --data-dir leftover --frames 1
check "the temporary is gone" test ! -e leftover/GamePic_3.png.tmp

# --reset-progress moves the store aside and starts from first-run values.
cat >fresh.script <<'S'
expect setting ColumnName_Music true
S
check "--reset-progress starts fresh" "${headless[@]}" --data-dir rel --reset-progress --script fresh.script
check "the old store is kept" test -n "$(ls rel | grep 'settings.store.reset-')"
check "with a log line" contains rel/mirabel.log "moved the progress store"

# --mute: silence without touching the stored switch.
cat >mute.script <<'S'
wait 6.5
expect log AudioEngine: muted
expect setting ColumnName_Music true
expect-music playing
S
check "--mute leaves the music switch on" "${headless[@]}" --data-dir mute --mute --script mute.script

# A bot drives the game line by line on standard input; one answer per line.
printf 'wait 0.5\ntap 10,abc\ndump -\nexpect-music loud\n' |
  "${headless[@]}" --data-dir bot --script - >answers.txt 2>/dev/null
check "ok for a good line" test "$(sed -n 1p answers.txt)" = ok
check "a bad point is named" contains answers.txt "script:2: '10,abc' is not a design point"
check "dump - is one JSON line" test "$(sed -n 3p answers.txt | cut -c1-16)" = '{"type":"Scene",'
check "the dump has world positions" contains answers.txt '"world":['
check "dump answers ok after its line" test "$(sed -n 4p answers.txt)" = ok
check "bad music state is refused" test "$(sed -n 5p answers.txt)" = "script:4: usage: expect-music playing|paused|stopped"

# A value the settings store cannot hold as an integer is refused, not stored wrapped.
printf 'set-setting ColumnName_Gold 2147483648\nset-setting ColumnName_Gold -2147483649\nset-setting ColumnName_Gold 99999999999999999999\nexpect setting ColumnName_Gold 0\n' |
  "${headless[@]}" --data-dir range --script - >range.txt 2>/dev/null
check "an integer over the range is refused" contains range.txt "script:1: '2147483648' is outside the settings' integer range"
check "and one under it" contains range.txt "script:2: '-2147483649' is outside"
check "and one past 64 bits" contains range.txt "script:3: '99999999999999999999' is outside"
check "the store keeps its value" test "$(sed -n 4p range.txt)" = ok

# SIGTERM ends the run within a frame, with the progress saved. The game answers the first
# line, so it is running when the signal goes.
mkfifo commands
"${headless[@]}" --data-dir term --script - <commands >term.txt 2>/dev/null &
pid=$!
exec 3>commands
printf 'wait 6.5\ntap Button_Music\nwait 0.7\n' >&3
until [ "$(wc -l <term.txt)" -ge 3 ]; do read -r -t 1 <&3 2>/dev/null || true; done
kill -TERM $pid
wait $pid; status=$?
exec 3>&-
check "SIGTERM ends the run" test $status -le 1
check "and the progress is on disk" "${headless[@]}" --data-dir term --script still-off.script

# One instance on a data folder: a second says so in one line and exits 2; a holder that is
# killed lets go of it with its process.
printf 'wait 0.1\n' >short.script
mkfifo holder
"${headless[@]}" --data-dir shared --script - <holder >holder.txt 2>/dev/null &
pid=$!
exec 4>holder
printf 'wait 0.1\n' >&4
until [ "$(wc -l <holder.txt)" -ge 1 ]; do read -r -t 1 <&4 2>/dev/null || true; done
"${headless[@]}" --data-dir shared --script short.script >/dev/null 2>second.txt; status=$?
check "a second instance on the folder exits 2" test $status -eq 2
check "in one line that says why" test "$(grep -c 'another mirabel is running on the data folder' second.txt)" -eq 1 -a \
  "$(wc -l <second.txt)" -eq 1
check "another folder is unaffected" "${headless[@]}" --data-dir elsewhere-data --script short.script
kill -KILL $pid
wait $pid 2>/dev/null
exec 4>&-
check "a killed holder lets go of the folder" "${headless[@]}" --data-dir shared --script short.script

# Headless in a landscape frame: the title is whole inside the portrait frame.
cat >wide.script <<'S'
wait 7
screenshot wide.png
S
check "landscape headless run" "${headless[@]}" --data-dir wide --size 1280x720 --script wide.script --out .
check "picture of the whole window" test -s wide.png

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
