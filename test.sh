#!/usr/bin/env bash
# Builds a debug build with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

BUILD_DIR=${KAVRI_TEST_BUILD_DIR:-build/test}
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVRI_SANITIZE=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
export KAVRI_TEST_RUN=1
export KAVRI_TEST_OUTPUT_DIR="$PWD/$BUILD_DIR/test-output"
mkdir -p "$KAVRI_TEST_OUTPUT_DIR"
# Leaks inside the system's own libraries (fontconfig, the X and GL stacks) are silenced by
# name in the suppression file; a leak or any other report in our code fails the run.
# Freed memory is scribbled over: Qt's own code is not instrumented, and a widget deleted while
# Qt still works inside it must crash the test rather than read what was left there.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:max_free_fill_size=4096:free_fill_byte=190"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
