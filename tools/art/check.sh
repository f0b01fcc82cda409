#!/bin/sh
# Rasterise every sprite through SDL2_image and lay them out on contact sheets.
#   tools/art/check.sh [WORKDIR]      (default /tmp/art-work; nothing lands in the repo)
set -eu
cd "$(dirname "$0")/../.."
WORK=${1:-/tmp/art-work}
mkdir -p "$WORK/png" "$WORK/sheets"
cc -O2 -Wall -Wextra -o "$WORK/svgcheck" tools/art/svgcheck.c $(pkg-config --cflags --libs sdl2 SDL2_image)
CHECK="$WORK/svgcheck"
S=assets/sprites
FRAMES="hang flap_up flap_down turn dead"

chars() { # chars FIRST LAST: one row per character, one column per frame
    n=$1
    while [ "$n" -le "$2" ]; do
        for f in $FRAMES; do printf '%s/characters/%02d/%s.svg\n' "$S" "$n" "$f"; done
        n=$((n + 1))
    done
}

$CHECK -o "$WORK/png" -s "$WORK/sheets/characters_00-11.png" -z 140 -c 5 $(chars 0 11) >"$WORK/check.log"
$CHECK -s "$WORK/sheets/characters_12-22.png" -z 140 -c 5 $(chars 12 22) >>"$WORK/check.log"
$CHECK -s "$WORK/sheets/characters_23-33.png" -z 140 -c 5 $(chars 23 33) >>"$WORK/check.log"
for f in $FRAMES; do
    $CHECK -s "$WORK/sheets/characters_$f.png" -z 140 -c 9 $S/characters/*/$f.svg >>"$WORK/check.log"
done
$CHECK -o "$WORK/png" -s "$WORK/sheets/skies.png" -z 300 -c 4 $S/world/sky_*.svg >>"$WORK/check.log"
$CHECK -o "$WORK/png" -s "$WORK/sheets/walls.png" -z 150 -c 4 $S/world/wall_*.svg >>"$WORK/check.log"
# each wall again as a butted 3 x 3 block, to show the seams
for w in $S/world/wall_*.svg; do
    $CHECK -s "$WORK/sheets/tiled_$(basename "$w" .svg).png" -z 150 -c 3 -p 0 $w $w $w $w $w $w $w $w $w \
        >>"$WORK/check.log"
done
$CHECK -o "$WORK/png" -s "$WORK/sheets/world.png" -z 200 -c 6 \
    $(ls $S/world/*.svg | grep -v -e /sky_ -e /wall_ -e /deco_) >>"$WORK/check.log"
$CHECK -o "$WORK/png" -s "$WORK/sheets/deco.png" -z 150 -c 6 $S/world/deco_*.svg >>"$WORK/check.log"
$CHECK -o "$WORK/png" -s "$WORK/sheets/ui.png" -z 200 -c 6 $S/ui/*.svg >>"$WORK/check.log"
$CHECK -d -s "$WORK/sheets/ui_dark.png" -z 200 -c 6 $S/ui/*.svg >>"$WORK/check.log"
echo "$(grep -c . "$WORK/check.log") rasterised; sheets in $WORK/sheets"
