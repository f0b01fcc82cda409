#!/usr/bin/env python3
"""Climbs into a last-stage block with creatures headless and saves a view that holds a piston pair
on the move and at least two creatures:

    python3 tools/scenes/creature_shot.py [build/flapclimb] [doc/creatures.png] [character]

The run starts as usual, with the last stage's list cut down to the block below, so that it is the
block generated once the score reaches the last stage; the character rides jets up to floor 300
(the score bar and the floor labels agree), then flaps whenever its upward speed falls below 1
and is revived with burgers when it dies. When a block with creatures and pistons lies ahead, the
character is put below the piston and hovers there until the camera has come to rest.
`character` (default 0) is the selected character, whose look the dogs and birds take.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from autoplay import Game  # noqa: E402

exe = sys.argv[1] if len(sys.argv) > 1 else "build/flapclimb"
out = sys.argv[2] if len(sys.argv) > 2 else "doc/creatures.png"
character = int(sys.argv[3]) if len(sys.argv) > 3 else 0
# The part of the view below the score bar, in units above the camera, and the part a piston pair
# is to be in, clear of the power-up buttons at the bottom corners as well. The camera rides about
# CAMERA_ABOVE above a hovering character.
VIEW = (-4.8, 4.2)
PISTON_VIEW = (-3.8, 4.0)
CAMERA_ABOVE = 1.2
# The run's opening tip has gone by then.
TIP_FRAMES = 4 * 60
CHARACTER_LAYER = 8  # the character's layer when no power-up carries it
# The block to look at, by the name of its root, with where the camera is to rest in it (in
# the block's own units): a dog, a walking bird and a piston pair.
VIEWS = {"Stage6D": ("templates/blocks/stage6_d.json", -0.5)}


def y_of(o):
    return o["position"][1]


def in_view(objects, camera_y, view=VIEW):
    return [o for o in objects if view[0] < y_of(o) - camera_y < view[1]]


def block_ahead(camera_y):
    for name, (_, view) in VIEWS.items():
        for block in game.send(cmd="find", name=name)["objects"]:
            if y_of(block) - camera_y > 10:
                return y_of(block) + view
    return None


def hover(height, frames):
    """Flaps whenever the character has sunk below `height` and is falling; true as soon as the
    view is framed, after the camera has had half a second to catch up."""
    for frame in range(frames):
        body = send(cmd="body", object="Player")
        if body["position"][1] < height and body["velocity"][1] < 0:
            send(cmd="tap")
        send(cmd="step", frames=1)
        if send(cmd="static", name="MyPlayer.isDead")["value"]:
            return False
        if frame >= 30 and framed():
            return True
    return False


def camera_y():
    return y_of(send(cmd="find", name="Main Camera")["objects"][0])


def framed():
    at = camera_y()
    creatures = in_view(send(cmd="find", tag="Creature")["objects"], at)
    # A plunger well into the shaft: the pair is shut or nearly so.
    pistons = [o for o in in_view(send(cmd="find", tag="Obstacle")["objects"], at, PISTON_VIEW)
               if o["name"] == "Left" and o["position"][0] > -2.0]
    # A revived character blinks for a while: the view waits for it to be itself again.
    opaque = send(cmd="get", object="Player", component="SpriteRenderer", field="color")["value"][3] == 1
    return pistons and len(creatures) >= 2 and opaque


game = Game(exe, seed=3, settings={"PlayerSelect": character})
send = game.send
game.play()
stages = send(cmd="get", component="MapGenerator", field="Stages")["value"]
stages[-1]["StageTemplates"] = [path for path, _ in VIEWS.values()]
send(cmd="set", component="MapGenerator", field="Stages", value=stages)
if not game.ride_jets_to(300):
    sys.exit("the character died on the jets to floor 300")
for frame in range(60 * 240):
    if send(cmd="static", name="MyPlayer.isDead")["value"]:
        game.revive_with_burgers()
        continue
    powered = send(cmd="find", name="Player")["objects"][0]["layer"] != CHARACTER_LAYER
    view = None if powered or frame < TIP_FRAMES else block_ahead(camera_y())
    if view is None:
        game.flap_or_step()
        continue
    send(cmd="place", object="Player", position=[0, view - CAMERA_ABOVE, 1])
    ok = hover(view - CAMERA_ABOVE, 300)
    if ok:
        game.screenshot(out)
        break
else:
    sys.exit("no view with a piston pair and two creatures in four minutes of climbing")
game.quit()
