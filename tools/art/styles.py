#!/usr/bin/env python3
"""Art of the world's styles that lies over the game: the screen filters and the sprites of the
weather particles.

    python3 tools/art/styles.py

writes assets/sprites/styles/*.svg. A filter covers the whole view (720 x 1280 px, the 7.2 x
12.8 units of the camera at 100 px per unit) and keeps its middle clear, where the character
flies; it shapes the look with what sits at the edges, and a backdrop (sized like the skies)
may carry what lies behind the shaft. Particle sprites are white so the engine's tint colours
them.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import PAL, Svg, assets_dir, circle, line, path, polygon, polyline, rect, star_pts  # noqa: E402

P = PAL
OUT = assets_dir("sprites", "styles")
W, H = 720, 1280


def save(svg, name):
    svg.write(os.path.join(OUT, name + ".svg"))


# ====================================================================== filters
#
# The software renderer pays for every pixel an overlay covers, a see-through one most, so a
# filter over the world keeps to the edges and is made of solid shapes where it can; what would
# wash the whole view (the night of the noir city, the arcade's scan lines) is painted into a
# backdrop instead, drawn in place of the sky at no extra cost.

BW, BH = 900, 1600  # a backdrop is sized like the skies it hides


def corner_shade(s, colour, strength, radius):
    """Darkness gathered in the four corners, fading out within `radius`."""
    for cx, cy in ((0, 0), (W, 0), (0, H), (W, H)):
        s.add(rect(max(cx - radius, 0), max(cy - radius, 0), radius, radius,
                   fill=s.radial(cx, cy, radius, [(0, colour, strength), (0.55, colour, strength * 0.45),
                                                  (1, colour, 0)]), stroke=None))


def filter_noir():
    """The detective's film: black bars above and below, the corners sunk in shadow. The night
    city behind the blinds is its backdrop."""
    s = Svg(W, H)
    corner_shade(s, "#04050a", 0.9, 120)
    bar = 40
    s.add(rect(0, 0, W, bar, fill="#06070c", stroke=None), rect(0, H - bar, W, bar, fill="#06070c", stroke=None),
          rect(0, bar, W, 3, fill="#3a4058", stroke=None), rect(0, H - bar - 3, W, 3, fill="#3a4058", stroke=None))
    return s


def backdrop_noir():
    """Night over the noir city seen through window blinds: a cold sky, a hazy moon, a skyline
    with a few lit windows, and the slatted shadow of the blinds across all of it."""
    s = Svg(BW, BH)
    s.add(rect(0, 0, BW, BH, fill=s.linear(0, 0, 0, BH, [(0, "#0d1120"), (0.55, "#1d2438"), (1, "#39425a")]),
               stroke=None))
    s.add(circle(640, 330, 170, fill="#c9d2e6", stroke=None, opacity=0.1),
          circle(640, 330, 92, fill="#d9dfec", stroke=None),
          circle(600, 300, 16, fill="#b8c1d6", stroke=None), circle(672, 360, 11, fill="#b8c1d6", stroke=None))
    for y, x0, x1 in ((360, 420, 860), (420, 520, 900), (610, 0, 380)):
        s.add(rect(x0, y, x1 - x0, 18, rx=9, fill="#2c344c", stroke=None))
    rnd = random.Random(5)
    for layer, (top, colour, lit) in enumerate(((1040, "#232a40", 0.04), (1180, "#141a2b", 0.08))):
        x = -20
        while x < BW:
            w = rnd.uniform(70, 150)
            roof = top + rnd.uniform(-120, 120)
            s.add(rect(x, roof, w + 2, BH - roof, fill=colour, stroke=None))
            for wy in range(int(roof) + 24, BH - 40, 42):
                for wx in range(int(x) + 14, int(x + w) - 20, 30):
                    if rnd.random() < lit * (3 if layer else 1):
                        s.add(rect(wx, wy, 12, 18, fill="#e8c170", stroke=None, opacity=0.85))
            x += w
    slat, gap, slope = 52, 104, 0.42
    for k in range(-9, 20):
        y = k * gap
        s.add(polygon([(0, y), (BW, y + BW * slope), (BW, y + BW * slope + slat), (0, y + slat)],
                      fill="#05060d", stroke=None, opacity=0.42))
    return s


def frost_fern(rnd, x, y, angle, length, depth=0):
    """A branching ice crystal growing from (x, y): lines, each with smaller side branches."""
    out = []
    a = math.radians(angle)
    ex, ey = x + math.cos(a) * length, y + math.sin(a) * length
    out.append(line(x, y, ex, ey, stroke=P["white"], sw=max(1.4, 3.4 - depth), stroke_linecap="round"))
    if depth < 2:
        for t in (0.3, 0.55, 0.8):
            bx, by = x + (ex - x) * t, y + (ey - y) * t
            for side in (-1, 1):
                out += frost_fern(rnd, bx, by, angle + side * rnd.uniform(45, 65), length * (1 - t) * 0.6, depth + 1)
    return out


def frost_crust(rnd, x, y, down):
    """The ice grown thick from a corner along the side of the glass: a solid rim with a jagged
    inner edge, on the wall. Between 9 and 15 px deep all along, so that it keeps to two of the
    8-px cells a filter is copied by and costs one copy a side."""
    inward = 1 if x == 0 else -1
    length = rnd.uniform(240, 300)
    depths = []
    t = 0.0
    while t < length:
        depths.append((rnd.uniform(9, 15), t))
        t += rnd.uniform(18, 40)
    depths.append((0, length + 30))
    at = lambda d, t: (x + inward * d, y + down * t)  # noqa: E731
    outer = [at(0, 0)] + [at(d, t) for d, t in depths]
    inner = [at(0, 0)] + [at(max(d - 4, 0), t) for d, t in depths]
    return [polygon(outer, fill="#cfeeff", stroke=None), polygon(inner, fill="#f4fbff", stroke=None)]


def filter_frost():
    """Ice creeping over the glass: a frost rim from each corner, crystal ferns from the lower
    corners and a bank of snow along the bottom. (The top edge lies under the score panel,
    where frost would not be seen.)"""
    s = Svg(W, H)
    rnd = random.Random(7)
    for x, y, down in ((0, 0, 1), (W, 0, 1), (0, H, -1), (W, H, -1)):
        s.add(frost_crust(rnd, x, y, down))
    for x, y, a in ((0, H, -45), (W, H, -135)):
        for i in range(3):
            s.add(frost_fern(rnd, x, y, a + (i - 1) * 24, rnd.uniform(80, 110) * (1.15 if i == 1 else 1)))
    bank = [(0, H)] + [(x, H - 16 - 9 * math.sin(x / 53) - 5 * math.sin(x / 17)) for x in range(0, W + 1, 12)] + [(W, H)]
    s.add(polygon(bank, fill="#e6f6ff", stroke=None),
          polygon([(x, y + 7) for x, y in bank[1:-1]] + [(W, H), (0, H)], fill=P["white"], stroke=None))
    return s


def filter_arcade():
    """The glass of an old arcade cabinet: thin neon tubes along the edges and the dark rounded
    corners of the tube. The scan lines, the neon sunset and its grid are its backdrop."""
    s = Svg(W, H)
    # along the bottom only: the top edge lies under the score panel
    s.add(rect(0, H - 6 - 10, W, 10, fill=s.linear(0, H - 6, 0, H - 16, [(0, P["magenta"], 0.6), (1, P["magenta"], 0)]),
               stroke=None))
    s.add(rect(0, 0, W, 6, fill="#ff8fd0", stroke=None), rect(0, H - 6, W, 6, fill="#ff8fd0", stroke=None))
    s.add(rect(0, 0, 4, H, fill="#9ff6ff", stroke=None), rect(W - 4, 0, 4, H, fill="#9ff6ff", stroke=None))
    r = 64
    for cx, cy, sx, sy in ((0, 0, 1, 1), (W, 0, -1, 1), (0, H, 1, -1), (W, H, -1, -1)):
        s.add(path("M%d,%d L%d,%d A%d,%d 0 0 %d %d,%d Z" % (
            cx, cy, cx + sx * r, cy, r, r, 0 if sx * sy > 0 else 1, cx, cy + sy * r), fill="#05030f", stroke=None))
    return s


def backdrop_arcade():
    """A neon sunset on the cabinet's screen: a striped sun sinking behind a glowing grid, stars,
    and scan lines over all of it."""
    s = Svg(BW, BH)
    s.add(rect(0, 0, BW, BH, fill=s.linear(0, 0, 0, BH, [(0, "#0c0826"), (0.5, "#2a1052"), (0.78, "#7a1f72"),
                                                         (1, "#1a0b33")]), stroke=None))
    rnd = random.Random(17)
    for _ in range(90):
        s.add(circle(rnd.uniform(0, BW), rnd.uniform(0, 900), rnd.uniform(1.2, 3), fill="#f3e8ff", stroke=None,
                     opacity=rnd.uniform(0.4, 0.9)))
    cx, cy, r = 450, 1060, 250
    s.add(circle(cx, cy, r + 60, fill="#ff6fb5", stroke=None, opacity=0.18),
          circle(cx, cy, r, fill=s.linear(0, cy - r, 0, cy + r, [(0, "#ffe46b"), (0.6, "#ff7a59"), (1, "#d63e9a")]),
                 stroke=None))
    for k in range(7):
        y = cy + 20 + k * 34
        s.add(rect(cx - r, y, 2 * r, 6 + k * 2.2, fill="#3a1160", stroke=None))
    horizon = 1250
    s.add(rect(0, horizon, BW, BH - horizon, fill="#1a0b33", stroke=None))
    for i in range(-8, 9):
        s.add(line(BW / 2 + i * 70, horizon, BW / 2 + i * 300, BH, stroke="#ff4fa8", sw=3, opacity=0.8))
    for k in range(7):
        y = horizon + (BH - horizon) * ((k + 1) / 7) ** 1.6
        s.add(line(0, y, BW, y, stroke="#ff4fa8", sw=3, opacity=0.8))
    s.add(line(0, horizon, BW, horizon, stroke="#9ff6ff", sw=5))
    for y in range(0, BH, 6):
        s.add(rect(0, y, BW, 2, fill="#07041a", stroke=None, opacity=0.28))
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
    s.add(circle(32, 32, 31, fill=s.radial(32, 32, 31, [(0, "#ffffff", 1), (0.4, "#ffffff", 0.7),
                                                        (1, "#ffffff", 0)]), stroke=None),
          polygon(star_pts(32, 32, 20, 7, 4, rot=0), fill=P["white"], stroke=None),
          circle(32, 32, 9, fill=P["white"], stroke=None))
    return s


def bubble():
    s = Svg(64, 64)
    s.add(circle(32, 32, 28, fill=P["white"], stroke=None, opacity=0.12),
          circle(32, 32, 28, fill="none", stroke=P["white"], sw=3.5, opacity=0.85),
          polyline([(16, 26), (19, 19), (26, 15)], stroke=P["white"], sw=4, stroke_linecap="round"),
          circle(40, 42, 3, fill=P["white"], stroke=None, opacity=0.6))
    return s


def glow():
    """A warm glow rising from below, as from a fire under the shaft: a band along the bottom of
    the shaft only (the walls stand about 64 px in from each side), in its own colour, since the
    software renderer pays for every pixel an overlay covers, and more again for a tinted one."""
    s = Svg(W, H)
    depth = 64
    s.add(rect(64, H - depth, W - 128, depth, fill=s.linear(0, H, 0, H - depth, [(0, "#ff5a12", 1), (0.35, "#ff7a2a", 0.55),
                                                                        (1, "#ff7a2a", 0)]), stroke=None))
    return s


def main():
    for name, make in (("filter_noir", filter_noir), ("backdrop_noir", backdrop_noir), ("filter_frost", filter_frost),
                       ("filter_arcade", filter_arcade), ("backdrop_arcade", backdrop_arcade), ("snowflake", snowflake), ("ember", ember),
                       ("bubble", bubble), ("glow", glow)):
        save(make(), name)
    print("styles: done")


if __name__ == "__main__":
    main()
