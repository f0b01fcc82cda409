#!/usr/bin/env python3
"""Climbs headless to floor 2,000 on one jet after another, up the centre line, and prints what
the scene holds (`stats`: objects, physics bodies, drawers, running sequences) on the way, to
show that a run that cleans up after itself stays the same size however high it goes.

    python3 tools/scenes/climb_stats.py [build/flapclimb] [floor ...]
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import Game  # noqa: E402

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
floors = [int(f) for f in sys.argv[2:]] or [20, 100, 500, 1000, 2000]
data = tempfile.mkdtemp(prefix="flapclimb-stats-")
game = Game(exe, "--seed", "5", "--data-dir", data, "--config", "ads.mode=never")
send = game.send

send(cmd="advance", seconds=2.6)
send(cmd="click", path="Canvas/MainMenu/Play")
send(cmd="advance", seconds=0.8)
print(f"{'floor':>6} {'objects':>8} {'bodies':>7} {'drawers':>8} {'sequences':>10} {'game s':>7}")
for floor in floors:
    while (score := send(cmd="static", name="GameManager.Score")["value"]) < floor:
        if send(cmd="static", name="MyPlayer.isDead")["value"]:
            sys.exit(f"the character died at floor {score}")
        # A jet may start while the last one clears the way: the character is never left unguarded.
        # It rises on the centre line, where no box sits to hold it under.
        game.message("Player", "JetStart")
        x, y, z = send(cmd="find", name="Player")["objects"][0]["position"]
        send(cmd="place", object="Player", position=[0, y, z])
        send(cmd="advance", seconds=0.1)
    s = send(cmd="stats")
    t = send(cmd="step", frames=0)["time"]
    print(f"{score:>6} {s['objects']:>8} {s['bodies']:>7} {s['drawers']:>8} {s['sequences']:>10} {t:>7.0f}", flush=True)
game.quit()
shutil.rmtree(data, ignore_errors=True)
