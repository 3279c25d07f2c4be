#!/usr/bin/env bash
# Draws the application icon's PNG sizes (hicolor theme) and the macOS icon file from the one SVG
# source, packaging/icons/hicolor/scalable/apps/io.zorvane.Zorvane.svg. The outputs are committed;
# run this again only after changing the SVG. Needs rsvg-convert (Debian: librsvg2-bin) or,
# failing that, ImageMagick's convert with SVG support.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
svg="$here/icons/hicolor/scalable/apps/io.zorvane.Zorvane.svg"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

render() {  # render SIZE OUT
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio "$svg" --output "$2"
  else
    convert -background none -density 384 "$svg" -resize "$1x$1" "$2"
  fi
}

for size in 16 24 32 48 64 128 256; do
  dir="$here/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  render "$size" "$dir/io.zorvane.Zorvane.png"
done

# macOS: an .icns holding PNGs of 16 to 1024 pixels (type codes of Apple's icon family format).
for size in 16 32 64 128 256 512 1024; do
  render "$size" "$scratch/$size.png"
done
python3 - "$scratch" "$here/macos/Zorvane.icns" <<'PY'
import struct, sys
scratch, out = sys.argv[1], sys.argv[2]
types = [("icp4", 16), ("icp5", 32), ("icp6", 64), ("ic07", 128), ("ic08", 256), ("ic09", 512), ("ic10", 1024)]
body = b""
for code, size in types:
    with open(f"{scratch}/{size}.png", "rb") as f:
        png = f.read()
    body += code.encode("ascii") + struct.pack(">I", len(png) + 8) + png
with open(out, "wb") as f:
    f.write(b"icns" + struct.pack(">I", len(body) + 8) + body)
PY
echo "Icons written under $here/icons/hicolor and $here/macos/Zorvane.icns"
