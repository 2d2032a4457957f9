#!/bin/sh
# Draws the three sample training pictures of the annotation viewer (ImageMagick).
# Two 640x480 parts on a belt and one 1000x500 label with text for OCR annotation.
set -e
cd "$(dirname "$0")"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
convert -size 640x480 gradient:'#3a3f45-#1f2226' \
    -fill '#c8ccd0' -stroke '#5a6068' -strokewidth 3 -draw 'rectangle 80,90 300,260' \
    -fill '#b04a3a' -stroke none -draw 'circle 450,180 450,110' \
    -fill none -stroke '#e0c040' -strokewidth 10 -draw 'circle 200,380 200,330' \
    -stroke '#9aa0a8' -strokewidth 4 -draw 'line 360,330 600,430' \
    -depth 8 part_01.png
convert -size 640x480 xc:'#2b2e33' \
    -fill '#8fa3b8' -draw 'polygon 120,80 300,60 340,220 160,250' \
    -fill '#d8d8d0' -draw 'circle 480,300 480,240' \
    -fill '#2b2e33' -draw 'circle 480,300 480,275' \
    -fill '#c06030' -draw 'rectangle 60,330 260,420' \
    -depth 8 part_02.png
convert -size 1000x500 xc:'#f2f0ea' \
    -fill '#202020' -font "$FONT" -pointsize 90 -annotate +80+170 'A1 B7' \
    -pointsize 60 -annotate +80+320 'LOT 2041' \
    -stroke '#202020' -strokewidth 4 -fill none -draw 'rectangle 40,40 960,460' \
    -colorspace Gray -depth 8 label_03.png
