"""The effect spawner's templates: the burger sparkle, the bird puff, the character's death
bubble, the power-up burst, the floor label and the hundredth-floor burst, written to
assets/templates/fx/ with their animations under assets/anim/fx/.

Every effect removes itself when it has played; the cleanup component rides along as well, so
that nothing the character leaves behind outlives its climb. Effects draw over the character
(sortingOrder 12, it is at 10); the floor labels under the hazards, over walls and sills.
"""

FX = "templates/fx/"
ANIM = "anim/fx/"
EFFECT_ORDER = 12
LABEL_ORDER = 3
# Far enough below that nothing the player can still see goes; blocks use the default 60.
CLEANUP = {"type": "ObjectDestroyer"}

YELLOW, ORANGE, CREAM, TEAL, PINK = "#ffd23f", "#f7913d", "#fff4dc", "#2ec4b6", "#ff7eb6"


def burst(count, sprite, colours, size, speed, lifetime, gravity=(0, 0), spread=360, direction=90):
    start, end = colours
    return {"type": "ParticleEmitter", "rate": 0, "burst": count, "lifetime": lifetime, "speed": list(speed),
            "direction": direction, "spread": spread, "gravity": list(gravity), "startSize": size[0],
            "endSize": size[1], "startColor": start, "endColor": end, "sprite": sprite,
            "maxParticles": count, "sortingOrder": EFFECT_ORDER}


def pop(name, seconds, scale, fade_from):
    """A one-shot clip: grows from scale[0] to scale[1], then fades out from `fade_from` on."""
    return name, {"states": {"Pop": {"loop": False, "tracks": [
        {"property": "localScale", "keys": [{"time": 0, "value": scale[0]},
                                             {"time": seconds, "value": scale[1], "ease": "easeOut"}]},
        {"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": fade_from, "value": 1},
                                        {"time": seconds, "value": 0, "ease": "easeIn"}]},
    ]}}, "default": "Pop"}


def sprite(path, size, colour="#ffffff"):
    return {"type": "SpriteRenderer", "sprite": path, "size": list(size), "color": colour,
            "sortingOrder": EFFECT_ORDER}


def effect(name, seconds, components, children=()):
    o = {"name": name, "components": list(components) + [{"type": "RemoveAfter", "seconds": seconds}, CLEANUP]}
    if children:
        o["children"] = list(children)
    return o


def popping(name, path, size, colour, anim):
    return {"name": name, "components": [sprite(path, size, colour),
                                         {"type": "Animator", "controller": ANIM + anim + ".json"}]}


def templates():
    """{asset path: document} for every effect template and its animation."""
    anims = dict([pop("star_pop", 0.35, (0.3, 1.3), 0.15), pop("bubble_pop", 0.4, (0.3, 1.7), 0.25),
                  pop("ring_pop", 0.45, (0.3, 2.4), 0.1), pop("big_ring_pop", 0.8, (0.5, 4.5), 0.3)])
    docs = {ANIM + name + ".json": doc for name, doc in anims.items()}
    docs[FX + "burger_sparkle.json"] = effect("BurgerSparkle", 0.6, [
        burst(10, "sprites/world/spark.svg", (YELLOW + "ff", ORANGE + "00"), (0.32, 0.06), (1.2, 2.6), 0.45),
    ], [popping("Star", "sprites/world/spark.svg", (0.85, 0.85), "#fff6c2", "star_pop")])
    docs[FX + "bird_puff.json"] = effect("BirdPuff", 0.9, [
        burst(9, "sprites/world/puff.svg", ("#dde4efee", "#dde4ef00"), (0.45, 0.15), (0.8, 1.8), 0.6),
        # A few feathers of the bird's colours, drifting down.
        {**burst(6, "sprites/world/trail.svg", ("#5d6275ff", "#5d627500"), (0.2, 0.12), (0.5, 1.2), 0.85,
                 gravity=(0, -1.5)), "sortingOrder": EFFECT_ORDER + 1},
    ])
    # Quick: the game-over panel rises over the character half a second after it dies.
    docs[FX + "death_bubble.json"] = effect("DeathBubble", 0.9, [
        burst(12, "sprites/styles/bubble.svg", ("#c8f6ffff", "#c8f6ff00"), (0.3, 0.1), (1.5, 3.0), 0.7),
    ], [popping("Bubble", "sprites/styles/bubble.svg", (1.2, 1.2), "#e6fbffff", "bubble_pop")])
    docs[FX + "powerup_burst.json"] = effect("PowerupBurst", 0.8, [
        burst(14, "sprites/world/star.svg", (YELLOW + "ff", PINK + "00"), (0.3, 0.05), (2.0, 3.5), 0.5),
    ], [popping("Ring", "sprites/ui/ring.svg", (1.0, 1.0), YELLOW + "e6", "ring_pop")])
    docs[FX + "hundred_floors.json"] = effect("HundredFloors", 1.6, [
        burst(40, "sprites/world/star.svg", (YELLOW + "ff", ORANGE + "00"), (0.35, 0.08), (2.5, 5.0), 1.2,
              gravity=(0, -3)),
        {**burst(30, "sprites/world/spark.svg", (TEAL + "ff", PINK + "00"), (0.3, 0.05), (1.5, 3.5), 1.0),
         "sortingOrder": EFFECT_ORDER + 1},
    ], [popping("Ring", "sprites/ui/ring.svg", (1.0, 1.0), YELLOW + "cc", "big_ring_pop")])
    docs[FX + "floor_label.json"] = floor_label()
    return docs


def floor_label():
    """"Floor N" across the shaft, faint until the character reaches it; its trigger spans the
    shaft between the walls, so that no climb passes it by."""
    return {"name": "FloorLabel", "components": [
        {"type": "TextLabel", "text": "Floor", "fontSize": 0.55, "color": CREAM + "59", "bold": True,
         "sortingOrder": LABEL_ORDER},
        {"type": "BoxCollider2D", "size": [4.8, 0.5], "isTrigger": True},
        {"type": "FloorText"},
        CLEANUP,
    ]}


def fx_manager():
    """The effect spawner's component, naming the templates above."""
    return {"type": "FxManager", "BurgarFx": FX + "burger_sparkle.json", "BirdFx": FX + "bird_puff.json",
            "BubbleManDieFx": FX + "death_bubble.json", "FloorTextObject": FX + "floor_label.json",
            "StartPowerupFx": FX + "powerup_burst.json", "FloorFxObject": FX + "hundred_floors.json"}
