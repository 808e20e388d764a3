#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in the `sanitize` preset's build (build-sanitize/, shared with the sanitizer suite) and runs
# each on a copy of its seed corpus. The targets share FUZZ_TOTAL_SECONDS (default 63)
# equally; FUZZ_SECONDS sets each target's time instead. FUZZ_TARGETS="a b" runs only those.
# A crash, leak, time-out or sanitizer report fails the run and leaves the input in
# build-sanitize/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=build-sanitize
JOBS=${JOBS:-$(nproc)}
read -r -a TARGETS <<<"${FUZZ_TARGETS:-layout plist fnt settings version zip particle language script mgdatas props kit}"
TOTAL=${FUZZ_TOTAL_SECONDS:-63}
SECONDS_EACH=${FUZZ_SECONDS:-$(( TOTAL / ${#TARGETS[@]} > 1 ? TOTAL / ${#TARGETS[@]} : 1 ))}

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS="suppressions=$PWD/cmake/ubsan.supp:print_stacktrace=1:halt_on_error=1"
status=0
for t in "${TARGETS[@]}"; do
  work="$BUILD/fuzz-work/$t"
  rm -rf "$work"
  mkdir -p "$work" "$BUILD/fuzz-artifacts"
  cp tests/fuzz/corpus/"$t"/* "$work"/
  case "$t" in
    layout) cp assets/layouts/*.layout.json "$work"/ 2>/dev/null || true ;;
    particle) cp assets/data/Particle/*.plist "$work"/ 2>/dev/null || true ;;
    language) cp assets/data/Config/Language_*.json "$work"/ 2>/dev/null || true ;;
    script) cp tests/e2e/*.script "$work"/ 2>/dev/null || true ;;
    props) cp assets/data/Config/Data_Prop.json "$work"/ ;;
  esac
  echo "fuzz_$t: ${SECONDS_EACH}s"
  if ! "$BUILD/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$BUILD/fuzz-artifacts/$t-" -print_final_stats=1 "$work" 2>"$BUILD/fuzz-$t.log"; then
    tail -n 60 "$BUILD/fuzz-$t.log"
    echo "fuzz_$t: FAILED (input in $BUILD/fuzz-artifacts/)"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$BUILD/fuzz-$t.log" | sed "s/^/fuzz_$t: /" || true
  fi
done
exit $status
