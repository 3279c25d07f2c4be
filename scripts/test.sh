#!/usr/bin/env bash
# Sets everything up, then runs the whole test suite twice: a normal build and a build with
# AddressSanitizer + UndefinedBehaviorSanitizer; then each fuzz target for a short while.
# Each stage prints its wall time.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc 2>/dev/null || echo 2)"
# Most tests spend their time waiting on events and child processes: two per core keep the
# cores busy (about 90 % instead of 60 % with one per core).
test_jobs=$((jobs * 2))

# The compiler cache (installed by the bootstrap) keys objects on paths relative to the checkout,
# so another clone of the repository on the same machine reuses them.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

_stage() {
  local start=$SECONDS
  "$@"
  echo "== $((SECONDS - start)) s: $*"
}

# A first build compiles the Qt targets a batch of sources at a time (see README). Line tables
# are all the debug information a failing test's report needs, and much cheaper to produce.
_stage "$here/scripts/bootstrap.sh" "$here/build" -DZORVANE_UNITY_BUILD=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
_stage ctest --test-dir "$here/build" --output-on-failure -j "$test_jobs"

# Line tables are enough for the sanitizers' stack traces and much cheaper than full debug info.
# Clang (installed by the bootstrap for the fuzz targets) compiles the sanitized build about a
# third faster than GCC.
CC=clang CXX=clang++ _stage "$here/scripts/bootstrap.sh" "$here/build-asan" -DZORVANE_SANITIZE=ON -DZORVANE_BUILD_BENCH=OFF -DZORVANE_UNITY_BUILD=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  _stage ctest --test-dir "$here/build-asan" --output-on-failure -j "$test_jobs"

# The sanitized build holds the fuzz targets too (clang compiled it), over the same core.
if [ -x "$here/scripts/fuzz.sh" ]; then
  FUZZ_BUILD_DIR="$here/build-asan" _stage "$here/scripts/fuzz.sh" 20
fi
echo "== total $SECONDS s"
