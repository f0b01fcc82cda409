#!/usr/bin/env python3
"""Plays every sound effect of the game one after another through SDL's disk audio driver and
measures what the mixer wrote: each effect's length, RMS and peak level in dBFS, as heard at its
play volume.

    python3 tools/sounds/measure_effects.py [build/flapclimb]

Prints a Markdown table. Runs in real time (about a minute): the disk driver writes at the
device's pace. Standard library only.
"""
import array
import math
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from automation import Game  # noqa: E402

EFFECTS = [  # (operation of the audio object, argument)
    ("DogBark", -32.4), ("Bird", -32.4), ("GetBurgar", None), ("ReachFloor", None), ("BoxSmash", None),
    ("SlotMachinMove", None), ("WinCharacter", None), ("ButtonClick", None), ("GameOver", None),
    ("Revive", None), ("GiftBTN", None), ("NoMoney", None), ("AddPowerup", None),
]
RATE = 44100
GAP = 1.6  # seconds of silence between two effects, more than any effect lasts past its loud part

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
work = tempfile.mkdtemp(prefix="flapclimb-sound-")
capture = os.path.join(work, "capture.raw")
env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=capture)
game = Game(exe, "--data-dir", work, "--config", "ads.mode=never", env=env)
send = game.send


def audio(message, arg=None):
    game.message("Audio", message, arg)


send(cmd="advance", seconds=2.6)
send(cmd="settings.set", key="MusicVolium", value=0)
audio("RefreshAudio")
time.sleep(GAP)
names = []
for op, arg in EFFECTS:
    audio(op, arg)
    send(cmd="step", frames=1)
    names.append(op)
    time.sleep(GAP + 0.8)
game.quit()

samples = array.array("h")
with open(capture, "rb") as f:
    samples.frombytes(f.read())
shutil.rmtree(work, ignore_errors=True)
mono = [max(abs(samples[i]), abs(samples[i + 1])) for i in range(0, len(samples) - 1, 2)]
left = samples[0::2]

# Split the capture at silences longer than a quarter of a second.
threshold, quiet_run = 8, int(0.25 * RATE)
segments, start, last_loud = [], None, None
for i, v in enumerate(mono):
    if v > threshold:
        if start is None:
            start = i
        last_loud = i
    elif start is not None and i - last_loud > quiet_run:
        segments.append((start, last_loud + 1))
        start = None
if start is not None:
    segments.append((start, last_loud + 1))


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


print("| effect | length (s) | RMS (dBFS) | peak (dBFS) |")
print("|---|---|---|---|")
effect_segments = segments[:len(EFFECTS)]
for name, (a, b) in zip(names, effect_segments):
    part = left[a:b]
    rms = math.sqrt(sum(float(v) * v for v in part) / len(part)) / 32768
    peak = max(abs(v) for v in part) / 32768
    print(f"| {name} | {(b - a) / RATE:.3f} | {db(rms):.1f} | {db(peak):.1f} |")
print("\nevery sound heard, from the start of the capture:",
      ", ".join(f"{a / RATE:.2f}-{b / RATE:.2f} s" for a, b in segments))
if len(segments) != len(EFFECTS):
    sys.exit(f"heard {len(segments)} sounds, expected {len(EFFECTS)}")
