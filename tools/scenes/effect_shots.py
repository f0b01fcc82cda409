#!/usr/bin/env python3
"""Plays a climb headless and saves a screenshot of each effect as a player meets it: a burger's
sparkle, a floor label lit as the character passes it, a power-up's burst, a hundredth floor's
label with its burst, a bird's puff and the death bubble. Then prints what the scene holds.

    python3 tools/scenes/effect_shots.py [build/flapclimb] [out-dir]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from autoplay import Game  # noqa: E402
from automation import screenshot_game  # noqa: E402

game, shot = screenshot_game(make=Game)
send = game.send


def found(name):
    return send(cmd="find", name=name)["objects"]


def player():
    return found("Player")[0]["position"]


game.play()
wanted = {"burger_sparkle.png", "floor_label_lit.png"}
for _ in range(60 * 60):
    if not wanted or send(cmd="static", name="MyPlayer.isDead")["value"]:
        break
    game.flap_or_step()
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
    game.flap_or_step()

# A hundredth floor, reached on jets: its label lights up and sets off its burst.
if not game.ride_jets_to(100):
    sys.exit("the character died on the way to floor 100")
send(cmd="step", frames=9)
shot("hundredth_floor.png")

# A bird's puff, where one would die beside the character, then the death a hazard gives.
_, y, _ = player()
game.message("FxManager", "BirdDieFx", [1.2, y + 1, 2])
send(cmd="step", frames=8)
shot("bird_puff.png")
game.message("Player", "Die", 2)
send(cmd="step", frames=int(0.45 * 60) + 5)
shot("death_bubble.png")
print(send(cmd="stats"))
game.quit()
