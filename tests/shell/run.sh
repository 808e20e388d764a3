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

# Unknown options and bad values: a message naming the argument, the usage, status 2.
"$game" --bogus >out.txt 2>err.txt; status=$?
check "unknown option exits 2" test $status -eq 2
check "unknown option is named" contains err.txt "mirabel: unknown option '--bogus'"
check "usage follows" contains err.txt "--window-size WxH"
"${headless[@]}" --size 0x0 >/dev/null 2>err.txt; status=$?
check "--size 0x0 is refused" test $status -eq 2
check "--size is named" contains err.txt "--size: '0x0'"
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
check "the whole log is in mirabel.log" contains rel/mirabel.log "**************************************"
check "the previous run's log is kept" test -f rel/mirabel.log.1
check "standard error has no plain notes" test -z "$(grep -F '*****' err.txt)"
"${headless[@]}" --data-dir rel --verbose --script still-off.script 2>err.txt
check "--verbose puts them there" contains err.txt "**************************************"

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
