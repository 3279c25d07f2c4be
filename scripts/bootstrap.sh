#!/usr/bin/env bash
# Installs what Zorvane needs on Debian 12 (when missing), then configures and builds.
# Usage: scripts/bootstrap.sh [BUILD_DIR] [extra cmake arguments...]
#        scripts/bootstrap.sh --list-packages   (prints the Debian packages it installs, one a line)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Every library the build links must come from one of these or from their dependencies (a test
# checks the link lines against this list). zlib1g-dev is named because libxlsxwriter's
# pkg-config line links -lz while libxlsxwriter-dev does not depend on it.
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6network6 libxkbcommon-dev nlohmann-json3-dev libsimdjson-dev libxxhash-dev libxlsxwriter-dev zlib1g-dev pkg-config
  fonts-noto-cjk fonts-material-design-icons-iconfont qt6-translations-l10n xvfb xauth imagemagick python3 python3-openpyxl openssl ccache
  dpkg-dev file desktop-file-utils appstream dbus-daemon clang libclang-rt-14-dev lld)

if [ "${1:-}" = "--list-packages" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
build_dir="${1:-$here/build}"
shift || true

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir"
