#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program's icon (data/icons/quindle.svg) into the PNG sizes that
# are installed and compiled into the program, and the file-type icons that
# stand in where the icon theme has none (data/icons/types/*.svg). The PNGs are committed, so a
# build needs no SVG renderer; run this after changing the SVG.
# Needs rsvg-convert (apt-get install librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
svg=$root/data/icons/quindle.svg
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$root/data/icons/quindle-$size.png"
done
cp "$root/data/icons/quindle-48.png" "$root/GUI/icons/quindle-48.png"
cp "$root/data/icons/quindle-256.png" "$root/GUI/icons/quindle-256.png"
for svg in "$root"/data/icons/types/*.svg; do
  name=$(basename "$svg" .svg)
  for size in 16 32; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$root/GUI/icons/types/$name-$size.png"
  done
done
