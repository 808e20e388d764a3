#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game headless: it must
# find its resources beside itself, and say where it looked when they are missing.
#   install.sh BUILD_DIR WORKDIR
set -uo pipefail
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
failures=0
check() {
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

check "cmake --install" cmake --install "$build" --prefix "$prefix"
app=com.zeno.games.mirabel
for f in bin/mirabel share/mirabel/UIFile/UIHead.csb share/applications/$app.desktop \
         share/metainfo/$app.metainfo.xml share/icons/hicolor/256x256/apps/$app.png \
         share/icons/hicolor/48x48/apps/$app.png; do
  check "installed $f" test -s "$prefix/$f"
done
if command -v desktop-file-validate >/dev/null; then
  check "desktop entry is valid" desktop-file-validate "$prefix/share/applications/$app.desktop"
fi
if command -v appstreamcli >/dev/null; then
  check "metainfo is valid" appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
fi

# The installed game, away from the build tree and without MIRABEL_RES_DIR.
cd "$work"
env -u MIRABEL_RES_DIR "$prefix/bin/mirabel" --headless --frames 30 --screenshot first.png --data-dir data
check "the installed game runs headless" test $? -eq 0
check "and draws" test -s first.png

# Alone in a folder outside the build tree (whose res/ it would otherwise find).
bare=$(mktemp -d)
mkdir -p "$bare/bin"
cp "$prefix/bin/mirabel" "$bare/bin/"
env -u MIRABEL_RES_DIR "$bare/bin/mirabel" --headless --frames 1 --data-dir data 2>err.txt
check "no resources: status 2" test $? -eq 2
check "it says where it looked" grep -qF "$bare/share/mirabel" err.txt
rm -rf "$bare"

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
