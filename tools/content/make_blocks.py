#!/usr/bin/env python3
"""Writes the shaft's stage blocks with their creatures and obstacles, the background decorations,
the saw and creature motions and the stage manifest (standard library only):

    python3 tools/content/make_blocks.py

    assets/templates/blocks/*.json   stage blocks, 20 units tall, cloned at (0, blockY, 2)
    assets/templates/deco/*.json     background decorations for the five decoration lists
    assets/anim/hazards/*.json       animation sets of spinning and travelling saws
    assets/anim/creatures/*.json     the creatures' animation sets, every state their code plays
    assets/templates/fx/dropping.json, box_smash.json   a pigeon's dropping, a smashed box's chips
    assets/materials/wall.json       the tiled wall face every block shares, and those of the
                                     girders and spikes (spikes_wall_*: on the left and right wall)
    assets/data/stages.json          what the level generator's fields take

Edit the layouts here, not the JSON: a run overwrites hand edits. The game scene holds a copy of
the stage lists: run tools/scenes/make_game_scene.py afterwards. Every block is checked before
anything is written (walls, the Pass area, a way up past every hazard, no pickup inside a
hazard); a layout that breaks a rule stops the run with the block's name.

Shield and turbo pickups take spots the layouts already keep on a way up (mostly a big burger's):
two of the twelve opening blocks carry one, and one block of each later set of three.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# World geometry (units): the shaft's inner wall faces, a block's half height, the character.
SHAFT = 2.4
HALF = 10.0
BLOCK_SPACING = 20
RADIUS = 0.35
MIN_GAP = 1.6
# The layouts keep a little more, so that a check sampling the shapes never reads a gap as too tight.
DESIGN_GAP = MIN_GAP + 0.1
# Hazards keep clear of a block's top and bottom so that two neighbouring blocks never stack
# theirs into one wall of danger.
HAZARD_REACH = 8.6

LAYER_DEADLY, LAYER_BOX, LAYER_CREATURE, LAYER_PICKUP = 9, 10, 11, 13
ORDER_DECO, ORDER_WALL, ORDER_LEDGE, ORDER_HAZARD = -50, 0, 1, 5

W = "sprites/world/"
WALL_MATERIAL = "materials/wall.json"
# Spike strips tile the spike sprite (five spikes a tile) so that long strips keep sharp teeth.
SPIKE_MATERIAL = "materials/spikes.json"
WALL_SPIKE_MATERIAL = {-1: "materials/spikes_wall_left.json", 1: "materials/spikes_wall_right.json"}
SPIKE_PITCH = 0.32
SPIKE_ART_PITCH = 40  # px from one spike to the next in spikes.svg
# Beams from a wall tile the girder art, one tile 2 x 0.4 units.
GIRDER_MATERIAL = "materials/girder.json"
GIRDER_ASPECT = 5  # girder.svg is 300 x 60 px
HAZARD_ANIM = "anim/hazards/"
CREATURE_ANIM = "anim/creatures/"
C = "sprites/creatures/"
FX = "templates/fx/"
# A piston pair shuts the whole shaft for a moment; a climber waits for it below, so nothing else
# deadly comes this near it.
PISTON_CLEARANCE = 1.4
PISTON_OPEN, PISTON_LENGTH = 3.3, 2.2

# Art is drawn at 100 px per unit for a wider view; these are the sizes in this shaft.
SPIKE_DEPTH = 0.4
GIRDER_THICK = 0.4
BOX_SIZE = 0.8
BURGER, BURGER_BIG = 0.6, 0.9
JET_SIZE = 0.8
POWERUP_SIZE = 0.8


# ------------------------------------------------------------------------------ pieces

def placed(name, x, y, *, tag=None, layer=None, rotation=None, components=(), children=()):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    o["position"] = [x, y, 0]
    if rotation:
        o["rotation"] = rotation
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def sprite(path, size, order, color=None, material=None):
    c = {"type": "SpriteRenderer"}
    if material:
        c["material"] = material
    else:
        c["sprite"] = path
    c["size"] = list(size)
    c["sortingOrder"] = order
    if color:
        c["color"] = color
    return c


def box_shape(size, trigger=False):
    c = {"type": "BoxCollider2D", "size": list(size)}
    if trigger:
        c["isTrigger"] = True
    return c


def circle_shape(radius, trigger=True):
    c = {"type": "CircleCollider2D", "radius": radius}
    if trigger:
        c["isTrigger"] = True
    return c


class Block:
    """One stage block: its pieces, and for the checks the rectangles that kill or block
    (swept over their whole travel for moving saws) and the pickups."""

    def __init__(self, name):
        self.name = name
        self.children = []
        self.hazards = []  # (x0, x1, y0, y1)
        self.pickups = []  # (x, y, radius)
        self.counts = {}
        self.ledges = []  # (side, y, long)
        self.pistons = []  # heights of piston pairs

    def _name(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return f"{base}{self.counts[base]}"

    def add(self, o):
        self.children.append(o)

    def hazard(self, x0, x1, y0, y1):
        if y0 < -HAZARD_REACH or y1 > HAZARD_REACH:
            raise SystemExit(f"{self.name}: a hazard reaches y {y0:.2f}..{y1:.2f}, past +-{HAZARD_REACH}")
        self.hazards.append((max(x0, -SHAFT), min(x1, SHAFT), y0, y1))

    # --- structure

    def walls(self):
        for name, side in (("LeftWall", -1), ("RightWall", 1)):
            self.add(placed(name, side * (SHAFT + 0.5), 0, tag=name,
                            components=[box_shape((1, 2 * HALF)),
                                        sprite(None, (1, 2 * HALF), ORDER_WALL, material=WALL_MATERIAL)]))

    def pass_area(self):
        self.add(placed("Pass", 0, -4, tag="Pass", components=[box_shape((2 * SHAFT, 0.6), trigger=True)]))

    def ledge(self, side, y, long=False):
        """A sill on the wall face: drawing only, nothing to touch."""
        length = 1.3 if long else 0.9
        x = side * (SHAFT + length / 2 - 0.12)
        self.add(placed(self._name("Ledge"), x, y,
                        components=[sprite(W + ("ledge_long.svg" if long else "ledge_short.svg"),
                                           (length, 0.22), ORDER_LEDGE)]))

    # --- pickups

    def burger(self, x, y, big=False):
        r = 0.45 if big else 0.3
        if abs(x) + r > SHAFT - 0.05:
            raise SystemExit(f"{self.name}: a burger at x {x:.2f} pokes into a wall")
        name = "BurgarBig" if big else "Burgar"
        self.add(placed(self._name(name), x, y, tag=name, layer=LAYER_PICKUP,
                        components=[circle_shape(r),
                                    sprite(W + ("burger_big.svg" if big else "burger.svg"),
                                           (BURGER_BIG, BURGER_BIG) if big else (BURGER, BURGER), ORDER_HAZARD)]))
        self.pickups.append((x, y, r))

    def burgers(self, points, big=()):
        for i, (x, y) in enumerate(points):
            self.burger(x, y, big=i in big)

    def jet(self, x, y):
        self.add(placed("Jet", x, y, tag="Jet", layer=LAYER_PICKUP,
                        components=[circle_shape(0.4), sprite(W + "jet.svg", (JET_SIZE, JET_SIZE), ORDER_HAZARD)]))
        self.pickups.append((x, y, 0.4))

    def powerup(self, kind, x, y):
        """A shield or turbo pickup ("Shield", "Turbo"): it notices the character itself."""
        self.add(placed(f"{kind}Pickup", x, y, tag="Powerup", layer=LAYER_PICKUP,
                        components=[circle_shape(0.4), {"type": f"{kind}Powerup"},
                                    sprite(W + f"pickup_{kind.lower()}.svg", (POWERUP_SIZE, POWERUP_SIZE),
                                           ORDER_HAZARD)]))
        self.pickups.append((x, y, 0.4))

    # --- hazards

    def wall_spikes(self, side, y, length=1.6):
        """Spikes on a wall face, points into the shaft."""
        length = whole_spikes(length)
        x = side * (SHAFT - SPIKE_DEPTH / 2)
        # Upright, with the spikes' art turned for its wall: a turned tiled drawer costs far more.
        self.add(placed(self._name("Spikes"), x, y, tag="DeadZone", layer=LAYER_DEADLY,
                        components=[box_shape((SPIKE_DEPTH * 0.75, length - 0.15), trigger=True),
                                    sprite(None, (SPIKE_DEPTH, length), ORDER_HAZARD, material=WALL_SPIKE_MATERIAL[side])]))
        self.hazard(x - SPIKE_DEPTH / 2, x + SPIKE_DEPTH / 2, y - length / 2, y + length / 2)

    def spikes(self, x, y, length, down=False):
        """Spikes standing on a girder (or hanging under it), points up (or down)."""
        length = whole_spikes(length)
        self.add(placed(self._name("Spikes"), x, y, tag="DeadZone", layer=LAYER_DEADLY,
                        rotation=180 if down else None,
                        components=[box_shape((length - 0.15, SPIKE_DEPTH * 0.75), trigger=True),
                                    sprite(None, (length, SPIKE_DEPTH), ORDER_HAZARD, material=SPIKE_MATERIAL)]))
        self.hazard(x - length / 2, x + length / 2, y - SPIKE_DEPTH / 2, y + SPIKE_DEPTH / 2)

    def girder(self, x0, x1, y, spikes_on_top=False):
        """A solid beam from x0 to x1. A beam from a wall tiles the girder art from its free end
        (its cut end meets the wall face); a free beam is one piece of art, made thinner when
        short so that its stripes keep their slant."""
        length = x1 - x0
        at_left, at_right = x0 <= -SHAFT + 1e-6, x1 >= SHAFT - 1e-6
        if at_left or at_right:
            thick = GIRDER_THICK
            # The tile pattern starts at the drawer's left edge: turned about y, that edge is the right one.
            art = placed("Beam", 0, 0, rotation=[0, 180, 0] if at_left else None,
                         components=[sprite(None, (length, thick), ORDER_HAZARD, material=GIRDER_MATERIAL)])
        else:
            thick = min(GIRDER_THICK, max(0.28, length / GIRDER_ASPECT))
            art = placed("Beam", 0, 0, components=[sprite(W + "girder.svg", (length, thick), ORDER_HAZARD)])
        self.add(placed(self._name("Girder"), (x0 + x1) / 2, y, tag="Obstacle", layer=LAYER_DEADLY,
                        components=[box_shape((length, thick * 0.9))], children=[art]))
        self.hazard(x0, x1, y - thick / 2, y + thick / 2)
        if spikes_on_top:
            self.spikes((x0 + x1) / 2, y + thick / 2 + SPIKE_DEPTH / 2 - 0.02, length - 0.2)

    def girder_wall(self, side, y, length, spikes_on_top=False):
        if side < 0:
            self.girder(-SHAFT, -SHAFT + length, y, spikes_on_top)
        else:
            self.girder(SHAFT - length, SHAFT, y, spikes_on_top)

    def box(self, x, y, size=BOX_SIZE):
        # A box turns the character toward the centre line; one within a character's reach of
        # that line turns it back and forth beneath itself, alive and stuck.
        if abs(x) < size / 2 + RADIUS:
            raise SystemExit(f"{self.name}: a box at x {x:.2f} holds a character beneath it on the centre line")
        self.add(placed(self._name("Box"), x, y, tag="Box", layer=LAYER_BOX,
                        components=[box_shape((size, size)), sprite(W + "box.svg", (size, size), ORDER_HAZARD),
                                    {"type": "Box", "Fx": FX + "box_smash.json"}]))
        self.hazard(x - size / 2, x + size / 2, y - size / 2, y + size / 2)

    def saw(self, x, y, r=0.5):
        """A spinning saw fixed in place; at x = +-SHAFT it cuts out of the wall."""
        self.add(placed(self._name("Saw"), x, y, tag="DeadZone", layer=LAYER_DEADLY,
                        components=[circle_shape(r * 0.85), {"type": "Animator", "controller": saw_spin()}],
                        children=[blade(r)]))
        self.hazard(x - r, x + r, y - r, y + r)

    def moving_saw(self, x, y, r, axis, travel, period, phase=0):
        """A saw riding to and fro along a rail centred at (x, y): `travel` units each way along
        `axis` ("x" or "y"), one round trip per `period` seconds."""
        controller = saw_motion(axis, travel, period, phase)
        rail_size = (2 * travel + 0.2, 0.1) if axis == "x" else (0.1, 2 * travel + 0.2)
        name = self._name("SawRail")
        self.add(placed(name, x, y,
                        components=[sprite("sprites/ui/white.svg", rail_size, ORDER_HAZARD - 1, "#2b1d2e99"),
                                    {"type": "Animator", "controller": controller}],
                        children=[placed("Saw", 0, 0, tag="DeadZone", layer=LAYER_DEADLY,
                                         components=[{"type": "Rigidbody2D", "bodyType": "kinematic"},
                                                     circle_shape(r * 0.85)],
                                         children=[blade(r)])]))
        dx, dy = (travel, 0) if axis == "x" else (0, travel)
        self.hazard(x - dx - r, x + dx + r, y - dy - r, y + dy + r)


    # --- creatures and obstacles. Each creature's own shape (tag "Creature") is what the
    # character's kill areas meet; a child tagged "DeadZone" is what kills the character.
    # A component's reference to a part of its creature is a path from the block's root, so each
    # builder takes its creature's name first.

    def creature(self, name, x, y, size, components, children=(), mirrored=False, moves=False, hurt=None):
        hurt_size = hurt or (size[0] * 0.8, size[1] * 0.8)
        parts = [placed("Hurt", 0, 0, tag="DeadZone", layer=LAYER_DEADLY, components=[box_shape(hurt_size, trigger=True)])]
        own = ([{"type": "Rigidbody2D", "bodyType": "kinematic"}] if moves else []) + [box_shape(size, trigger=True)]
        self.add(placed(name, x, y, tag="Creature", layer=LAYER_CREATURE,
                        rotation=[0, 180, 0] if mirrored else None,
                        components=own + list(components), children=parts + list(children)))

    def perch(self, side, y, width=0.9):
        """A sill a creature stands on; it touches nothing."""
        self.add(placed(self._name("Perch"), side * (SHAFT - width / 2 + 0.05), y,
                        components=[sprite(W + "ledge_short.svg", (width, 0.2), ORDER_LEDGE)]))

    def dog(self, side, y, first=False):
        """A dog on a sill at a wall, facing into the shaft."""
        x = side * (SHAFT - 0.5)
        self.perch(side, y - 0.5)
        me = self._name("Dog")
        self.creature(me, x, y, (0.85, 0.75), [
            {"type": "Animator", "controller": creature_anim("dog")},
            {"type": "Dog", "BarkFx": f"{me}/BarkFx", "FirstDog": first}], children=[
            body(C + "dog_plain_idle.svg", (1.0, 0.9)),
            placed("BarkFx", 0.75, 0.15, components=[sprite(C + "bark_fx.svg", (0.6, 0.6), ORDER_HAZARD + 1, "#ffffff00"),
                                                    {"type": "Animator", "controller": creature_anim("bark_fx")}])],
            mirrored=side > 0, moves=True)
        self.hazard(x - 0.45, x + 0.45, y - 0.45, y + 0.45)

    def cat(self, side, y, walk=1.5, speed=0.7):
        """A cat clinging to a wall face, climbing `walk` units and sliding back."""
        x = side * (SHAFT - 0.4)
        self.creature(self._name("Cat"), x, y, (0.6, 0.8), [
            {"type": "Animator", "controller": creature_anim("cat")},
            {"type": "Cat", "FirstWait": 2, "WalkDistance": walk, "Speed": speed}],
            children=[body(C + "cat_idle.svg", (0.8, 1.1))], moves=True)
        self.hazard(x - 0.4, x + 0.4, y - 0.5, y + walk + 0.5)

    def bird(self, side, y):
        """A bird on a sill at a wall that pecks, squawks and turns."""
        x = side * (SHAFT - 0.45)
        self.perch(side, y - 0.42)
        self.creature(self._name("Bird"), x, y, (0.7, 0.6), [
            {"type": "Animator", "controller": creature_anim("bird")}, {"type": "Bird1"}],
            children=[body(C + "bird_plain_idle.svg", (0.9, 0.9))], mirrored=side > 0)
        self.hazard(x - 0.4, x + 0.4, y - 0.4, y + 0.4)

    def poo_bird(self, side, y, every=2.5):
        """A pigeon on a sill at a wall; its droppings fall straight down beside the wall."""
        x = side * (SHAFT - 0.42)
        self.perch(side, y - 0.42)
        self.creature(self._name("PooBird"), x, y, (0.7, 0.6), [
            {"type": "Animator", "controller": creature_anim("poo_bird")},
            {"type": "BirdPoo", "PooObject": FX + "dropping.json", "PooTimeRange": every}],
            children=[body(C + "poo_bird_idle.svg", (0.9, 0.9))], mirrored=side > 0)
        self.hazard(x - 0.4, x + 0.4, y - 0.4, y + 0.4)
        self.hazard(x - 0.17, x + 0.17, -HAZARD_REACH, y)  # the droppings' way down

    def walking_bird(self, side, y, beam=2.0, invers=False, wait_for_ghar=True):
        """A tall bird pacing a beam from a wall, with its rider on its back."""
        self.girder_wall(side, y, beam)
        stand = y + GIRDER_THICK / 2 + 0.62
        centre = side * (SHAFT - beam / 2)
        change = beam / 2 - 0.45
        rider = placed("Rider", -0.02, 0.42, components=[
            sprite(C + "rider_plain_idle.svg", (0.55, 0.55), ORDER_HAZARD + 1),
            {"type": "Animator", "controller": creature_anim("rider")}])
        me = self._name("WalkBird")
        self.creature(me, centre, stand, (0.8, 1.0), [
            {"type": "Animator", "controller": creature_anim("walk_bird")},
            {"type": "BirdWalk", "ChangePos": change, "speed": 0.9, "Invers": invers, "Character": f"{me}/Rider",
             "WaitForGhar": wait_for_ghar}],
            children=[body(C + "walk_bird_idle.svg", (1.1, 1.3)), rider], moves=True, hurt=(0.6, 0.9))
        self.hazard(centre - change - 0.45, centre + change + 0.45, y, stand + 0.9)

    def piston(self, y):
        """A pair of plungers that shut the shaft for a moment now and then."""
        plungers = []
        for name, side in (("Left", -1), ("Right", 1)):
            plungers.append(placed(name, side * PISTON_OPEN, 0, tag="Obstacle", layer=LAYER_DEADLY,
                                   rotation=[0, 180, 0] if side > 0 else None,
                                   components=[dict(box_shape((PISTON_LENGTH, 0.42)), enabled=False),
                                               sprite(C + "piston.svg", (PISTON_LENGTH, 0.5), ORDER_HAZARD)]))
        me = self._name("Piston")
        self.add(placed(me, 0, y, components=[
            {"type": "Piston", "Wait": 3, "PistonLeft": f"{me}/Left", "PistonRight": f"{me}/Right",
             "LeftCollider": f"{me}/Left", "RightCollider": f"{me}/Right"}], children=plungers))
        tip = PISTON_OPEN - PISTON_LENGTH / 2
        self.hazard(-SHAFT, -tip, y - 0.25, y + 0.25)
        self.hazard(tip, SHAFT, y - 0.25, y + 0.25)
        self.pistons.append(y)

    def template(self):
        # Sills go where nothing dangerous sits on their wall, so that no sill reads as a hazard.
        for side, y, long in self.ledges:
            near_wall = [h for h in self.hazards if (h[0] < -SHAFT + 0.6 if side < 0 else h[1] > SHAFT - 0.6)]
            if not any(y0 - 0.4 < y < y1 + 0.4 for _, _, y0, y1 in near_wall):
                self.ledge(side, y, long)
        return {"name": self.name, "children": self.children}


def whole_spikes(length):
    return max(3, round(length / SPIKE_PITCH)) * SPIKE_PITCH


def blade(r):
    return placed("Blade", 0, 0, components=[sprite(saw_frame(0), (2 * r, 2 * r), ORDER_HAZARD)])


def body(path, size):
    """A creature's drawing, on a child of its own so that its animations leave the root's
    placement (which its code moves and turns) alone."""
    return placed("Body", 0, 0, components=[sprite(path, size, ORDER_HAZARD)])


# ------------------------------------------------------------------------------ saw motions

ANIM_SETS = {}


# The saw's frames, each turned SAW_FRAME_TURN degrees clockwise from the one before, as
# tools/art/world.py draws them.
SAW_FRAMES = 8
SAW_FRAME_TURN = 7.5
SAW_TURN_SECONDS = 0.8


def saw_frame(i):
    return W + f"saw_{i % SAW_FRAMES}.svg"


def saw_spin():
    path = HAZARD_ANIM + "saw_spin.json"
    ANIM_SETS[path] = {"states": {"Spin": spin_clip("Blade", SAW_TURN_SECONDS, 1)}, "default": "Spin"}
    return path


def spin_clip(target, seconds, turns):
    """`turns` clockwise turns in `seconds`, as the saw's frames: each frame is shown from half a
    step before the moment its angle is reached, so that every tick shows the nearest one."""
    steps = round(turns * 360 / SAW_FRAME_TURN)
    step = seconds / steps
    keys = [{"time": 0, "value": saw_frame(0)}]
    keys += [{"time": round((i - 0.5) * step, 6), "value": saw_frame(i)} for i in range(1, steps + 1)]
    return {"length": seconds, "loop": True, "tracks": [{"target": target, "property": "sprite", "keys": keys}]}


def saw_motion(axis, travel, period, phase):
    """Eases from one end of the rail to the other and back; `phase` 1 starts at the far end."""
    path = HAZARD_ANIM + f"saw_{axis}{fmt(travel)}_{fmt(period)}s{'_late' if phase else ''}.json"
    a, b = (-travel, travel) if not phase else (travel, -travel)
    half = period / 2
    spin = spin_clip("Saw/Blade", period, max(1, round(period / SAW_TURN_SECONDS)))
    move = {"target": "Saw", "property": f"localPosition.{axis}", "ease": "easeInOut",
            "keys": [{"time": 0, "value": a}, {"time": half, "value": b}, {"time": period, "value": a}]}
    ANIM_SETS[path] = {"states": {"Move": {"length": period, "loop": True,
                                           "tracks": [move] + spin["tracks"]}},
                       "default": "Move"}
    return path


def fmt(v):
    return f"{v:g}".replace(".", "p")



# ------------------------------------------------------------------------------ creature motions

LOOK_NAMES = {"plain": "", "ghost": "_Ghost", "space": "_Space", "granny": "_Granny", "hell": "_Hell"}


def frames(target, pairs, length, loop=False):
    """A clip that shows the creature's sprites `pairs` [(time, sprite file)] in turn."""
    keys = [{"time": t, "value": C + f + ".svg"} for t, f in pairs]
    return {"length": length, "loop": loop, "tracks": [{"target": target, "property": "sprite", "keys": keys}]}


def with_track(clip, track):
    clip["tracks"].append(track)
    return clip


def hop(height, length):
    return {"target": "Body", "property": "localPosition.y", "ease": "easeInOut",
            "keys": [{"time": 0, "value": 0}, {"time": length / 2, "value": height}, {"time": length, "value": 0}]}


def dog_states():
    states = {}
    for look, suffix in LOOK_NAMES.items():
        idle, bark = f"dog_{look}_idle", f"dog_{look}_bark"
        states["Idle" + suffix] = frames("Body", [(0, idle)], 0.1)
        states["Bark" + (suffix or "")] = frames("Body", [(0, bark), (0.3, idle)], 0.35)
    idle, bark = "dog_plain_idle", "dog_plain_bark"
    states["Bark2"] = frames("Body", [(0, bark), (0.25, idle), (0.4, bark), (0.65, idle)], 0.7)
    states["Bark3"] = with_track(frames("Body", [(0, bark), (0.35, idle)], 0.4), hop(0.12, 0.4))
    states["Bark4"] = frames("Body", [(0, bark), (0.25, idle), (0.5, bark), (0.75, idle)], 0.8)
    return {"states": states, "default": "Idle"}


def bark_fx_states():
    pop = {"length": 0.35, "tracks": [
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.35, "value": 0}]},
        {"property": "localScale", "keys": [{"time": 0, "value": 0.6}, {"time": 0.35, "value": 1.3}]}]}
    hidden = {"length": 0.1, "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 0}]}]}
    return {"states": {"Hidden": hidden, "BarkFx": pop}, "default": "Hidden"}


def cat_states():
    return {"states": {"Idle": frames("Body", [(0, "cat_idle")], 0.1),
                       "Walk": frames("Body", [(0, "cat_walk1"), (0.25, "cat_walk2")], 0.5, loop=True),
                       "Fall": frames("Body", [(0, "cat_fall")], 0.1)}, "default": "Idle"}


def bird_states():
    states = {"Idle" + LOOK_NAMES[look]: frames("Body", [(0, f"bird_{look}_idle")], 0.1)
              for look in ("plain", "ghost", "space", "hell")}
    idle, pelk, ghar = "bird_plain_idle", "bird_plain_pelk", "bird_plain_ghar"
    states["Pelk"] = frames("Body", [(0, pelk), (0.2, idle), (0.4, pelk), (0.6, idle)], 0.7)
    states["Ghar"] = frames("Body", [(0, ghar), (0.8, idle)], 0.9)
    states["Turn"] = {"length": 1.4, "tracks": [{"target": "Body", "property": "localScale.x", "keys": [
        {"time": 0, "value": 1}, {"time": 0.12, "value": -1}, {"time": 1.2, "value": -1}, {"time": 1.32, "value": 1}]}]}
    return {"states": states, "default": "Idle"}


def poo_bird_states():
    idle, shit, pelk = "poo_bird_idle", "poo_bird_shit", "poo_bird_pelk"
    return {"states": {"Idle": frames("Body", [(0, idle)], 0.1),
                       "Shit": with_track(frames("Body", [(0, shit), (0.5, idle)], 0.55), hop(-0.06, 0.5)),
                       "Pelk": frames("Body", [(0, pelk), (0.25, idle), (0.5, pelk), (0.75, idle)], 0.8)},
            "default": "Idle"}


def walk_bird_states():
    return {"states": {"Walk": frames("Body", [(0, "walk_bird_walk1"), (0.3, "walk_bird_walk2")], 0.6, loop=True),
                       "Idle": frames("Body", [(0, "walk_bird_idle")], 0.1)}, "default": "Walk"}


def rider_states():
    states = {"SpritIdle" + LOOK_NAMES[look]: frames("", [(0, f"rider_{look}_idle")], 0.1)
              for look in ("plain", "ghost", "space", "hell")}
    idle = "rider_plain_idle"
    states["SpritPelk"] = frames("", [(0, "rider_plain_pelk"), (0.3, idle), (0.6, "rider_plain_pelk"), (0.9, idle)], 1.0)
    states["SpritGhar"] = frames("", [(0, "rider_plain_ghar"), (0.8, idle)], 0.9)
    return {"states": states, "default": "SpritIdle"}


CREATURE_STATES = {"dog": dog_states, "bark_fx": bark_fx_states, "cat": cat_states, "bird": bird_states,
                   "poo_bird": poo_bird_states, "walk_bird": walk_bird_states, "rider": rider_states}


def creature_anim(name):
    path = CREATURE_ANIM + name + ".json"
    ANIM_SETS[path] = CREATURE_STATES[name]()
    return path


# ------------------------------------------------------------------------------ effects

def burst(name, sprite_path, count, speed, colour, size, gravity=(0, -6), life=0.6, extra=()):
    """A template that throws `count` particles at once and removes itself when they are gone."""
    return {"name": name, "components": [
        {"type": "ParticleEmitter", "rate": 0, "burst": count, "lifetime": life, "speed": list(speed),
         "spread": 360, "gravity": list(gravity), "startSize": size, "endSize": size * 0.4,
         "startColor": colour, "endColor": colour[:7] + "00", "sprite": sprite_path, "sortingOrder": 9},
        {"type": "RemoveAfter", "seconds": life + 0.1}] + list(extra)}


def effects():
    """The effect templates the creatures leave, and the dropping."""
    dropping = {"name": "Dropping", "tag": "Creature", "layer": LAYER_CREATURE, "components": [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0.35},
        circle_shape(0.16), {"type": "BirdShit"}, {"type": "RemoveAfter", "seconds": 6},
        sprite(C + "dropping.svg", (0.32, 0.32), ORDER_HAZARD)],
        "children": [placed("Hurt", 0, 0, tag="DeadZone", layer=LAYER_DEADLY, components=[circle_shape(0.13)])]}
    return {
        FX + "dropping.json": dropping,
        FX + "box_smash.json": burst("BoxSmash", C + "chip.svg", 10, (2, 4), "#ffffffff", 0.3),
    }

# ------------------------------------------------------------------------------ burger shapes

def line(p0, p1, n):
    (x0, y0), (x1, y1) = p0, p1
    return [(x0 + (x1 - x0) * i / (n - 1), y0 + (y1 - y0) * i / (n - 1)) for i in range(n)]


def column(x, y0, y1, step=0.8):
    n = int(round((y1 - y0) / step)) + 1
    return line((x, y0), (x, y1), n)


def arc(p0, p1, bulge, n):
    """A curve from p0 to p1 that swells `bulge` units sideways at its middle (a flight line)."""
    (x0, y0), (x1, y1) = p0, p1
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length, (x1 - x0) / length
    pts = []
    for i in range(n):
        t = i / (n - 1)
        s = 4 * t * (1 - t) * bulge
        pts.append((x0 + (x1 - x0) * t + nx * s, y0 + (y1 - y0) * t + ny * s))
    return pts


def ring(cx, cy, radius, n, start=90):
    return [(cx + radius * math.cos(math.radians(start + 360 * i / n)),
             cy + radius * math.sin(math.radians(start + 360 * i / n))) for i in range(n)]


def wave(x, y0, y1, amplitude, n, turns=1.0):
    return [(x + amplitude * math.sin(2 * math.pi * turns * i / (n - 1)), y0 + (y1 - y0) * i / (n - 1))
            for i in range(n)]


# ------------------------------------------------------------------------------ the blocks

L, R = -1, 1
DEFAULT_LEDGES = [(L, -7.5, False), (R, -2.5, True), (L, 3.5, True), (R, 7.8, False)]


def new_block(name, ledges=DEFAULT_LEDGES, leads_on=True):
    b = Block(name)
    b.walls()
    if leads_on:
        b.pass_area()
    b.ledges = list(ledges)
    return b


def empty_block():
    b = new_block("StageEmpty")
    b.burgers(arc((-1.6, 0.5), (1.6, 0.5), 1.4, 5), big=(2,))
    return b


def start_block():
    """Where the character starts: a roof top at local y 1.4, a building below it."""
    b = new_block("StageStart", ledges=[(R, 6.5, False)], leads_on=False)
    roof = 1.4
    ground_h = 2.0  # the sprite at 6 x 2 units keeps its roof 1/3 unit above its centre
    b.add(placed("Ground", 0, roof - ground_h / 6,
                 components=[sprite(W + "start_ground.svg", (6, ground_h), ORDER_LEDGE)]))
    # The solid roof the character rests on before the first flap.
    b.add(placed("Roof", 0, roof - 0.25, tag="Ground", components=[box_shape((2 * SHAFT, 0.5))]))
    building_top = roof - ground_h / 6 - ground_h / 2 + 0.05
    b.add(placed("Building", 0, (building_top - HALF) / 2, components=[
        sprite(None, (6, building_top + HALF), ORDER_LEDGE, "#c8bcbc", material=WALL_MATERIAL)]))
    b.add(placed("Sign", 1.0, roof + 0.5, components=[sprite(W + "start_sign.svg", (1.2, 0.9), ORDER_LEDGE)]))
    # Above the top of the menu's view, so that no burger shows through the scores or the play
    # button; the launch reaches the first one.
    b.burgers(column(0, 10.6, 13.8), big=(4,))
    return b


def first_blocks():
    """Stage 0: burgers that show the line, a few spikes at the walls to teach the bounce."""
    out = []

    b = new_block("First01")
    b.burgers(column(0, -6, -1.2) + arc((0, 0.8), (0, 7.2), 1.4, 6))
    b.burger(0, 8.6, big=True)
    out.append(b)

    b = new_block("First02")
    b.burgers(line((-1.8, -7), (1.8, -1.4), 6) + line((1.6, 1), (-1.6, 6.5), 6))
    b.burger(-1.8, 8, big=True)
    out.append(b)

    b = new_block("First03")
    b.burgers(arc((-1.7, -7), (-1.7, -1), -0.3, 5) + arc((1.7, 0.5), (1.7, 6.5), 0.3, 5))
    b.burger(0, 8.4, big=True)
    b.dog(R, -4, first=True)  # the first creature a new player meets
    out.append(b)

    b = new_block("First04")  # a big burger where each bounce lands
    for p0, p1 in (((-1.8, -7), (1.8, -2)), ((1.8, -2), (-1.8, 3)), ((-1.8, 3), (1.8, 8))):
        b.burgers(line(p0, p1, 5)[1:4])
    for x, y in ((-1.75, -7), (1.75, -2), (-1.75, 3), (1.75, 8)):
        b.burger(x, y, big=True)
    out.append(b)

    b = new_block("First05")
    b.wall_spikes(L, 1)
    b.burgers(arc((0.4, -7), (0.4, 7), 1.4, 9))
    b.burger(1.6, 1, big=True)
    out.append(b)

    b = new_block("First06")
    b.wall_spikes(R, -3)
    b.wall_spikes(L, 4)
    b.burgers(line((-1.4, -6.5), (-1.4, -0.5), 4) + line((-0.6, 1), (1.4, 3.5), 3) + column(1.4, 4.3, 6.7))
    b.powerup("Shield", 0, 8.5)
    out.append(b)

    b = new_block("First07")
    b.wall_spikes(L, 0)
    b.wall_spikes(R, 0)
    b.burgers(column(0, -7, -3.8) + ring(0, 0, 1.2, 6))
    b.burger(0, 0, big=True)
    b.burgers(column(0, 3.6, 7.6))
    out.append(b)

    b = new_block("First08")
    b.wall_spikes(R, 5)
    b.burgers(line((-1.7, -7.5), (1.7, -3.5), 5) + line((1.2, -2.4), (-1.7, 1.6), 5) + line((-1, 3), (0.9, 6.5), 4))
    b.burger(-1.4, 8.3, big=True)
    b.cat(L, -1.5)
    out.append(b)

    b = new_block("First09")
    b.wall_spikes(L, -4)
    b.wall_spikes(R, 0)
    b.wall_spikes(L, 4)
    b.burgers([(1.5, -4.6), (1.5, -3.4), (0, -1.8), (-1.5, -0.6), (-1.5, 0.6), (0, 2.2), (1.5, 3.4), (1.5, 4.6)])
    b.burger(0, 7.5, big=True)
    out.append(b)

    b = new_block("First10")
    b.wall_spikes(R, -5)
    b.wall_spikes(L, 6.2)
    b.burgers(column(-1, -7.5, -4.3) + ring(0, 1.5, 1.3, 8))
    b.powerup("Turbo", 0, 1.5)
    out.append(b)

    b = new_block("First11")
    for side, y in ((L, -6), (R, -2), (L, 2), (R, 6)):
        b.wall_spikes(side, y)
        b.burgers([(-side * 1.5, y - 0.6), (-side * 1.5, y + 0.6)])
    b.burger(0, 8.3, big=True)
    out.append(b)

    b = new_block("First12")
    b.wall_spikes(L, -4.5, 2.4)
    b.wall_spikes(R, 0.5, 2.4)
    b.wall_spikes(L, 5.5, 2.4)
    b.burgers(arc((1.3, -7.5), (1.3, -2), 0.4, 5) + arc((-1.3, -1.2), (-1.3, 3.4), -0.4, 4) + column(1.3, 4.2, 7))
    b.burger(0, 8.6, big=True)
    out.append(b)
    return out


def stage1():
    """Spikes on both walls, longer and closer together; fewer burgers."""
    a = new_block("Stage1A")
    for side, y, n in ((L, -6.5, 2.4), (R, -3, 2.4), (L, 0.5, 2.4), (R, 4, 2.4), (L, 7.3, 2.4)):
        a.wall_spikes(side, y, n)
    a.burgers([(1.3, -6.5), (-1.3, -3), (1.3, 0.5), (-1.3, 4)])
    a.burger(1.2, 7.3, big=True)
    a.bird(R, -0.6)

    b = new_block("Stage1B", ledges=[(R, -6.5, True), (L, 0, False), (R, 6.5, True)])
    b.wall_spikes(L, -5, 3.2)
    b.wall_spikes(R, -5, 1.6)
    b.wall_spikes(R, 1, 3.2)
    b.wall_spikes(L, 1, 1.6)
    b.wall_spikes(L, 6.5, 2.4)
    b.burgers(arc((0.6, -7.5), (-0.6, -2.5), 0.8, 4) + arc((-0.8, -1), (0.6, 4), -0.8, 4))
    b.powerup("Shield", 1.1, 6.5)

    c = new_block("Stage1C", ledges=[(L, -2, True), (R, 2.5, False)])
    c.wall_spikes(L, -6, 1.6)
    c.wall_spikes(R, -6, 1.6)
    c.wall_spikes(L, -1.5, 3.2)
    c.wall_spikes(R, 2.5, 3.2)
    c.wall_spikes(L, 6.8, 1.6)
    c.wall_spikes(R, 6.8, 1.6)
    c.burgers(column(0, -7.5, -4.3) + line((1.3, -2.5), (1.3, -0.5), 2) + line((-1.3, 1.5), (-1.3, 3.5), 2))
    c.burger(0, 6.8, big=True)
    c.dog(L, 4.6)
    return [a, b, c]


def stage2():
    """The first girders, short and from the walls; saws cutting out of the walls."""
    a = new_block("Stage2A")
    a.girder_wall(L, -5, 2.0)
    a.wall_spikes(R, -1.5, 2.4)
    a.girder_wall(R, 2.5, 2.0)
    a.saw(-SHAFT, 6.5, 0.55)
    a.burgers(line((1.5, -6), (1.5, -4), 3) + line((-1.5, 1.5), (-1.5, 3.5), 3))
    a.burger(1.2, 6.5, big=True)
    a.poo_bird(L, 4.6)

    b = new_block("Stage2B", ledges=[(L, -2, True), (R, 5.8, False)])
    b.saw(SHAFT, -6.5, 0.6)
    b.wall_spikes(L, -6.5, 1.6)
    b.girder_wall(L, -1.8, 2.4)
    b.saw(-SHAFT, 3, 0.55)
    b.saw(SHAFT, 3, 0.55)
    b.girder_wall(R, 7, 2.2)
    b.burgers([(0, -7.2), (0, -5.8), (1.2, -1.8), (0, 3), (-1.2, 5.6)])

    c = new_block("Stage2C", ledges=[(R, -1, True), (L, 7.5, True)])
    c.girder_wall(R, -6, 2.2)
    c.girder_wall(L, -2, 2.2)
    c.wall_spikes(R, 1.8, 2.4)
    c.girder_wall(R, 5, 2.2)
    c.saw(-SHAFT, 5, 0.6)
    c.burgers([(-1.3, -6), (1.3, -2), (-0.9, 1.8), (-0.4, 5)])
    c.powerup("Turbo", 0, 7.6)
    c.dog(L, 1.2)
    return [a, b, c]


def stage3():
    """Longer girders and the first saws that move."""
    a = new_block("Stage3A")
    a.girder_wall(L, -6, 2.6)
    a.moving_saw(-1.9, 0, 0.5, "y", 1.6, 2.8)
    a.wall_spikes(R, 0, 2.4)
    a.girder_wall(R, 5.5, 2.6)
    a.burgers([(1.3, -6), (0.6, -1.2), (0.6, 1.2), (-1.4, 5.5)])
    a.powerup("Shield", -1.2, 7.8)
    a.cat(R, -4.5)

    b = new_block("Stage3B", ledges=[(L, -6, False), (R, 1, True), (L, 7, True)])
    b.moving_saw(-1.2, -5, 0.5, "x", 0.7, 2.4)
    b.girder_wall(R, -1, 2.6, spikes_on_top=True)
    b.moving_saw(1.2, 4, 0.5, "x", 0.7, 2.4, phase=1)
    b.wall_spikes(L, 4, 1.6)
    b.burgers([(1.3, -5), (-1.3, -1), (-0.8, 2.5), (-0.4, 5.5)])
    b.burger(0, 7.8, big=True)

    c = new_block("Stage3C", ledges=[(R, -7, True), (L, 0, False)])
    c.girder_wall(R, -6.5, 2.8)
    c.girder_wall(L, -2.5, 2.4)
    c.moving_saw(1.9, 1.5, 0.5, "y", 1.2, 2.2)
    c.girder_wall(L, 5.5, 2.4, spikes_on_top=True)
    c.saw(SHAFT, 5.5, 0.55)
    c.burgers([(-1.3, -6.5), (1.3, -2.5), (-0.6, 1.5), (1.2, 7.6)])
    c.bird(L, 1.5)
    return [a, b, c]


def stage4():
    """Boxes to bounce off, saws on the move, spikes on the girders."""
    a = new_block("Stage4A")
    a.box(-1.6, -6)
    a.moving_saw(-1.9, -3, 0.5, "y", 1.1, 2.4)
    a.girder_wall(R, 0, 2.6, spikes_on_top=True)
    a.box(1.6, 4.5)
    a.wall_spikes(L, 4.5, 1.6)
    a.burgers([(0, -6), (-1.2, 0), (0, 6.3)])
    a.burger(1.3, 7.8, big=True)
    a.piston(7.0)

    b = new_block("Stage4B", ledges=[(L, -3, True), (R, 3.5, False)])
    b.girder_wall(L, -6.5, 2.8, spikes_on_top=True)
    b.box(1.5, -3)
    b.moving_saw(-1.1, 0, 0.55, "x", 0.75, 2.0)
    b.girder_wall(R, 3.5, 2.8)
    b.moving_saw(1.9, 7, 0.5, "y", 0.9, 1.8)
    b.burgers([(1.3, -6.5), (-1, -3), (-1.3, 3.5)])
    b.burger(-1, 7, big=True)

    c = new_block("Stage4C", ledges=[(R, -5, True), (L, 2, True)])
    c.girder_wall(R, -6, 2.6)
    c.box(-1.6, -2.5)
    c.box(0.8, -1.6)
    c.moving_saw(1.9, 1.5, 0.5, "y", 1.4, 2.6)
    c.girder_wall(L, 4.5, 2.6, spikes_on_top=True)
    c.box(1.6, 7.5)
    c.burgers([(-1.3, -6), (1.2, -3.6), (-1, 1.8)])
    c.powerup("Turbo", 1.2, 4.5)

    d = new_block("Stage4D", ledges=[(R, -2, True), (L, 7, False)])
    d.piston(-5.5)
    d.box(-1.6, -1.5)
    d.box(1.6, 1.5)
    d.dog(L, 2.8)
    d.piston(5.0)
    d.burgers([(0, -7.5), (0, -3.5), (0, 0), (0, 3), (0, 7.5)], big=(2,))
    return [a, b, c, d]


def stage5():
    """Girders in the middle with a way round on each side, bigger saws, more boxes."""
    a = new_block("Stage5A")
    a.girder(-0.7, 0.7, -6)
    a.saw(-SHAFT, -6, 0.6)
    a.moving_saw(1.8, -1.5, 0.6, "y", 1.5, 2.2)
    a.girder_wall(L, 1.5, 2.9, spikes_on_top=True)
    a.box(1.6, 5.5)
    a.girder(-0.6, 0.8, 7.8)
    a.burgers([(0, -4.6), (-1, -1.5), (1.3, 1.5)])

    b = new_block("Stage5B", ledges=[(L, -1, False), (R, 6, True)])
    b.moving_saw(-1.4, -6.5, 0.5, "x", 0.5, 1.8)
    b.girder_wall(R, -3.5, 2.6)
    b.girder(-0.7, 0.7, 0, spikes_on_top=True)
    b.box(-1.7, 3.5)
    b.box(1.7, 3.5)
    b.moving_saw(1.4, 7, 0.5, "x", 0.5, 1.8, phase=1)
    b.girder_wall(L, 7, 1.0)
    b.burgers([(0.6, -6.5), (-1.3, -2.2), (0, 3.5)])
    b.powerup("Shield", -0.4, 8.7)

    c = new_block("Stage5C", ledges=[(R, -3, True), (L, 4, False)])
    c.girder_wall(L, -6.5, 3.0, spikes_on_top=True)
    c.saw(SHAFT, -3, 0.7)
    c.moving_saw(-1.7, -1.5, 0.6, "y", 1.0, 2.0)
    c.girder_wall(R, 2.5, 3.0)
    c.box(-1.0, 5.2)
    c.saw(SHAFT, 6.5, 0.7)
    c.burgers([(1.5, -6.5), (-1.5, 2.5), (-1.6, 7.6)])

    d = new_block("Stage5D", ledges=[(R, -6, True), (L, 2.5, True)])
    d.walking_bird(L, -5)
    d.piston(0.5)
    d.walking_bird(R, 5.5, invers=True)
    d.burgers([(1.2, -4.5), (0, -1.5), (0, 2.5), (-1.2, 6)])
    d.burger(0, 8.3, big=True)
    return [a, b, c, d]


def stage6():
    """Pairs of girders with one narrow gap, saws everywhere, hardly a burger."""
    a = new_block("Stage6A")
    a.girder_wall(L, -6.5, 1.0)
    a.girder_wall(R, -6.5, 2.1, spikes_on_top=True)
    a.moving_saw(-1.5, -2.5, 0.6, "x", 0.4, 1.6)
    a.moving_saw(1.9, -1, 0.5, "y", 1.2, 1.7, phase=1)
    a.girder_wall(L, 2.5, 2.1, spikes_on_top=True)
    a.girder_wall(R, 2.5, 1.0)
    a.box(-1.6, 6.5)
    a.saw(SHAFT, 6.5, 0.7)
    a.burgers([(-0.6, -6.5), (0.6, 2.5)])

    b = new_block("Stage6B", ledges=[(R, -4, True), (L, 3, True)])
    b.saw(-SHAFT, -6.5, 0.6)
    b.girder(0.1, 1.3, -6.5, spikes_on_top=True)
    b.moving_saw(1.7, -2.5, 0.6, "y", 1.0, 1.6)
    b.girder_wall(L, -2, 1.7)
    b.box(-1.5, 2.3)
    b.moving_saw(-1.7, 6.5, 0.6, "x", 0.4, 1.5)
    b.girder_wall(R, 6.5, 1.3, spikes_on_top=True)
    b.burgers([(-1.2, -4.3), (1.5, 4.2)])

    c = new_block("Stage6C", ledges=[(L, -5, False), (R, 0.5, True)])
    c.girder_wall(R, -6.8, 3.0, spikes_on_top=True)
    c.moving_saw(-1.8, -3, 0.6, "y", 1.0, 1.5)
    c.girder_wall(L, 0.5, 1.4)
    c.girder_wall(R, 0.5, 1.6)
    c.moving_saw(-1.5, 3.4, 0.5, "x", 0.4, 1.4)
    c.box(1.4, 4.5)
    c.girder_wall(L, 7, 3.0, spikes_on_top=True)
    c.burgers([(1.5, 7)])
    c.powerup("Turbo", -1.5, -6.8)

    d = new_block("Stage6D", ledges=[(L, -2, True)])
    d.cat(L, -7.5)
    d.poo_bird(R, -6)
    d.piston(-2.5)
    d.walking_bird(R, 1.5)
    d.dog(L, 5)
    d.bird(R, 7.5)
    d.burgers([(0, -7), (0, -4.2), (-1.2, 0.5), (-0.8, 3.5), (0.5, 6)])

    e = new_block("Stage6E", ledges=[(L, -6, True), (R, 0, False)])
    e.dog(R, -6.5)
    e.piston(-3)
    e.walking_bird(L, 1, invers=True)
    e.cat(R, 4)
    e.box(-1.6, 6.5)
    e.bird(L, 8)
    e.burgers([(0, -7.5), (0, -5), (0.8, -1), (1.2, 2.2), (-0.5, 5)])
    e.burger(0.6, 7.6, big=True)
    return [a, b, c, d, e]


def jet_blocks():
    """A jet pickup low on the centre line and a column of burgers for the ride up."""
    a = new_block("StageJet1")
    a.jet(0, -6.5)
    a.burgers(column(0, -4.5, 9.1, 0.85), big=(5, 11, 16))

    b = new_block("StageJet2", ledges=[(L, -6, True), (R, 0, True), (L, 6, True)])
    b.jet(0, -6.5)
    b.burgers(wave(0, -4.5, 9.2, 0.9, 17, turns=1.5), big=(4, 12))

    c = new_block("StageJet3")
    c.jet(0, -6.5)
    for x in (-0.55, 0.55):
        c.burgers(column(x, -4.5, 7.5, 1.0))
    c.burger(0, 8.9, big=True)
    return [a, b, c]


# ------------------------------------------------------------------------------ checks

def check(block, leads_on=True):
    """Every height keeps a way up at least DESIGN_GAP wide, and the ways at neighbouring heights
    overlap by the character's width; no pickup sits inside a hazard."""
    step = 0.25
    reachable = [(-SHAFT, SHAFT)]
    y = -HALF
    while y <= HALF + 1e-6:
        covered = sorted((x0, x1) for x0, x1, y0, y1 in block.hazards if y0 <= y <= y1)
        gaps, at = [], -SHAFT
        for x0, x1 in covered:
            if x0 > at:
                gaps.append((at, x0))
            at = max(at, x1)
        if at < SHAFT:
            gaps.append((at, SHAFT))
        wide = [(a, b) for a, b in gaps if b - a >= DESIGN_GAP - 1e-6]
        reachable = [(a, b) for a, b in wide if any(min(b, d) - max(a, c) >= 2 * RADIUS for c, d in reachable)]
        if not reachable:
            raise SystemExit(f"{block.name}: no way up at y {y:.2f} (gaps {gaps})")
        y += step
    for py in block.pistons:
        for x0, x1, y0, y1 in block.hazards:
            if abs((y0 + y1) / 2 - py) > 1e-6 and y0 < py + 0.25 + PISTON_CLEARANCE and y1 > py - 0.25 - PISTON_CLEARANCE:
                raise SystemExit(f"{block.name}: a hazard at y {y0:.2f}..{y1:.2f} leaves no room to wait for the piston at {py}")
    for x, y, r in block.pickups:
        for x0, x1, y0, y1 in block.hazards:
            if x0 - r < x < x1 + r and y0 - r < y < y1 + r:
                raise SystemExit(f"{block.name}: the pickup at ({x:.2f}, {y:.2f}) touches a hazard")
    names = [c["name"] for c in block.children]
    assert "LeftWall" in names and "RightWall" in names
    assert ("Pass" in names) == leads_on, block.name


# ------------------------------------------------------------------------------ decorations

DARK = "#9598aacc"
SPACE_BLUE = "#6f86d8cc"
GRANNY_ROSE = "#d8a7b0b8"


def deco(name, pieces, color=DARK):
    """Pieces: (sprite, x, y, size[, colour]). Kept beside the centre line, behind the shaft."""
    children = []
    for i, p in enumerate(pieces):
        path, x, y, size = p[:4]
        tint = p[4] if len(p) > 4 else color
        if abs(x) - size / 2 < 0.5:
            raise SystemExit(f"deco {name}: piece {i + 1} covers the centre line")
        if abs(y) + size / 2 > HALF:
            raise SystemExit(f"deco {name}: piece {i + 1} leaves the block's height")
        children.append(placed(f"Piece{i + 1}", x, y, components=[sprite(W + path + ".svg", (size, size), ORDER_DECO, tint)]))
    return {"name": name, "children": children}


def decorations():
    d = {}
    plain = ("deco_plain_0", "deco_plain_1", "deco_plain_2")
    window, pipe, poster = plain
    d["plain"] = [
        [(window, -1.5, -6, 1.1), (poster, 1.45, 1, 1.0), (window, -1.5, 7, 1.1)],
        [(pipe, 1.6, -5, 1.1), (window, -1.5, 0, 1.1), (window, 1.5, 6.5, 1.1)],
        [(poster, -1.45, -7, 1.0), (pipe, 1.6, -0.5, 1.1), (window, -1.5, 4.5, 1.1), (poster, 1.45, 8.3, 1.0)],
        [(window, 1.5, -7.5, 1.1), (window, -1.5, -2.5, 1.1), (pipe, 1.6, 5.5, 1.1)],
        [(window, -1.5, -4, 1.1), (window, 1.5, -4, 1.1), (poster, -1.45, 5, 1.0)],
        [(pipe, -1.6, -7, 1.1), (poster, 1.45, -1, 1.0), (window, -1.5, 3, 1.1), (window, 1.5, 8, 1.1)],
    ]
    winter_window, tree = "deco_winter_0", "deco_winter_2"
    # a granny's parlour, hung closer together than the other sets so that a screenful tells it apart
    clock, sampler, yarn, teapot = "deco_granny_0", "deco_granny_1", "deco_granny_2", "deco_granny_3"
    d["naked"] = [
        [(clock, -1.5, -7.5, 1.4), (sampler, 1.5, -3.5, 1.2), (yarn, -1.5, 0.5, 1.2), (teapot, 1.5, 4.5, 1.2),
         (sampler, -1.5, 8, 1.2)],
        [(sampler, 1.5, -8, 1.2), (teapot, -1.5, -4, 1.2), (clock, 1.5, 0, 1.4), (yarn, -1.5, 4, 1.2),
         (clock, 1.5, 8, 1.4)],
        [(yarn, -1.5, -8, 1.2), (clock, 1.5, -4, 1.4), (sampler, -1.5, 0.5, 1.2), (clock, 1.5, 4.5, 1.4),
         (teapot, -1.5, 8.2, 1.2)],
        [(teapot, 1.5, -8, 1.2), (sampler, -1.5, -4, 1.2), (yarn, 1.5, 0, 1.2), (clock, -1.5, 4, 1.4),
         (sampler, 1.5, 8.2, 1.2)],
    ]
    wreath, lights, gifts = "deco_festive_0", "deco_festive_1", "deco_festive_2"
    d["festive"] = [
        [(wreath, -1.5, -6, 1.1), (lights, 1.45, 0.5, 1.2), (gifts, -1.5, 6.5, 1.0)],
        [(tree, 1.55, -6.5, 1.1), (wreath, -1.5, -0.5, 1.1), (lights, 1.45, 5.5, 1.2)],
        [(lights, -1.45, -7.5, 1.2), (gifts, 1.5, -2.5, 1.0), (wreath, -1.5, 3, 1.1), (winter_window, 1.5, 8, 1.1)],
        [(gifts, -1.5, -4, 1.0), (tree, 1.55, 2, 1.1), (lights, -1.45, 7.5, 1.2)],
    ]
    web, portrait, candle = "deco_ghost_0", "deco_ghost_1", "deco_ghost_2"
    d["ghost"] = [
        [(web, -1.5, -7, 1.2), (portrait, 1.5, -0.5, 1.1), (candle, -1.55, 5.5, 1.0)],
        [(portrait, -1.5, -5, 1.1), (web, 1.5, 2, 1.2), (candle, -1.55, 7.5, 1.0)],
        [(candle, 1.55, -7.5, 1.0), (web, -1.5, -1.5, 1.2), (portrait, 1.5, 4.5, 1.1)],
        [(web, 1.5, -4, 1.2), (candle, -1.55, 1, 1.0), (portrait, -1.5, 7.2, 1.1), (web, 1.5, 8.6, 1.2)],
    ]
    neon, boombox, pixel = "deco_retro_0", "deco_retro_1", "deco_retro_2"
    star = "star"
    pale, faint = "#dfe7ffcc", "#b8c6ff99"
    d["space"] = [
        [(neon, -1.5, -6, 1.1), (star, 1.3, -2, 0.45, pale), (pixel, 1.5, 3, 1.1), (star, -1.2, 7.5, 0.35, faint)],
        [(star, -1.3, -7.5, 0.4, pale), (boombox, 1.5, -3, 1.1), (star, -1.1, 2, 0.3, faint), (web, -1.5, 6.5, 1.2)],
        [(pixel, -1.5, -4.5, 1.1), (star, 1.2, 0, 0.5, pale), (neon, 1.5, 6, 1.1)],
        [(star, 1.3, -8, 0.35, faint), (portrait, -1.5, -3, 1.1), (star, 1.1, 2.5, 0.45, pale), (star, -1.2, 8, 0.3, pale)],
    ]
    colours = {"space": SPACE_BLUE, "naked": GRANNY_ROSE}
    out = {}
    for kind, layouts in d.items():
        out[kind] = [deco(f"{kind.capitalize()}Deco{i + 1}", pieces, colours.get(kind, DARK))
                     for i, pieces in enumerate(layouts)]
    return out


# ------------------------------------------------------------------------------ output

def left_behind(template):
    """Every block, decoration and effect goes once the character has climbed well past it, so
    that a run holds about the same number of objects at any height."""
    template.setdefault("components", []).append({"type": "ObjectDestroyer"})
    return template


def main():
    blocks = "templates/blocks/"
    written = {}

    def block_file(block, filename, leads_on=True):
        written[blocks + filename] = block.template()
        check(block, leads_on)
        return blocks + filename

    empty = block_file(empty_block(), "empty.json")
    block_file(start_block(), "start.json", leads_on=False)
    first = [block_file(b, f"first_{i + 1:02d}.json") for i, b in enumerate(first_blocks())]
    stages = []
    for n, make in enumerate((stage1, stage2, stage3, stage4, stage5, stage6), start=1):
        stages.append([block_file(b, f"stage{n}_{'abcde'[i]}.json") for i, b in enumerate(make())])
    jets = [block_file(b, f"jet_{i + 1}.json") for i, b in enumerate(jet_blocks())]

    deco_lists = {}
    for kind, templates in decorations().items():
        deco_lists[kind] = []
        for i, t in enumerate(templates):
            path = f"templates/deco/{kind}_{i + 1}.json"
            written[path] = t
            deco_lists[kind].append(path)

    manifest = {
        "about": ["The level generator's stage blocks and background decorations, by the generator's field names.",
                  "Written by tools/content/make_blocks.py; paths are under assets/."],
        "StageEmpty": empty,
        "StageJet": jets,
        "BlockSpacing": BLOCK_SPACING,
        "BlurBack": deco_lists["plain"],
        "BlurBackNaked": deco_lists["naked"],
        "BlurBackCrismas": deco_lists["festive"],
        "BlurBackGoest": deco_lists["ghost"],
        "BlurBackSpace": deco_lists["space"],
        "FirstStage": [{"StageName": f"First{i + 1:02d}", "StageTemplates": [p]} for i, p in enumerate(first)],
        "Stages": [{"StageName": f"Stage{n + 1}", "StageTemplates": s} for n, s in enumerate(stages)],
    }
    written["data/stages.json"] = manifest
    written[WALL_MATERIAL] = {"texture": W + "wall_0.svg", "pixelsPerUnit": 150}
    written[GIRDER_MATERIAL] = {"texture": W + "girder.svg", "pixelsPerUnit": 60 / GIRDER_THICK}
    written[SPIKE_MATERIAL] = {"texture": W + "spikes.svg", "pixelsPerUnit": SPIKE_ART_PITCH / SPIKE_PITCH}
    for side, name in ((-1, "left"), (1, "right")):
        written[WALL_SPIKE_MATERIAL[side]] = {"texture": W + f"spikes_wall_{name}.svg",
                                              "pixelsPerUnit": SPIKE_ART_PITCH / SPIKE_PITCH}
    for path, data in ANIM_SETS.items():
        written[path] = data
    written.update(effects())

    # templates/fx is shared with the game scene's effects, so stale files there are left alone.
    for folder in ("templates/blocks", "templates/deco", "anim/hazards", "anim/creatures"):
        full = os.path.join(ASSETS, folder)
        if os.path.isdir(full):
            for f in os.listdir(full):
                if f.endswith(".json") and f"{folder}/{f}" not in written:
                    os.remove(os.path.join(full, f))
    for path, data in sorted(written.items()):
        jsonfmt.write(os.path.join(ASSETS, path), left_behind(data) if path.startswith("templates/") else data)
    print(f"{len(written)} files written under {ASSETS}")


if __name__ == "__main__":
    main()
