#!/usr/bin/env bash
# The kit's content served by Debian's nginx as a plain static site (docs/static-hosting.md),
# the game played against it as against kit-server (run.sh, both launches), and the files
# the game asked for compared with a run against kit-server. nginx runs as this user on
# 127.0.0.1 from a temporary prefix; exits 77 (skipped) when nginx is not installed.
#   nginx.sh GAME KIT_SERVER CONTENT WORKDIR
set -euo pipefail
game=$1 server=$2 content=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
nginx=$(command -v nginx || ls /usr/sbin/nginx 2>/dev/null || true)
[ -n "$nginx" ] || { echo "nginx is not installed: skipped"; exit 77; }

rm -rf "$work"
mkdir -p "$work/nginx/logs" "$work/nginx/tmp"
nginx_pid=""
trap '[ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null; true' EXIT

# Starts nginx on a random free port; sets port and nginx_pid.
start_nginx() {
  local conf="$work/nginx/nginx.conf" user
  user=$(id -un)
  for _ in $(seq 20); do
    port=$((20000 + RANDOM % 30000))
    "$here/../../../tools/kit-server/make-static-site" "$content" "$work/site" "http://127.0.0.1:$port"
    cat > "$conf" <<EOF
daemon off;
worker_processes 1;
$( [ "$(id -u)" -ne 0 ] || echo "user $user;" )
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 64; }
http {
  log_format paths '\$status \$request_uri';
  access_log $work/nginx/logs/access.log paths;
  client_body_temp_path $work/nginx/tmp/body;
  proxy_temp_path $work/nginx/tmp/proxy;
  fastcgi_temp_path $work/nginx/tmp/fastcgi;
  uwsgi_temp_path $work/nginx/tmp/uwsgi;
  scgi_temp_path $work/nginx/tmp/scgi;
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$port;
    root $work/site;
    # House-ad requests name their slot size in the query (docs/static-hosting.md).
    location = /AdvertiseInterface/request {
      if (\$arg_wh !~ "^[0-9]+_[0-9]+\$") { return 404; }
      try_files /AdvertiseInterface/\$arg_wh.xml =404;
    }
  }
}
EOF
    rm -f "$work/nginx/nginx.pid"
    "$nginx" -p "$work/nginx" -c "$conf" > "$work/nginx/logs/stdout.log" 2>&1 &
    nginx_pid=$!
    for _ in $(seq 100); do
      [ -s "$work/nginx/nginx.pid" ] && return 0
      kill -0 "$nginx_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$nginx_pid" 2>/dev/null || true
    wait "$nginx_pid" 2>/dev/null || true
    nginx_pid=""
  done
  echo "nginx did not start"
  cat "$work/nginx/logs/error.log" "$work/nginx/logs/stdout.log" 2>/dev/null
  return 1
}
start_nginx

KIT_ORIGIN="http://127.0.0.1:$port" "$here/run.sh" "$game" - "$work/static"
"$here/run.sh" "$game" "$server" "$work/kit-server"

# The files asked for, with their status: query dropped, repeated slashes as one.
paths() { sed -E 's/\?.*//; s#//+#/#g' "$1" | grep -E '^[0-9]{3} /' | sort -u; }
paths "$work/nginx/logs/access.log" > "$work/static.paths"
paths "$work/kit-server/server.log" > "$work/kit-server.paths"
echo "--- files served by nginx"
cat "$work/static.paths"
if grep -qv '^200 ' "$work/static.paths"; then echo "nginx answered a request with an error"; exit 1; fi
# Pictures are fetched as they are needed; the rest is asked for in every run.
fixed() { { grep -v ' /kit/' "$1" || true; } | sort -u; }
fixed "$work/static.paths" > "$work/static.fixed"
fixed "$work/kit-server.paths" > "$work/kit-server.fixed"
diff -u "$work/kit-server.fixed" "$work/static.fixed"
for need in /AdvertiseXml/xml.action /recommend/more_android.json /update/Tanager/version.php \
            /update/Tanager/plume2dx-update-temp-package.zip /AdvertiseInterface/request; do
  grep -q "^200 $need\$" "$work/static.paths" || { echo "never asked nginx for $need"; exit 1; }
done
grep -q '^200 /kit/' "$work/static.paths" || { echo "never asked nginx for a picture"; exit 1; }
