#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own folder (build-fuzz) and runs each one
# for SECONDS (default 20) on a copy of its seed corpus. Exits non-zero when a target finds a
# crash, a leak or a hang; the input that did it is left in <build>/artifacts/<target>/.
# With FUZZ_BUILD_DIR set to a configured sanitized build compiled by clang (the test script's
# build-asan), the targets are built and run there instead, over the core already compiled.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_json_file fuzz_history_line fuzz_text_formats fuzz_project_folder)
fi

if [ -n "${FUZZ_BUILD_DIR:-}" ]; then
  build_dir="$FUZZ_BUILD_DIR"
else
  build_dir="$here/build-fuzz"
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  CC=clang CXX=clang++ cmake -S "$here" -B "$build_dir" -G Ninja -DZORVANE_FUZZ=ON \
    -DZORVANE_UNITY_BUILD=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$build_dir" --target "${targets[@]}"

# The targets run side by side, as many at a time as there are cores; each reports when done.
parallel="$(nproc 2>/dev/null || echo 2)"
_run() {
  local target="$1"
  local corpus="$build_dir/corpus/$target"
  local artifacts="$build_dir/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  # New inputs go to the working corpus; the seeds in the source tree stay as they are.
  if "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" "$here/fuzz/corpus/$target" 2>"$build_dir/$target.log"; then
    echo "== $target: ${seconds}s"
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build_dir/$target.log" || true
  else
    echo "== $target: FAILED"
    tail -n 40 "$build_dir/$target.log"
    touch "$build_dir/$target.failed"
  fi
}

for target in "${targets[@]}"; do
  rm -f "$build_dir/$target.failed"
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  _run "$target" &
done
wait
failed=()
for target in "${targets[@]}"; do
  if [ -e "$build_dir/$target.failed" ]; then failed+=("$target"); fi
done

if ((${#failed[@]})); then
  echo "Failed: ${failed[*]} (inputs in $build_dir/artifacts/)" >&2
  exit 1
fi
echo "All fuzz targets ran ${seconds}s without findings."
