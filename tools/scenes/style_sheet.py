#!/usr/bin/env python3
"""Climbs once with a character of each of the world's twelve styles and lays the screenshots
out on one contact sheet, in style order: 0, 1, 2, 3, 4, 6 on the first row, 7 to 12 on the
second (no character brings style 5).

    python3 tools/scenes/style_sheet.py [build/flapclimb] [doc/styles.png]

Headless and offline; the sheet is composed by tools/scenes/sheet.py.
"""
import os
import sys
import tempfile

from autoplay import Game
from sheet import compose

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# style number: the character whose look is shown for it
CHARACTER_OF_STYLE = {0: 0, 1: 2, 2: 5, 3: 16, 4: 14, 6: 9, 7: 10, 8: 11, 9: 4, 10: 3, 11: 1, 12: 26}
FLOOR = 30  # past the opening blocks, which carry no background decorations, so a screenful shows them

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
sheet = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "doc", "styles.png")
work = tempfile.mkdtemp(prefix="flapclimb-styles-")
shots = []
for style, character in CHARACTER_OF_STYLE.items():
    game = Game(exe, settings={"PlayerSelect": character})
    game.play()
    game.climb_to(FLOOR)
    shots.append(os.path.join(work, "style_%02d.png" % style))
    game.screenshot(shots[-1])
    game.quit()

compose(shots, sheet, 6)
print(sheet)
