#!/usr/bin/env bash
# Draws the placeholder pictures of the compiled-in resources (ImageMagick). The results are
# committed; run again only to change them.
set -euo pipefail
res=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../studio/resources" && pwd)
mk() { convert -size "$1" xc:none -fill "$2" -draw "$3" "$4"; }

mk 30x30 white "line 10,10 20,20 line 20,10 10,20" "$res/images/close.png"
mk 30x30 white "rectangle 9,9 21,21" "$res/images/maximized.png"
mk 30x30 white "line 9,20 21,20" "$res/images/minimized.png"
mk 30x30 white "circle 15,15 15,8" "$res/images/infos.png"

svg() { # name, body
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">%s</svg>\n' "$2" \
        > "$res/images/$1.svg"
}
svg restore '<rect x="6" y="9" width="9" height="9" fill="none" stroke="#ffffff"/><path d="M9 9V6h9v9h-3" fill="none" stroke="#ffffff"/>'
svg run_bk_ok '<rect width="24" height="24" rx="4" fill="#06b75b"/>'
svg run_bk_ng '<rect width="24" height="24" rx="4" fill="#d9363e"/>'
svg run_bk_notrun '<rect width="24" height="24" rx="4" fill="#848484"/>'
svg run_reset '<circle cx="12" cy="12" r="8" fill="none" stroke="#0c3484" stroke-width="2"/>'
svg run_reset_disable '<circle cx="12" cy="12" r="8" fill="none" stroke="#dbdbdb" stroke-width="2"/>'
svg run_st_ok '<circle cx="12" cy="12" r="11" fill="#06b75b"/><path d="M6 12l4 4 8-8" fill="none" stroke="#ffffff" stroke-width="2"/>'
svg run_st_ng '<circle cx="12" cy="12" r="11" fill="#d9363e"/><path d="M7 7l10 10M17 7L7 17" stroke="#ffffff" stroke-width="2"/>'

# The application and dialog icon is drawn by hand: icon/logo.svg.
# The waiting strip: a light bar sliding along 316 x 31, eight frames.
frames=()
for i in 0 1 2 3 4 5 6 7; do
    x=$((i * 40))
    f=$(mktemp --suffix=.png)
    convert -size 316x31 xc:'#f0f0f0' -fill '#0c3484' -draw "rectangle $x,12 $((x + 36)),18" "$f"
    frames+=("$f")
done
convert -delay 10 -loop 0 "${frames[@]}" "$res/icon/transmitting.gif"
rm -f "${frames[@]}"

mk 16x16 '#0c3484' "polygon 8,3 14,12 2,12" "$res/libcore_res/icon/top.png"
mk 16x16 '#0c3484' "polygon 2,4 14,4 8,13" "$res/libcore_res/icon/bottom.png"
