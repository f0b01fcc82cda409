#!/usr/bin/env python3
"""Plays a climb headless and saves a screenshot of each effect as a player meets it: a burger's
sparkle, a floor label lit as the character passes it, a hundredth floor's label with its
burst, a power-up's burst, a bird's puff and the death bubble. Then reports what the scene holds (`stats`).

    python3 tools/scenes/effect_shots.py [build/flapclimb] [out-dir]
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
data = tempfile.mkdtemp(prefix="flapclimb-fx-")
game = Game(exe, "--seed", "5", "--data-dir", data, "--config", "ads.mode=never")
send = game.send


def shot(name):
    send(cmd="screenshot", file=os.path.join(out, name))
    print(os.path.join(out, name))


def found(name):
    return send(cmd="find", name=name)["objects"]


def player():
    return send(cmd="find", name="Player")["objects"][0]["position"]


def climb_frame():
    if send(cmd="body", object="Player")["velocity"][1] < 1.0:
        send(cmd="tap")
    send(cmd="step", frames=1)


send(cmd="advance", seconds=2.6)
send(cmd="click", path="Canvas/MainMenu/Play")
send(cmd="advance", seconds=0.8)
wanted = {"burger_sparkle.png", "floor_label_lit.png"}
for _ in range(60 * 60):
    if not wanted or send(cmd="static", name="MyPlayer.isDead")["value"]:
        break
    climb_frame()
    if "burger_sparkle.png" in wanted and found("BurgerSparkle"):
        send(cmd="step", frames=4)
        shot("burger_sparkle.png")
        wanted.discard("burger_sparkle.png")
    labels = [o for o in found("FloorLabel") if abs(o["position"][1] - player()[1]) < 0.6]
    if "floor_label_lit.png" in wanted and labels:
        send(cmd="step", frames=3)
        shot("floor_label_lit.png")
        wanted.discard("floor_label_lit.png")
print("not met:", sorted(wanted) or "none")

# A shield started as the stock button starts it; the climb goes on under it until it is over.
game.message("Player", "ShieldStart")
send(cmd="step", frames=5)
shot("powerup_burst.png")
for _ in range(int(8.5 * 60)):
    climb_frame()

# A hundredth floor, reached on jets up the centre line: its label lights up and sets off its burst.
while send(cmd="static", name="GameManager.Score")["value"] < 100:
    game.message("Player", "JetStart")
    x, y, z = player()
    send(cmd="place", object="Player", position=[0, y, z])
    send(cmd="step", frames=3)
send(cmd="step", frames=9)
shot("hundredth_floor.png")

# A bird's puff, where one would die beside the character, then the death a hazard gives.
x, y, _ = player()
game.message("FxManager", "BirdDieFx", [1.2, y + 1, 2])
send(cmd="step", frames=8)
shot("bird_puff.png")
game.message("Player", "Die", 2)
send(cmd="step", frames=int(0.45 * 60) + 5)
shot("death_bubble.png")
print(send(cmd="stats"))
game.quit()
shutil.rmtree(data, ignore_errors=True)
