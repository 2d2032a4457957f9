#!/bin/bash
# Remakes data/samples/images/demo-reader.pgm.gz, the picture of the demo image reader: a
# 1280x960 grey scene with a QR code and a Code 128 (zint), put together by ImageMagick.
# The pixel at (3,2) is 7 on a background of 230, so a test can tell the picture's
# orientation and that it arrived unscaled.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
out=${1:-$root/data/samples/images/demo-reader.pgm.gz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zint --barcode=58 --scale=6 --whitesp=2 --vwhitesp=2 --data="QUORBIX DEMO READER" -o "$work/qr.png"
zint --barcode=20 --scale=1.5 --height=100 --whitesp=10 --data="VX-1280-960" -o "$work/c128.png"
convert -size 1280x960 xc:'gray(230)' \
    "$work/qr.png" -geometry +140+300 -composite \
    "$work/c128.png" -geometry +640+360 -composite \
    -fill 'gray(7)' -draw 'point 3,2' \
    -colorspace Gray -depth 8 "$work/demo.pgm"
identify -format '%w %h %[depth]\n' "$work/demo.pgm" | grep -qx '1280 960 8'
mkdir -p "$(dirname "$out")"
gzip -9 -n -c "$work/demo.pgm" > "$out"
echo "$out"
