#!/usr/bin/env python3
"""Climbs headless to floor 2,000 on one jet after another, up the centre line, and prints what
the scene holds (`stats`: objects, physics bodies, drawers, running sequences) on the way, to
show that a run that cleans up after itself stays the same size however high it goes.

    python3 tools/scenes/climb_stats.py [build/flapclimb] [floor ...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from autoplay import Game  # noqa: E402

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
floors = [int(f) for f in sys.argv[2:]] or [20, 100, 500, 1000, 2000]
game = Game(exe)
send = game.send
game.play()
print(f"{'floor':>6} {'objects':>8} {'bodies':>7} {'drawers':>8} {'sequences':>10} {'game s':>7}")
for floor in floors:
    if not game.ride_jets_to(floor, frames=6):
        sys.exit(f"the character died at floor {send(cmd='static', name='GameManager.Score')['value']}")
    score = send(cmd="static", name="GameManager.Score")["value"]
    s = send(cmd="stats")
    t = send(cmd="step", frames=0)["time"]
    print(f"{score:>6} {s['objects']:>8} {s['bodies']:>7} {s['drawers']:>8} {s['sequences']:>10} {t:>7.0f}", flush=True)
game.quit()
