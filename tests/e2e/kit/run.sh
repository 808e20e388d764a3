#!/usr/bin/env bash
# Starts the local kit server on a free port, points the game at it and plays launches in
# turn against one data folder (default: first and second; the first fetches the ad
# settings, the feed, its pictures and the content update, the second runs with them).
# A script line "# options: --lang zh" adds those options to that launch.
#   run.sh GAME KIT_SERVER WORKDIR [SCRIPT...]
# With KIT_ORIGIN set, the game is pointed at that server instead and KIT_SERVER is unused.
# The update is checked against the development key, given as the deployment key unless
# MIRABEL_UPDATE_PUBLIC_KEY is set (to empty for none).
set -euo pipefail
game=$1 server=$2 work=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
launches=("$@")
[ ${#launches[@]} -gt 0 ] || launches=("$here/first.script" "$here/second.script")
rm -rf "$work"
mkdir -p "$work/out" "$work/data"
origin=${KIT_ORIGIN:-}
if [ -z "$origin" ]; then
  "$server" --port-file "$work/port" --lifetime 240 > "$work/server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  [ -s "$work/port" ] || { echo "kit-server did not start"; cat "$work/server.log"; exit 1; }
  origin="http://127.0.0.1:$(cat "$work/port")"
fi
echo "server = $origin" > "$work/data/kit-servers.conf"
: "${MIRABEL_UPDATE_PUBLIC_KEY=$(cat "$here/../../../tools/update-sign/development-only-update-key.pub.hex")}"
export MIRABEL_UPDATE_PUBLIC_KEY
export XDG_PICTURES_DIR="$work/pictures"
for script in "${launches[@]}"; do
  read -r -a options <<<"$(sed -n 's/^# options:[[:space:]]*//p' "$script" | head -n 1)"
  "$game" --headless --no-host-overlays --script "$script" --out "$work/out" --data-dir "$work/data" \
    ${options[@]+"${options[@]}"}
done
[ -f "$work/server.log" ] && cat "$work/server.log"
true
