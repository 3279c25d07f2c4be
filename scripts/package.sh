#!/usr/bin/env bash
# Builds the Debian package of Zorvane (a release build without tests or benchmarks, in
# build-package/) and installs it with apt, so "Zorvane" appears in the desktop's application
# menu and zorvane / zorvane-cli are on the search path. Remove it again with
# `sudo apt-get remove zorvane`.
# Usage: scripts/package.sh [--no-install]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$here/build-package"

"$here/scripts/bootstrap.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DZORVANE_BUILD_TESTS=OFF -DZORVANE_BUILD_BENCH=OFF
rm -f "$build_dir"/zorvane_*.deb
(cd "$build_dir" && cpack -G DEB)
deb="$(ls "$build_dir"/zorvane_*.deb)"
echo "Package: $deb"

if [ "${1:-}" != "--no-install" ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "$deb"
fi
