#!/usr/bin/env python3
"""Plays the game headless through the automation protocol and saves the screenshots of a run:
the main menu, a climb at about floor 30, the revive offer and the final game-over view.

    python3 tools/scenes/screenshots.py [build/flapclimb] [out-dir]

The character climbs by flapping whenever its upward speed falls below 1, and is revived with
burgers when it dies on the way.
"""
import os
import sys

from autoplay import Game

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
out = sys.argv[2] if len(sys.argv) > 2 else "screenshots"
os.makedirs(out, exist_ok=True)
game = Game(exe)
game.send(cmd="advance", seconds=2.6)
game.screenshot(os.path.join(out, "main_menu.png"))
game.send(cmd="click", path="Canvas/MainMenu/Play")
game.send(cmd="advance", seconds=0.8)
game.climb_to(30)
game.screenshot(os.path.join(out, "run_floor_30.png"))
game.send(cmd="send", object="Player", message="Die", arg=2)
game.send(cmd="advance", seconds=2.0)
game.screenshot(os.path.join(out, "revive_offer.png"))
game.send(cmd="advance", seconds=5.5)
game.screenshot(os.path.join(out, "game_over.png"))
game.quit()
