#!/usr/bin/env python3
"""Writes one animation set per character (standard library only):

    python3 tools/content/make_anims.py

    assets/anim/characters/NN.json        the set: Hanging (default), Flapp, Turn, Die
    assets/anim/characters/NN/*.json     its clips

Every character moves the same way; only the sprite frames differ, and a clip names its frames,
so each character has its own copy of the clips. Edit the motion here, not the JSON.

The clips drive the character object's own scale, so its size must come from its sprite drawer
(size or pixelsPerUnit) and its heading from a half turn about y, never from the object's scale.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
CHARACTERS = 34


def key(time, value, ease=None):
    k = {"time": time, "value": value}
    if ease:
        k["ease"] = ease
    return k


def frames(sprite, pairs):
    return {"property": "sprite", "keys": [key(t, sprite(name)) for t, name in pairs]}


def hanging(sprite):
    """Hangs and breathes: a slow swell upwards and back."""
    return {"length": 1.6, "loop": True, "tracks": [
        frames(sprite, [(0, "hang")]),
        {"property": "localScale", "ease": "easeInOut",
         "keys": [key(0, [1, 1]), key(0.8, [1.03, 1.05]), key(1.6, [1, 1])]},
    ]}


def flapp(sprite):
    """Two beats of the wings, then the wings held up for the glide; a stretch on the push."""
    return {"length": 0.35, "tracks": [
        frames(sprite, [(0, "flap_down"), (0.09, "flap_up"), (0.18, "flap_down"), (0.27, "flap_up")]),
        {"property": "localScale",
         "keys": [key(0, [0.9, 1.12]), key(0.12, [1.05, 0.96], "easeOut"), key(0.35, [1, 1], "easeInOut")]},
    ]}


def turn(sprite):
    """Squashed against the wall, a stretch off it, then flying on."""
    return {"length": 0.25, "tracks": [
        frames(sprite, [(0, "turn"), (0.25, "flap_up")]),
        {"property": "localScale",
         "keys": [key(0, [0.72, 1.22]), key(0.1, [1.14, 0.9], "easeOut"), key(0.25, [1, 1], "easeInOut")]},
    ]}


def die(sprite):
    """A pop: swells, then settles back with a little overshoot."""
    return {"length": 0.4, "tracks": [
        frames(sprite, [(0, "dead")]),
        {"property": "localScale",
         "keys": [key(0, [1, 1]), key(0.1, [1.3, 1.3], "easeOut"), key(0.4, [1, 1], "backOut")]},
    ]}


STATES = (("Hanging", "hanging", hanging), ("Flapp", "flapp", flapp), ("Turn", "turn", turn), ("Die", "die", die))


def main():
    written = 0
    for n in range(CHARACTERS):
        nn = f"{n:02d}"
        folder = f"anim/characters/{nn}"

        def sprite(frame):
            path = f"sprites/characters/{nn}/{frame}.svg"
            if not os.path.isfile(os.path.join(ASSETS, path)):
                raise SystemExit(f"character {nn}: no sprite {path}")
            return path

        states = {}
        for state, file, clip in STATES:
            path = f"{folder}/{file}.json"
            jsonfmt.write(os.path.join(ASSETS, path), clip(sprite))
            states[state] = path
            written += 1
        jsonfmt.write(os.path.join(ASSETS, f"anim/characters/{nn}.json"), {"states": states, "default": "Hanging"})
        written += 1
    print(f"{written} files written under {os.path.join(ASSETS, 'anim/characters')}")


if __name__ == "__main__":
    main()
