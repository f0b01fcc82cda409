#!/usr/bin/env python3
"""Plays the paths a new player takes, headless, and lays one screenshot of each on a contact
sheet: the menu, the first run with its tap hint, the pause card, the revive card, the final
card, the shop's characters, the gift machine and the settings.

    python3 tools/scenes/player_sheet.py [build/flapclimb] [doc/player.png]

Offline; the sheet is composed by tools/scenes/sheet.py.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import FreshGame  # noqa: E402
from sheet import compose  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
sheet = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "doc", "player.png")
work = tempfile.mkdtemp(prefix="flapclimb-player-")
shots = []
game = FreshGame(exe, seed=3)
send = game.send


def shot(name, settle=0.0):
    if settle:
        send(cmd="advance", seconds=settle)
    shots.append(os.path.join(work, name + ".png"))
    game.screenshot(shots[-1])


def climb(floor):
    while send(cmd="static", name="GameManager.Score")["value"] < floor:
        if send(cmd="static", name="MyPlayer.isDead")["value"]:
            return
        if send(cmd="body", object="Player")["velocity"][1] < 1.0:
            send(cmd="tap")
        send(cmd="step", frames=1)


shot("01-menu", 5.5)
send(cmd="settings.set", key="currency_burgar", value=400)
send(cmd="click", path="Canvas/MainMenu/Play")
shot("02-first-run", 1.2)
climb(8)
send(cmd="click", path="Canvas/PlayMenu/Pause")
shot("03-pause", 0.5)
send(cmd="click", path="Canvas/PauseMenu/Card/Resume")
send(cmd="advance", seconds=0.3)
game.message("Player", "Die", 2)
shot("04-revive", 2.0)
shot("05-final", 6.0)
send(cmd="click", path="Canvas/GameOverMenu/FinalView/Card/Restart")
send(cmd="advance", seconds=4.5)
send(cmd="click", path="Canvas/MainMenu/Shop")
shot("06-shop", 1.0)
send(cmd="click", path="Canvas/StoreMenu/Card/Close")
send(cmd="advance", seconds=1.0)
send(cmd="click", path="Canvas/MainMenu/Gift")
shot("07-gift", 1.0)
send(cmd="click", path="Canvas/GiftShopMenu/Card/Back")
send(cmd="advance", seconds=1.0)
send(cmd="click", path="Canvas/MainMenu/Settings")
shot("08-settings", 1.0)
game.quit()

compose(shots, sheet, 4)
print(sheet)
