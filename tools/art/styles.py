#!/usr/bin/env python3
"""Art of the world's styles that lies over the game: the screen filters and the sprites of the
weather particles.

    python3 tools/art/styles.py

writes assets/sprites/styles/*.svg. A filter covers the whole view (720 x 1280 px, the 7.2 x
12.8 units of the camera at 100 px per unit) and keeps its middle clear, where the character
flies; it shapes the look with what sits at the edges. Particle sprites are white so the
engine's tint colours them.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import PAL, Svg, assets_dir, circle, line, polygon, polyline, rect, star_pts  # noqa: E402

P = PAL
OUT = assets_dir("sprites", "styles")
W, H = 720, 1280


def save(svg, name):
    svg.write(os.path.join(OUT, name + ".svg"))


def vignette(s, colour, strength, clear=0.5):
    """Darkens toward the corners; the middle `clear` fraction stays untouched."""
    r = math.hypot(W / 2, H / 2)
    s.add(rect(0, 0, W, H, fill=s.radial(W / 2, H / 2, r, [(0, colour, 0), (clear, colour, 0),
                                                          (1, colour, strength)]), stroke=None))


def edge_glow(s, colour, strength, depth, sides="tblr"):
    """A band of colour along each named side, fading toward the middle."""
    fade = [(0, colour, strength), (1, colour, 0)]
    if "t" in sides:
        s.add(rect(0, 0, W, depth, fill=s.linear(0, 0, 0, depth, fade), stroke=None))
    if "b" in sides:
        s.add(rect(0, H - depth, W, depth, fill=s.linear(0, H, 0, H - depth, fade), stroke=None))
    if "l" in sides:
        s.add(rect(0, 0, depth, H, fill=s.linear(0, 0, depth, 0, fade), stroke=None))
    if "r" in sides:
        s.add(rect(W - depth, 0, depth, H, fill=s.linear(W, 0, W - depth, 0, fade), stroke=None))


# ====================================================================== filters

def filter_noir():
    """Night in the detective's city: a cold dark wash, the slatted shadow of window blinds
    falling across the shaft, and a heavy vignette."""
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill="#141a2e", stroke=None, opacity=0.32))
    slat, gap, slope = 46, 92, 0.45
    for k in range(-8, 22):
        y = k * gap
        s.add(polygon([(0, y), (W, y + W * slope), (W, y + W * slope + slat), (0, y + slat)],
                      fill="#070912", stroke=None, opacity=0.2))
    # the lit strip between two slats catches a little street light
    for k in range(-8, 22, 3):
        y = k * gap + slat + 8
        s.add(polygon([(0, y), (W, y + W * slope), (W, y + W * slope + 10), (0, y + 10)],
                      fill="#fff4dc", stroke=None, opacity=0.07))
    vignette(s, "#04050a", 0.9, clear=0.35)
    return s


def frost_fern(rnd, x, y, angle, length, depth=0):
    """A branching ice crystal growing from (x, y): lines, each with smaller side branches."""
    out = []
    a = math.radians(angle)
    ex, ey = x + math.cos(a) * length, y + math.sin(a) * length
    out.append(line(x, y, ex, ey, stroke=P["white"], sw=max(1.2, 3.2 - depth), opacity=0.75 - depth * 0.15,
                    stroke_linecap="round"))
    if depth < 2:
        for t in (0.3, 0.55, 0.8):
            bx, by = x + (ex - x) * t, y + (ey - y) * t
            for side in (-1, 1):
                out += frost_fern(rnd, bx, by, angle + side * rnd.uniform(45, 65), length * (1 - t) * 0.6, depth + 1)
    return out


def filter_frost():
    """Ice creeping over the glass: frosted edges, crystal ferns from the corners and sides,
    icicles along the top."""
    s = Svg(W, H)
    rnd = random.Random(7)
    s.add(rect(0, 0, W, H, fill="#d8f0ff", stroke=None, opacity=0.1))
    edge_glow(s, "#eef9ff", 0.7, 70, "lr")
    edge_glow(s, "#eef9ff", 0.75, 150, "tb")
    vignette(s, "#bfe6ff", 0.55, clear=0.55)
    for x, y, a, n in ((0, 0, 45, 3), (W, 0, 135, 3), (0, H, -45, 3), (W, H, -135, 3)):
        for i in range(n):
            s.add(frost_fern(rnd, x, y, a + (i - 1) * 22, rnd.uniform(150, 210)))
    for y in range(220, H - 200, 170):
        s.add(frost_fern(rnd, 0, y + rnd.uniform(-30, 30), rnd.uniform(-20, 20), rnd.uniform(60, 95)))
        s.add(frost_fern(rnd, W, y + rnd.uniform(-30, 30), 180 + rnd.uniform(-20, 20), rnd.uniform(60, 95)))
    x = 0
    while x < W:
        w, h = rnd.uniform(16, 30), rnd.uniform(30, 110)
        s.add(polygon([(x, 0), (x + w, 0), (x + w * 0.55, h)], fill="#f4fbff", stroke=None, opacity=0.85),
              polygon([(x + w * 0.5, 0), (x + w, 0), (x + w * 0.55, h)], fill="#bfe6ff", stroke=None, opacity=0.7))
        x += w + rnd.uniform(0, 14)
    s.add(rect(0, 0, W, 14, fill=P["white"], stroke=None, opacity=0.9))
    return s


def filter_arcade():
    """An old arcade screen: scan lines, neon glow at the top and bottom, a perspective grid
    running into the floor, and the dark rounded corners of the tube."""
    s = Svg(W, H)
    for y in range(0, H, 5):
        s.add(rect(0, y, W, 2, fill="#0b0820", stroke=None, opacity=0.2))
    edge_glow(s, P["magenta"], 0.5, 190, "t")
    edge_glow(s, "#8e5bd6", 0.55, 230, "b")
    edge_glow(s, P["teal"], 0.35, 40, "lr")
    horizon, floor = H - 200, H
    for i in range(-6, 7):
        x = W / 2 + i * 60
        s.add(line(x, horizon, W / 2 + i * 260, floor, stroke="#ff7eb6", sw=2.5, opacity=0.55))
    for k in range(6):
        y = horizon + (floor - horizon) * (k / 6) ** 1.6
        s.add(line(0, y, W, y, stroke="#ff7eb6", sw=2.5, opacity=0.55))
    s.add(line(0, horizon, W, horizon, stroke="#9ff6ff", sw=4, opacity=0.8))
    vignette(s, "#05030f", 0.85, clear=0.62)
    return s


# ====================================================================== particles

def snowflake():
    s = Svg(64, 64)
    for k in range(6):
        a = math.radians(k * 60)
        ex, ey = 32 + math.cos(a) * 28, 32 + math.sin(a) * 28
        s.add(line(32, 32, ex, ey, stroke=P["white"], sw=4.5, stroke_linecap="round"))
        for t, arm in ((0.55, 9), (0.8, 6)):
            bx, by = 32 + math.cos(a) * 28 * t, 32 + math.sin(a) * 28 * t
            for side in (-1, 1):
                b = a + side * math.radians(50)
                s.add(line(bx, by, bx + math.cos(b) * arm, by + math.sin(b) * arm, stroke=P["white"], sw=3.5,
                           stroke_linecap="round"))
    s.add(circle(32, 32, 5, fill=P["white"], stroke=None))
    return s


def ember():
    """A hot spark with a soft halo."""
    s = Svg(64, 64)
    s.add(circle(32, 32, 31, fill=s.radial(32, 32, 31, [(0, "#ffffff", 0.9), (0.35, "#ffffff", 0.45),
                                                        (1, "#ffffff", 0)]), stroke=None),
          polygon(star_pts(32, 32, 14, 5, 4, rot=0), fill=P["white"], stroke=None),
          circle(32, 32, 6, fill=P["white"], stroke=None))
    return s


def bubble():
    s = Svg(64, 64)
    s.add(circle(32, 32, 28, fill=P["white"], stroke=None, opacity=0.12),
          circle(32, 32, 28, fill="none", stroke=P["white"], sw=3.5, opacity=0.85),
          polyline([(16, 26), (19, 19), (26, 15)], stroke=P["white"], sw=4, stroke_linecap="round"),
          circle(40, 42, 3, fill=P["white"], stroke=None, opacity=0.6))
    return s


def glow():
    """A warm glow rising from below, as from a fire under the shaft. A band along the bottom
    only, in its own colour: the software renderer pays for every pixel an overlay covers, and
    more again for a tinted one."""
    s = Svg(W, H)
    depth = 170
    s.add(rect(0, H - depth, W, depth, fill=s.linear(0, H, 0, H - depth, [(0, "#ff7a2a", 0.62), (0.4, "#ff7a2a", 0.26),
                                                                        (1, "#ff7a2a", 0)]), stroke=None))
    return s


def main():
    for name, make in (("filter_noir", filter_noir), ("filter_frost", filter_frost),
                       ("filter_arcade", filter_arcade), ("snowflake", snowflake), ("ember", ember),
                       ("bubble", bubble), ("glow", glow)):
        save(make(), name)
    print("styles: done")


if __name__ == "__main__":
    main()
