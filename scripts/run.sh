#!/usr/bin/env bash
# Sets everything up, writes the demo project into a scratch folder and runs Zorvane on it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/bootstrap.sh" "$here/build"

demo="${ZORVANE_DEMO_DIR:-${TMPDIR:-/tmp}/zorvane-demo}"
python3 "$here/scripts/make_demo_project.py" "$demo"
echo "Demo project: $demo"
KOVEX_BASE="$demo" "$here/build/src/zorvane-cli" snapshot --root "$demo"
