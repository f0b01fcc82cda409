#!/usr/bin/env python3
"""Plays the game headless through the automation protocol and saves the screenshots of a run:
the main menu, a climb at about floor 30, the revive offer and the final game-over view.

    python3 tools/scenes/screenshots.py [build/flapclimb] [out-dir]

The character climbs by flapping whenever its upward speed falls below 1, and is revived with
burgers when it dies on the way.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import Game  # noqa: E402

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
out = sys.argv[2] if len(sys.argv) > 2 else "screenshots"
os.makedirs(out, exist_ok=True)
data = tempfile.mkdtemp(prefix="flapclimb-shots-")
game = Game(exe, "--seed", "5", "--data-dir", data, "--config", "ads.mode=never")
send = game.send


def shot(name):
    send(cmd="screenshot", file=os.path.join(out, name))
    print(os.path.join(out, name))


send(cmd="advance", seconds=2.6)
shot("main_menu.png")
send(cmd="click", path="Canvas/MainMenu/Play")
send(cmd="advance", seconds=0.8)
while send(cmd="static", name="GameManager.Score")["value"] < 30:
    if send(cmd="static", name="MyPlayer.isDead")["value"]:
        send(cmd="settings.set", key="currency_burgar", value=5000)
        send(cmd="advance", seconds=2.0)
        send(cmd="click", path="Canvas/GameOverMenu/ReviveView/BurgerRevive")
        send(cmd="advance", seconds=1.3)
        continue
    if send(cmd="body", object="Player")["velocity"][1] < 1.0:
        send(cmd="tap")
    send(cmd="step", frames=1)
shot("run_floor_30.png")
send(cmd="send", object="Player", message="Die", arg=2)
send(cmd="advance", seconds=2.0)
shot("revive_offer.png")
send(cmd="advance", seconds=5.5)
shot("game_over.png")
game.quit()
shutil.rmtree(data, ignore_errors=True)
