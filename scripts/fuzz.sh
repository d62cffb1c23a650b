#!/usr/bin/env bash
# A long fuzzing run of one harness (fuzz/<name>_fuzz.cpp) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer. Usage: scripts/fuzz.sh <name> [seconds]   (default 600)
# New inputs go to build/fuzz/corpus/<name>; a failing input is written to build/fuzz/ as
# crash-*, leak-* or timeout-*: copy it into fuzz/regressions/<name>/ once the fault is mended,
# so that ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?"usage: scripts/fuzz.sh <name> [seconds]; names: $(ls fuzz/*_fuzz.cpp | sed 's|fuzz/||; s|_fuzz.cpp||' | tr '\n' ' ')"}
seconds=${2:-600}
[ -f "fuzz/${name}_fuzz.cpp" ] || { echo "no harness fuzz/${name}_fuzz.cpp" >&2; exit 2; }
./scripts/install-deps.sh
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)" >&2; exit 1; }

BUILD_DIR=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVRI_BUILD_FUZZ=ON \
  -DKAVRI_BUILD_TESTS=OFF -DKAVRI_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "fuzz_${name}"

corpus="$BUILD_DIR/corpus/$name"
mkdir -p "$corpus"
export QT_QPA_PLATFORM=offscreen KAVRI_TEST_RUN=1
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
seeds=()
for dir in "fuzz/corpus/$name" "fuzz/regressions/$name"; do
  [ -d "$dir" ] && seeds+=("$PWD/$dir")
done
cd "$BUILD_DIR"
exec "./fuzz/fuzz_${name}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "corpus/$name" "${seeds[@]}"
