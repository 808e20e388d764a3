#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each on a copy of its seed corpus. The targets share FUZZ_TOTAL_SECONDS (default
# 63) equally; FUZZ_SECONDS sets each target's time instead. FUZZ_TARGETS="a b" runs only
# those. A crash, leak, time-out or sanitizer report fails the run and leaves the input in
# <build>/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
read -r -a TARGETS <<<"${FUZZ_TARGETS:-layout plist fnt settings version zip particle language script mgdatas props kit}"
TOTAL=${FUZZ_TOTAL_SECONDS:-63}
SECONDS_EACH=${FUZZ_SECONDS:-$(( TOTAL / ${#TARGETS[@]} > 1 ? TOTAL / ${#TARGETS[@]} : 1 ))}

# Debian's RapidJSON trips clang's pointer-overflow check inside its own stack (see
# cmake/ubsan.supp): that one check is made recoverable and suppressed, every other is fatal.
SAN="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -fsanitize-recover=pointer-overflow"
# Line tables are all a crash report needs, and -O1 runs nearly as fast as -O2: together they
# build the targets in about half the time of -O2 -g.
cmake -S . -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DMIRABEL_FUZZ=ON -DMIRABEL_SANITIZE=OFF -DMIRABEL_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$SAN -fsanitize=fuzzer-no-link" "-DCMAKE_CXX_FLAGS=$SAN -fsanitize=fuzzer-no-link" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"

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
