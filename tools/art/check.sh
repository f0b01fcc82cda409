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

# one pass over everything for the log and the PNGs; the sheets below only lay them out
$CHECK -o "$WORK/png" $(find $S -name '*.svg' | sort) >"$WORK/check.log"
sheet() { name=$1; shift; $CHECK -s "$WORK/sheets/$name.png" "$@" >/dev/null; }

sheet characters_00-11 -z 140 -c 5 $(chars 0 11)
sheet characters_12-22 -z 140 -c 5 $(chars 12 22)
sheet characters_23-33 -z 140 -c 5 $(chars 23 33)
for f in $FRAMES; do
    sheet characters_$f -z 140 -c 9 $S/characters/*/$f.svg
done
sheet skies -z 300 -c 4 $S/world/sky_*.svg
sheet styles -d -z 300 -c 4 $S/styles/*.svg
# each wall as a butted 3 x 3 block, to show the seams, then the four blocks together
for w in $S/world/wall_*.svg; do
    sheet "tiled_$(basename "$w" .svg)" -z 150 -c 3 -p 0 $w $w $w $w $w $w $w $w $w
done
sheet walls -z 450 -c 2 -p 10 "$WORK"/sheets/tiled_wall_*.png
sheet world -z 200 -c 6 $(ls $S/world/*.svg | grep -v -e /sky_ -e /wall_ -e /deco_)
sheet deco -z 150 -c 6 $S/world/deco_*.svg
sheet creatures -z 160 -c 6 $S/creatures/*.svg
sheet ui -z 200 -c 6 $S/ui/*.svg
sheet ui_dark -d -z 200 -c 6 $S/ui/*.svg
echo "$(grep -c . "$WORK/check.log") SVGs rasterised; sheets in $WORK/sheets"
