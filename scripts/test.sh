#!/usr/bin/env bash
# Sets everything up, then runs the whole test suite twice: a normal build and a
# build with AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc 2>/dev/null || echo 2)"

"$here/scripts/bootstrap.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

"$here/scripts/bootstrap.sh" "$here/build-asan" -DZORVANE_SANITIZE=ON -DZORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"
