#!/usr/bin/env bash
# Checks a library order on the built archives (the engine's modules, the game's layers):
# every symbol a library leaves undefined must be defined in the library itself or in one it
# may call. A symbol found only in another library of the set is a call against the order
# and fails the check. --symbols limits the undefined symbols looked at (the engine's: eng::).
#   module_order.sh NM [--symbols REGEX] name=archive... -- name:dep,dep ...
set -euo pipefail
nm=$1
shift
symbols=.
if [ "$1" = "--symbols" ]; then
  symbols=$2
  shift 2
fi
declare -A lib
while [ "$1" != "--" ]; do
  lib[${1%%=*}]=${1#*=}
  shift
done
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for m in "${!lib[@]}"; do
  "$nm" -C --defined-only "${lib[$m]}" |
    awk 'NF >= 3 && $2 ~ /^[TDBRVW]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u >"$tmp/$m.def"
  "$nm" -C -u "${lib[$m]}" | awk 'NF >= 2 { $1 = ""; sub(/^ /, ""); print }' | grep -E -- "$symbols" | sort -u >"$tmp/$m.undef" || true
done
for entry in "$@"; do
  m=${entry%%:*}
  deps=${entry#*:}
  cp "$tmp/$m.def" "$tmp/allowed"
  for d in ${deps//,/ }; do cat "$tmp/$d.def" >>"$tmp/allowed"; done
  sort -u -o "$tmp/allowed" "$tmp/allowed"
  comm -23 "$tmp/$m.undef" "$tmp/allowed" >"$tmp/missing"
  for other in "${!lib[@]}"; do
    comm -12 "$tmp/missing" "$tmp/$other.def" | sed "s/^/$m -> $other: /"
  done
done >"$tmp/violations"
if [ -s "$tmp/violations" ]; then
  echo "libraries call against their order:"
  head -n 40 "$tmp/violations"
  exit 1
fi
echo "the order holds for: $*"
