#!/usr/bin/env bash
# Sets everything up, writes the demo project into a scratch folder and opens Zorvane on it.
# Without a display it says so and renders every page to PNG files instead.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/bootstrap.sh" "$here/build"

demo="${ZORVANE_DEMO_DIR:-${TMPDIR:-/tmp}/zorvane-demo}"
python3 "$here/scripts/make_demo_project.py" "$demo"
# The demo pipeline behind "触发完整系统刷新": Zorvane runs scripts/refresh_full_pipeline.py
# inside the project folder; it rewrites the reports with the current time.
cp "$here/scripts/refresh_full_pipeline.py" "$here/scripts/make_demo_project.py" "$demo/scripts/"
echo "Demo project: $demo"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ "$(uname)" = "Darwin" ]; then
  if [ "$(uname)" = "Darwin" ] && [ -d "$here/build/src/Zorvane.app" ]; then
    KOVEX_BASE="$demo" exec "$here/build/src/Zorvane.app/Contents/MacOS/Zorvane"
  fi
  KOVEX_BASE="$demo" exec "$here/build/src/zorvane"
fi

out="${ZORVANE_SCREENS_DIR:-$demo/screens}"
mkdir -p "$out"
echo "No display found (DISPLAY is not set): rendering every page to PNG files in $out instead."
for page in dashboard shadow alerts history status account settings; do
  "$here/build/src/zorvane-cli" render --root "$demo" --page "$page" --out "$out/$page.png"
  echo "  $out/$page.png"
done
echo "Open them with any image viewer, or run scripts/run.sh on a machine with a display."
