#!/usr/bin/env python3
"""Plays a few seeded runs headless with a fixed tap rhythm and prints what each ended with, so
that two builds can be compared: a change that should not alter play gives the same lines.

    python3 tools/scenes/seeded_runs.py [build/flapclimb]

Each run: a fresh data folder, Play, a tap every `period` frames until the character dies (at
most 250 taps); then the score, the wallet, the burgers earned and the game time.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import Game  # noqa: E402

RUNS = [(7, 18), (7, 24), (42, 18), (3, 20), (99, 16)]  # (seed, frames between taps)

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
for seed, period in RUNS:
    data = tempfile.mkdtemp(prefix="flapclimb-seeded-")
    game = Game(exe, "--seed", str(seed), "--data-dir", data, "--config", "ads.mode=instant")
    game.send(cmd="step", frames=150)
    game.send(cmd="click", path="Canvas/MainMenu/Play")
    game.send(cmd="step", frames=60)
    time = 0
    for _ in range(250):
        game.send(cmd="tap")
        time = game.send(cmd="step", frames=period)["time"]
        if game.send(cmd="static", name="MyPlayer.isDead")["value"]:
            break
    score = game.send(cmd="static", name="GameManager.Score")["value"]
    wallet = game.send(cmd="settings.get", key="currency_burgar")["value"]
    earned = game.send(cmd="settings.get", key="EarnBurger")["value"]
    print(f"seed={seed} period={period} score={score} burgers={wallet} earned={earned} t={time:.2f}")
    game.quit()
    shutil.rmtree(data, ignore_errors=True)
