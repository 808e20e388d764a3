#!/usr/bin/env bash
# Checks the engine's module order on the built archives: every eng symbol a module leaves
# undefined must be defined in the module itself or in a module it may call. A symbol found
# only in another engine module is a call against the order and fails the check.
#   module_order.sh NM name=archive... -- name:dep,dep ...
set -euo pipefail
nm=$1
shift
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
  "$nm" -C -u "${lib[$m]}" | awk 'NF >= 2 { $1 = ""; sub(/^ /, ""); print }' | grep 'eng::' | sort -u >"$tmp/$m.undef" || true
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
  echo "engine modules call against their order:"
  head -n 40 "$tmp/violations"
  exit 1
fi
echo "engine module order holds for: $*"
