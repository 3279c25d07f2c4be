#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own folder (build-fuzz) and runs each one
# for SECONDS (default 20) on a copy of its seed corpus. Exits non-zero when a target finds a
# crash, a leak or a hang; the input that did it is left in build-fuzz/artifacts/<target>/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
build_dir="$here/build-fuzz"
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_json_file fuzz_history_line fuzz_text_formats fuzz_project_folder)
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build_dir" -G Ninja -DZORVANE_FUZZ=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --target "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  artifacts="$build_dir/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: ${seconds}s"
  # New inputs go to the working corpus; the seeds in the source tree stay as they are.
  if ! "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" "$here/fuzz/corpus/$target" 2>"$build_dir/$target.log"; then
    failed+=("$target")
    tail -n 40 "$build_dir/$target.log"
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build_dir/$target.log" || true
  fi
done

if ((${#failed[@]})); then
  echo "Failed: ${failed[*]} (inputs in $build_dir/artifacts/)" >&2
  exit 1
fi
echo "All fuzz targets ran ${seconds}s without findings."
