#!/bin/sh
# Draws picture.png, the sample camera picture of the vision samples: 1280x960, 8-bit gray,
# a part on a belt (a plate with holes, a ring, a label strip and a slot) under uneven light.
# Run from this folder: sh make_picture.sh
set -e
convert -size 1280x960 -depth 8 gradient:'#3a3a3a'-'#262626' \
    -fill '#8c8c8c' -stroke '#b4b4b4' -strokewidth 3 -draw 'roundrectangle 180,160 1100,800 30,30' \
    -fill '#2e2e2e' -stroke none -draw 'circle 360,330 360,400' -draw 'circle 920,330 920,390' \
    -fill none -stroke '#dcdcdc' -strokewidth 18 -draw 'circle 640,480 640,600' \
    -fill '#d2d2d2' -stroke none -draw 'rectangle 260,640 700,720' \
    -fill '#1e1e1e' -draw 'rectangle 820,600 1010,640' \
    -fill '#505050' -font DejaVu-Sans -pointsize 40 -draw "text 290,695 'QX-2041 LOT 17'" \
    -colorspace Gray -type Grayscale -depth 8 picture.png
