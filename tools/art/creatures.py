#!/usr/bin/env python3
"""Creature and obstacle art: dogs, cats, the three birds and the rider, droppings, pistons and
the effects they leave.

    python3 tools/art/creatures.py

writes assets/sprites/creatures/*.svg.  Sizes are at 100 px per world unit.  Every frame of a
creature is drawn on the same canvas around the same centre (no re-centring), so that the frames
of one animation stay registered.  Looks: plain, ghost, space, granny (dogs only) and hell.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import INK, OUTLINE, PAL, Svg, assets_dir, circle, ellipse, line, path, polygon, rect, shade  # noqa: E402

P = PAL
OUT = assets_dir("sprites", "creatures")
LOOKS = ("plain", "ghost", "space", "granny", "hell")
BIRD_LOOKS = ("plain", "ghost", "space", "hell")

# Fur and feathers of each look: (body, darker part, eye white)
DOG_COAT = {"plain": ("#e0b07a", "#9c5a2e"), "ghost": ("#eef1ff", "#b9c2e8"), "space": ("#c9ced8", "#6f7a94"),
            "granny": ("#f0e6d8", "#b7a894"), "hell": ("#d8342c", "#7a1a1a")}
BIRD_COAT = {"plain": ("#5cc8f5", "#3a7bd5"), "ghost": ("#eef1ff", "#b9c2e8"), "space": ("#9aa6c8", "#4a5a8c"),
             "hell": ("#e8453c", "#7a1a1a")}


def save(svg, name):
    svg.write(os.path.join(OUT, name + ".svg"))


def ghostly(look):
    return 0.82 if look == "ghost" else None


def horns(cx, cy, spread, size):
    return [polygon([(cx + s * spread, cy), (cx + s * (spread + size * 0.5), cy - size), (cx + s * (spread + size * 0.6), cy + 2)],
                    fill="#3a1212", sw=3) for s in (-1, 1)]


def helmet(cx, cy, r):
    return [circle(cx, cy, r, fill=P["sky"], fill_opacity=0.22, stroke="#bfe8ff", sw=4),
            path("M%.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f" % (cx - r * 0.6, cy - r * 0.35, r, r, cx - r * 0.1, cy - r * 0.8),
                 stroke=P["white"], sw=4, opacity=0.8)]


def eye(cx, cy, r, look, wide=False):
    if look == "ghost":
        return [ellipse(cx, cy, r * 0.9, r * 1.2, fill=P["coal"], stroke=None)]
    pupil = "#ffd23f" if look == "hell" else INK
    out = [circle(cx, cy, r, fill=P["white"], sw=2.5), circle(cx + r * 0.25, cy, r * (0.35 if wide else 0.55), fill=pupil, stroke=None)]
    return out


# ====================================================================== dog

def dog(look, barking):
    """Sitting, facing right, 110 x 100 px."""
    s = Svg(110, 100)
    coat, dark = DOG_COAT[look]
    op = ghostly(look)
    if look == "ghost":
        s.add(path("M22,88 L22,52 Q22,34 42,34 L62,34 Q78,34 78,52 L78,88 L70,80 L62,88 L54,80 L46,88 L38,80 L30,88 Z",
                   fill=coat, opacity=op, sw=OUTLINE))
    else:
        tail = "M26,70 Q8,62 12,44" if look != "hell" else "M26,70 Q6,66 10,44"
        s.add(path(tail, stroke=INK, sw=11), path(tail, stroke=dark, sw=6))
        if look == "hell":
            s.add(polygon([(4, 46), (12, 34), (18, 46)], fill=dark, sw=3))
        s.add(ellipse(46, 68, 24, 20, fill=coat, sw=OUTLINE))
        s.add(rect(34, 72, 10, 18, rx=5, fill=coat, sw=3.5), rect(54, 72, 10, 18, rx=5, fill=coat, sw=3.5))
        s.add(ellipse(50, 64, 10, 12, fill=shade(coat, 0.25), stroke=None))
    # head
    hx, hy = 70, 38
    s.add(circle(hx, hy, 20, fill=coat, opacity=op, sw=OUTLINE))
    s.add(ellipse(hx + 18, hy + 6, 12, 9, fill=shade(coat, 0.15), opacity=op, sw=3.5))
    s.add(circle(hx + 28, hy + 2, 4.5, fill=INK, stroke=None))
    if barking:
        s.add(path("M%d,%d Q%d,%d %d,%d Z" % (hx + 10, hy + 12, hx + 22, hy + 30, hx + 30, hy + 12), fill=P["crimson"], sw=3))
        s.add(ellipse(hx + 20, hy + 20, 4, 3, fill=P["pink"], stroke=None))
    else:
        s.add(path("M%d,%d Q%d,%d %d,%d" % (hx + 14, hy + 13, hx + 20, hy + 16, hx + 26, hy + 12), stroke=INK, sw=3))
    s.add(eye(hx + 6, hy - 4, 5.5, look, wide=barking))
    if look != "ghost":
        s.add(path("M%d,%d Q%d,%d %d,%d Q%d,%d %d,%d Z" % (hx - 14, hy - 12, hx - 22, hy + 8, hx - 10, hy + 16, hx - 6, hy - 2, hx - 14, hy - 12),
                   fill=dark, sw=3.5))
    if look == "space":
        s.add(helmet(hx + 6, hy, 30))
    elif look == "granny":
        s.add(circle(hx - 4, hy - 22, 10, fill="#d4d8e0", sw=3.5), circle(hx + 6, hy - 4, 8, fill="none", stroke=INK, sw=2.5),
              line(hx - 2, hy - 4, hx - 14, hy - 8, stroke=INK, sw=2.5))
        s.add(path("M26,58 Q46,72 66,56 L66,64 Q46,82 26,66 Z", fill=P["pink"], sw=3))
    elif look == "hell":
        s.add(horns(hx, hy - 16, 6, 14))
    return s


def bark_fx():
    """Sound rings in front of a barking mouth; the animation fades them out."""
    s = Svg(80, 80)
    for r, w in ((14, 6), (26, 5), (38, 4)):
        s.add(path("M%.1f,%.1f A%d,%d 0 0 1 %.1f,%.1f" % (20 + r * math.cos(-0.8), 40 + r * math.sin(-0.8), r, r,
                                                          20 + r * math.cos(0.8), 40 + r * math.sin(0.8)),
                   stroke=P["yellow"], sw=w))
    return s


# ====================================================================== cat

def cat(frame):
    """Clinging to a wall face and climbing, back to us, 80 x 110 px."""
    s = Svg(80, 110)
    fur, dark = "#8b90a0", "#4a4e5c"
    arm_up = {"walk1": (-1, 1), "walk2": (1, -1), "idle": (0, 0), "fall": (2, 2)}[frame]
    for side, lift in ((-1, arm_up[0]), (1, arm_up[1])):
        x = 40 + side * 18
        if frame == "fall":
            s.add(path("M%d,46 L%d,18" % (40 + side * 12, 40 + side * 34), stroke=INK, sw=12),
                  path("M%d,46 L%d,18" % (40 + side * 12, 40 + side * 34), stroke=fur, sw=7))
        else:
            y = 34 - lift * 8
            s.add(rect(x - 6, y, 12, 26, rx=6, fill=fur, sw=3.5))
        s.add(rect(40 + side * 14 - 6, 84 + (4 if frame == "walk1" and side < 0 else 0), 12, 20, rx=6, fill=fur, sw=3.5))
    s.add(path("M40,92 Q66,100 62,74", stroke=INK, sw=10), path("M40,92 Q66,100 62,74", stroke=dark, sw=5))
    s.add(ellipse(40, 70, 20, 26, fill=fur, sw=OUTLINE))
    for y in (60, 70, 80):
        s.add(line(30, y, 50, y, stroke=dark, sw=3))
    s.add(circle(40, 40, 18, fill=fur, sw=OUTLINE))
    s.add(polygon([(24, 32), (26, 14), (38, 26)], fill=fur, sw=3.5), polygon([(56, 32), (54, 14), (42, 26)], fill=fur, sw=3.5))
    if frame == "fall":  # it looks round at us, wide-eyed
        s.add(circle(33, 40, 5, fill=P["white"], sw=2.5), circle(47, 40, 5, fill=P["white"], sw=2.5),
              circle(33, 40, 2, fill=INK, stroke=None), circle(47, 40, 2, fill=INK, stroke=None),
              ellipse(40, 50, 3, 4, fill=INK, stroke=None))
    return s


# ====================================================================== birds

def perched_bird(look, frame):
    """A round bird on a perch, facing right, 90 x 90 px. Frames: idle, pelk (head down), ghar (beak open)."""
    s = Svg(90, 90)
    coat, dark = BIRD_COAT[look]
    op = ghostly(look)
    s.add(line(36, 70, 34, 84, stroke="#f7913d", sw=4), line(50, 70, 52, 84, stroke="#f7913d", sw=4))
    s.add(path("M18,56 L4,62 L10,48 Z", fill=dark, opacity=op, sw=3.5))
    s.add(ellipse(42, 54, 26, 20, fill=coat, opacity=op, sw=OUTLINE))
    s.add(path("M28,50 Q42,42 54,54 Q42,64 28,50 Z", fill=dark, opacity=op, sw=3))
    hx, hy = (62, 48) if frame == "pelk" else (58, 32)
    s.add(circle(hx, hy, 15, fill=coat, opacity=op, sw=OUTLINE))
    if frame == "ghar":
        s.add(polygon([(hx + 12, hy - 2), (hx + 28, hy - 8), (hx + 14, hy + 2)], fill=P["gold"], sw=3),
              polygon([(hx + 12, hy + 4), (hx + 26, hy + 10), (hx + 12, hy + 8)], fill=P["gold"], sw=3))
    else:
        s.add(polygon([(hx + 12, hy - 2), (hx + 26, hy + (8 if frame == "pelk" else 2)), (hx + 12, hy + 6)], fill=P["gold"], sw=3))
    s.add(eye(hx + 3, hy - 3, 4.5, look, wide=frame == "ghar"))
    if look == "space":
        s.add(helmet(hx + 2, hy, 22))
    elif look == "hell":
        s.add(horns(hx, hy - 12, 4, 10))
    return s


def poo_bird(frame):
    """A plump pigeon, facing right, 90 x 90 px. Frames: idle, shit (tail up), pelk (head down)."""
    s = Svg(90, 90)
    coat, dark, neck = "#a7a9c4", "#5b3a9e", "#3fb65a"
    tail_up = frame == "shit"
    s.add(line(38, 70, 36, 82, stroke=P["pink"], sw=4), line(50, 70, 52, 82, stroke=P["pink"], sw=4))
    s.add(path("M22,56 L4,%d L12,%d Z" % ((40, 38) if tail_up else (66, 52)), fill=dark, sw=3.5))
    s.add(ellipse(44, 56, 26, 18, fill=coat, sw=OUTLINE))
    s.add(path("M30,52 Q44,44 56,56 Q44,66 30,52 Z", fill=shade(coat, -0.25), sw=3))
    hx, hy = (64, 50) if frame == "pelk" else (60, 34)
    s.add(circle(hx, hy, 13, fill=coat, sw=OUTLINE), path("M%d,%d Q%d,%d %d,%d" % (hx - 10, hy + 8, hx, hy + 16, hx + 8, hy + 10),
                                                          stroke=neck, sw=5))
    s.add(polygon([(hx + 10, hy - 1), (hx + 22, hy + (7 if frame == "pelk" else 3)), (hx + 10, hy + 5)], fill=P["tan"], sw=3))
    s.add(circle(hx + 3, hy - 3, 4, fill="#f7913d", sw=2), circle(hx + 4, hy - 3, 1.8, fill=INK, stroke=None))
    if tail_up:
        s.add(path("M8,66 Q4,72 8,76", stroke=INK, sw=2.5, opacity=0.6))
    return s


def dropping():
    s = Svg(40, 40)
    s.add(path("M20,4 Q30,20 30,26 Q30,36 20,36 Q10,36 10,26 Q10,20 20,4 Z", fill=P["white"], sw=3.5),
          ellipse(20, 29, 6, 4, fill="#d4d8e0", stroke=None), circle(16, 22, 2.5, fill=P["white"], stroke=None))
    return s


def walk_bird(frame):
    """A long-legged walking bird, facing right, 110 x 130 px; its rider sits on its back."""
    s = Svg(110, 130)
    coat, dark = P["pink"], P["magenta"]
    legs = {"walk1": ((44, 126), (64, 118)), "walk2": ((56, 126), (44, 118)), "idle": ((46, 126), (62, 126))}[frame]
    for (fx, fy) in legs:
        s.add(line(54, 76, fx, fy, stroke=INK, sw=7), line(54, 76, fx, fy, stroke="#f7913d", sw=3.5),
              line(fx, fy, fx + 8, fy, stroke=INK, sw=5))
    s.add(path("M22,62 L6,52 L14,72 Z", fill=dark, sw=3.5))
    s.add(ellipse(50, 66, 30, 16, fill=coat, sw=OUTLINE))
    s.add(path("M72,62 Q86,46 82,22", stroke=INK, sw=13), path("M72,62 Q86,46 82,22", stroke=coat, sw=8))
    s.add(circle(84, 20, 11, fill=coat, sw=OUTLINE),
          polygon([(93, 18), (108, 24), (93, 26)], fill=P["gold"], sw=3), circle(86, 17, 3, fill=INK, stroke=None))
    s.add(rect(34, 46, 30, 8, rx=4, fill=P["red"], sw=3))  # the saddle
    return s


def rider(look, frame):
    """The little spirit riding a walking bird, 60 x 60 px. Frames: idle, pelk (a nod), ghar (a shout)."""
    s = Svg(60, 60)
    body = {"plain": "#9ad94a", "ghost": "#eef1ff", "space": "#c9ced8", "hell": "#e8453c"}[look]
    op = ghostly(look)
    tilt = 12 if frame == "pelk" else 0
    hx, hy = 32 + tilt * 0.4, 22 + tilt * 0.5
    s.add(rect(20, 32, 22, 22, rx=9, fill=shade(body, -0.2), opacity=op, sw=3.5))
    s.add(circle(hx, hy, 14, fill=body, opacity=op, sw=OUTLINE))
    s.add(eye(hx + 5, hy - 2, 4, look, wide=frame == "ghar"))
    if frame == "ghar":
        s.add(ellipse(hx + 8, hy + 7, 4, 5, fill=P["crimson"], sw=2.5))
    else:
        s.add(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (hx + 2, hy + 7, hx + 6, hy + 10, hx + 10, hy + 6), stroke=INK, sw=2.5))
    if look == "space":
        s.add(helmet(hx, hy, 20))
    elif look == "hell":
        s.add(horns(hx, hy - 10, 3, 9))
    else:
        s.add(line(hx - 2, hy - 14, hx - 6, hy - 24, stroke=INK, sw=3), circle(hx - 6, hy - 25, 3.5, fill=P["yellow"], sw=2.5))
    return s


# ====================================================================== obstacles and effects

def piston():
    """A left plunger, 220 x 50 px: the rod comes out of the wall, the striking head is on the right."""
    s = Svg(220, 50)
    steel = "#c9ced8"
    s.add(rect(2, 17, 180, 16, rx=4, fill=steel, sw=OUTLINE))
    for x in range(20, 170, 30):
        s.add(line(x, 19, x, 31, stroke=shade(steel, -0.3), sw=3))
    s.add(rect(172, 4, 44, 42, rx=7, fill=P["red"], sw=OUTLINE))
    s.add(rect(204, 8, 9, 34, rx=3, fill=P["yellow"], sw=3))
    for y in (14, 36):
        s.add(circle(184, y, 3, fill=P["silver"], sw=2))
    return s


def feather():
    s = Svg(40, 40)
    s.add(path("M8,34 Q10,12 32,6 Q28,28 8,34 Z", fill=P["white"], sw=3), line(8, 34, 26, 14, stroke="#d4d8e0", sw=2.5))
    return s


def chip():
    s = Svg(30, 30)
    s.add(polygon([(4, 10), (22, 4), (26, 18), (10, 26)], fill="#d9924a", sw=3), line(9, 14, 21, 10, stroke="#a8642c", sw=2.5))
    return s


def main():
    for look in LOOKS:
        save(dog(look, False), "dog_%s_idle" % look)
        save(dog(look, True), "dog_%s_bark" % look)
    save(bark_fx(), "bark_fx")
    for frame in ("idle", "walk1", "walk2", "fall"):
        save(cat(frame), "cat_" + frame)
    for look in BIRD_LOOKS:
        for frame in ("idle", "pelk", "ghar"):
            save(perched_bird(look, frame), "bird_%s_%s" % (look, frame))
        for frame in ("idle", "pelk", "ghar"):
            save(rider(look, frame), "rider_%s_%s" % (look, frame))
    for frame in ("idle", "shit", "pelk"):
        save(poo_bird(frame), "poo_bird_" + frame)
    for frame in ("idle", "walk1", "walk2"):
        save(walk_bird(frame), "walk_bird_" + frame)
    save(dropping(), "dropping")
    save(piston(), "piston")
    save(feather(), "feather")
    save(chip(), "chip")
    print("creatures: done")


if __name__ == "__main__":
    main()
