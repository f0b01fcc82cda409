#!/usr/bin/env python3
"""Plays the game headless through the automation protocol and saves the screenshots of a run:
the main menu, a climb at about floor 30, the revive offer and the final game-over view.

    python3 tools/scenes/screenshots.py [build/flapclimb] [out-dir]

The character climbs by flapping whenever its upward speed falls below 1, and is revived with
burgers when it dies on the way.
"""
from autoplay import Game
from automation import screenshot_game

game, shot = screenshot_game(Game, seed=5)
send = game.send
send(cmd="advance", seconds=2.6)
shot("main_menu.png")
send(cmd="click", path="Canvas/MainMenu/Play")
send(cmd="advance", seconds=0.8)
game.climb_to(30)
shot("run_floor_30.png")
send(cmd="send", object="Player", message="Die", arg=2)
shot("revive_offer.png", 2.0)
shot("game_over.png", 5.5)
game.quit()
