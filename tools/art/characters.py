#!/usr/bin/env python3
"""Every playable character, all five frames each, from one table.

Each character is the same chubby winged blob with its own body colour,
shape, eyes, headgear, neck piece and extras, so the whole cast shares one
silhouette language and a tweak here restyles all of them at once.

    python3 tools/art/characters.py

writes assets/sprites/characters/NN/{hang,flap_up,flap_down,turn,dead}.svg for
every entry of assets/data/characters.json (names, prices and the rest live there).
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import (INK, PAL, Svg, assets_dir, bbox, circle, clip_convex, ellipse, ellipse_pts, group,  # noqa: E402
                    line, mix, path, poly_d, polygon, polyline, rect, rect_pts, shade, smooth_d, star_pts)

SIZE = 140          # canvas: 1.4 x 1.4 world units; the character itself is ~1.1 units tall
C = SIZE / 2
BODY_Y = 8          # body centre below the canvas centre, so body + headgear balance on the pivot

SHAPES = {"round": (36, 33), "tall": (32, 36), "wide": (39, 31), "fluffy": (35, 33), "ghost": (34, 34)}


def ch(number, body, **kw):
    d = dict(number=number, body=body,
             belly=None, beak=PAL["orange"], feet=PAL["orange"], wing=None, shape="round",
             eyes="normal", iris=INK, hat=None, hat_color=None, neck=None, neck_color=None,
             pattern=None, pattern_color=None, extras=(), ghost=False)
    d.update(kw)
    if d["belly"] is None:
        d["belly"] = mix(body, "#ffffff", 0.55)
    if d["wing"] is None:
        d["wing"] = mix(body, "#7a2f52", 0.22)
    if d["ghost"]:
        d["shape"] = "ghost"
    return d


P = PAL
CAST = [
    ch(0, P["yellow"], hat="tuft", extras=("cheeks",)),
    ch(1, P["teal"], eyes="dive_mask", extras=("snorkel",),
       belly="#bdf2ec"),
    ch(2, P["red"], belly=P["cream"], hat="santa",
       neck="scarf", neck_color=P["green"], extras=("cheeks",)),
    ch(3, "#c9a8e8",
       hat="bun", eyes="glasses", neck="pearls", extras=("cheeks",)),
    ch(4, "#9a9ca8", shape="tall",
       eyes="sleepy", hat="fedora", hat_color=P["coal"], neck="trench", neck_color="#c9b48a",
       beak="#c8c8c8", feet="#bdbdbd"),
    ch(5, P["orange"], belly=P["yellow"], beak=P["red"],
       hat="flame", eyes="angry", feet=P["red"]),
    ch(6, P["blue"], hat="pirate",
       hat_color=P["red"], eyes="patch", extras=("earring",)),
    ch(7, P["pink"], hat="chef",
       neck="kerchief", neck_color=P["red"], extras=("moustache",)),
    ch(8, P["coal"], shape="wide",
       belly="#5a5964", hat="beret", hat_color="#1c1b20", eyes="mask", pattern="stripes",
       pattern_color="#f2f2f2", beak="#d8d8d8", feet="#9a9a9a"),
    ch(9, P["sand"], belly=P["cream"],
       hat="pith", eyes="goggles", neck="kerchief", neck_color=P["red"]),
    ch(10, "#f4f4ff", ghost=True, eyes="hollow",
       wing="#dcdcf0", beak="#c8c8e6", extras=("cheeks",)),
    ch(11, P["sky"], belly=P["white"], hat="astro",
       extras=("patch_star",)),
    ch(12, "#f6a6b8", hat="kerchief",
       hat_color=P["purple"], eyes="glasses", neck="shawl", neck_color=P["lime"], shape="wide"),
    ch(13, P["brown"], belly=P["tan"],
       hat="gradcap", eyes="glasses", pattern="chevrons", pattern_color=shade(P["brown"], -0.2),
       beak=P["gold"], shape="tall"),
    ch(14, P["magenta"],
       hat="mohawk", hat_color="#35f0ff", eyes="neon", neck="bowtie", neck_color="#35f0ff"),
    ch(15, "#ff8c7a",
       hat="shell", eyes="lashes", extras=("starfish",), belly="#ffe0d6"),
    ch(16, "#9fd8f7", belly=P["white"],
       hat="beanie", hat_color=P["red"], neck="scarf_striped", neck_color=P["red"], extras=("cheeks",)),
    ch(17, P["purple"], hat="crown",
       neck="cape", neck_color=P["red"], shape="wide"),
    ch(18, "#f2623c", belly=P["yellow"],
       hat="firehelmet", hat_color=P["yellow"], eyes="angry", beak=P["gold"]),
    ch(19, "#7ff0dc", ghost=True, eyes="glow",
       iris="#00a5a0", hat="wisp", wing="#5fd6c4", beak="#4cc4b4"),
    ch(20, P["lime"], hat="antennae", eyes="cyclops",
       pattern="spots", pattern_color=shade(P["lime"], -0.18), beak=P["purple"], feet=P["purple"]),
    ch(21, P["navy"], belly="#4b5e9a", hat="headband",
       hat_color=P["red"], eyes="angry", beak=P["gold"], feet=P["gold"]),
    ch(22, "#f8fbff", shape="fluffy",
       belly="#dfeefc", hat="earmuffs", hat_color=P["pink"], beak="#7fb4e0", feet="#7fb4e0",
       wing="#dbe8f5", extras=("cheeks",)),
    ch(23, P["tan"], belly=P["cream"],
       hat="cowboy", hat_color=P["brown"], neck="bandana", neck_color=P["red"], eyes="sleepy"),
    ch(24, P["gold"],
       belly=P["sand"], hat="nemes", eyes="kohl", neck="usekh", beak=P["blue"], feet=P["blue"]),
    ch(25, "#b68cf0",
       hat="party", pattern="confetti", extras=("cheeks",)),
    ch(26, P["red"], belly="#ff9a8a",
       hat="horns", hat_color="#fff0d0", eyes="angry", extras=("tail", "fang"), beak=P["gold"], feet=P["coal"]),
    ch(27, P["silver"], belly="#eef0f4",
       hat="robot", eyes="visor", pattern="bolts", beak=P["grey"], feet=P["grey"], wing=P["grey"]),
    ch(28, "#e6dcf5", ghost=True,
       hat="vampire", eyes="glow", iris=P["crimson"], neck="collar", neck_color=P["crimson"],
       wing="#c8b8e0", extras=("fang",)),
    ch(29, "#b8ecff", belly=P["white"], hat="icecrown",
       eyes="lashes", pattern="frost", beak="#5fb0e8", feet="#5fb0e8"),
    ch(30, "#b7a6ff", ghost=True,
       hat="crown", eyes="glow", iris="#ffe14a", neck="chains", wing="#9c88f0", beak="#8e7de0"),
    ch(31, "#4b3bc4",
       belly="#6a5ce0", hat="headphones", hat_color=P["magenta"], eyes="pixel", pattern="neon",
       beak="#35f0ff", feet="#35f0ff", wing="#4a2a8a"),
    ch(32, "#fff2b0", ghost=True, hat="halo",
       eyes="glow", iris="#ffb000", wing="#ffffff", beak="#f4c84a", extras=("sparkles",)),
    ch(33, P["crimson"], belly="#e8453c", hat="inferno", eyes="glow", iris="#ffd23f", pattern="cracks",
       extras=("tail",), beak=P["coal"], feet=P["coal"], wing="#6e1020", shape="wide"),
]

# Wing angles (degrees, 0 = straight out sideways) and body squash per frame.
FRAMES = {
    "hang": dict(wing=-78, far=-70, sx=0.97, sy=1.04, feet="dangle", eyes="up"),
    "flap_up": dict(wing=52, far=46, sx=1.0, sy=1.0, feet="tuck", eyes="open"),
    "flap_down": dict(wing=-32, far=-26, sx=1.02, sy=0.98, feet="tuck", eyes="open"),
    # a wall hit squeezes it sideways; wings fling up as it rebounds
    "turn": dict(wing=22, far=18, sx=0.82, sy=1.12, feet="splay", eyes="squint"),
    "dead": dict(wing=-100, far=-95, sx=1.0, sy=1.0, feet="dangle", eyes="x", rot=14),
}


class Geo:
    def __init__(self, L):
        self.rx, self.ry = SHAPES[L["shape"]]
        self.cx, self.cy = 0.0, float(BODY_Y)
        self.top = self.cy - self.ry
        self.bottom = self.cy + self.ry
        self.hx = self.cx + self.rx * 0.12          # headgear sits a little towards the face
        self.eyes = [(self.cx + self.rx * 0.04, self.cy - self.ry * 0.3),
                     (self.cx + self.rx * 0.56, self.cy - self.ry * 0.3)]
        self.beak = (self.cx + self.rx - 3, self.cy - self.ry * 0.02)
        self.neck_y = self.cy + self.ry * 0.3

    def on_body(self, t, k=1.0):
        """Point on the body outline; t in degrees, 0 = right, -90 = top."""
        a = math.radians(t)
        return (self.cx + self.rx * k * math.cos(a), self.cy + self.ry * k * math.sin(a))


# ---------------------------------------------------------------- body

def body_outline(L, g):
    cx, cy, rx, ry = g.cx, g.cy, g.rx, g.ry
    if L["shape"] == "ghost":
        base = cy + ry * 0.78
        d = "M%.2f,%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f L%.2f,%.2f" % (cx - rx, cy, rx, ry, cx + rx, cy, cx + rx, base)
        waves = 4
        w = 2 * rx / waves
        for i in range(waves):
            x0 = cx + rx - i * w
            d += " Q%.2f,%.2f %.2f,%.2f" % (x0 - w / 2, base + 14, x0 - w, base)
        return d + " Z"
    if L["shape"] == "fluffy":
        n = 30
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            k = 1.06 if i % 2 == 0 else 0.96
            pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
        return smooth_d(pts, tension=0.9)
    return None


def body_poly(g):
    return ellipse_pts(g.cx, g.cy, g.rx - 1, g.ry - 1, n=40)


def draw_body(L, g, frame):
    op = dict(fill_opacity=0.8) if L["ghost"] else {}
    out = []
    d = body_outline(L, g)
    shape = (lambda **kw: path(d, **kw)) if d else (lambda **kw: ellipse(g.cx, g.cy, g.rx, g.ry, **kw))
    out.append(shape(fill=L["body"], **op))
    out += draw_pattern(L, g)
    bx, by = g.cx + g.rx * 0.16, g.cy + g.ry * 0.38
    out.append(ellipse(bx, by, g.rx * 0.6, g.ry * 0.48, fill=L["belly"], stroke=None,
                       **(dict(fill_opacity=0.7) if L["ghost"] else {})))
    if L["pattern"] == "chevrons":
        col = L["pattern_color"]
        for i, (dx, dy) in enumerate(((-8, 0), (6, 0), (-1, 9), (13, 9), (-8, 18), (6, 18))):
            x, y = bx + dx - 2, by - 10 + dy
            out.append(polyline([(x - 4, y), (x, y + 4), (x + 4, y)], stroke=col, sw=2.5))
    # the outline on top keeps patterns from nibbling the edge
    out.append(shape(fill="none"))
    return out


def draw_pattern(L, g):
    kind, col = L["pattern"], L["pattern_color"]
    out = []
    bp = body_poly(g)
    if kind == "stripes":
        for y in range(int(g.top) + 6, int(g.bottom), 12):
            band = clip_convex(rect_pts(g.cx - 60, y, 120, 6), bp)
            if len(band) > 2:
                out.append(polygon(band, fill=col, stroke=None))
    elif kind == "neon":
        for i, colr in enumerate(("#ff3fa4", "#35f0ff", "#ffe14a")):
            y = g.cy + 4 + i * 8
            band = clip_convex([(g.cx - 60, y + 10), (g.cx + 60, y - 10), (g.cx + 60, y - 6), (g.cx - 60, y + 14)], bp)
            if len(band) > 2:
                out.append(polygon(band, fill=colr, stroke=None))
    elif kind == "spots":
        for x, y, r in ((-22, -2, 5), (-14, -18, 4), (-26, 14, 4), (-8, 22, 3.5)):
            out.append(circle(g.cx + x, g.cy + y, r, fill=col, stroke=None))
    elif kind == "confetti":
        cols = (P["yellow"], P["teal"], P["pink"], P["lime"], P["orange"])
        for i, (x, y) in enumerate(((-24, -6), (-12, -20), (-26, 12), (-14, 6), (4, -22), (-4, 26), (20, 24))):
            out.append(rect(g.cx + x - 2.5, g.cy + y - 2.5, 5, 5, rx=1, fill=cols[i % len(cols)], stroke=None,
                            transform="rotate(%d %.1f %.1f)" % (25 * i, g.cx + x, g.cy + y)))
    elif kind == "bolts":
        for t in (200, 160, 235, 125):
            x, y = g.on_body(t, 0.84)
            out.append(circle(x, y, 2.6, fill=P["grey"], stroke=INK, sw=1.5))
        out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (g.cx - g.rx * 0.9, g.cy + 2, g.cx, g.cy + 10,
                                                            g.cx + g.rx * 0.9, g.cy + 2), stroke=P["grey"], sw=2))
    elif kind == "frost":
        for x, y, s in ((-20, -4, 6), (-12, 16, 4.5), (-26, 10, 3.5)):
            x, y = g.cx + x, g.cy + y
            for a in (0, 60, 120):
                r = math.radians(a)
                out.append(line(x - s * math.cos(r), y - s * math.sin(r), x + s * math.cos(r), y + s * math.sin(r),
                                stroke=P["white"], sw=2))
    elif kind == "cracks":
        glow = "#ffb020"
        for seg in (((-30, -6), (-20, 0), (-24, 10), (-14, 16)), ((-8, -24), (-2, -16), (-10, -10)),
                    ((-18, 24), (-8, 20), (-2, 28))):
            out.append(polyline([(g.cx + x, g.cy + y) for x, y in seg], stroke=glow, sw=3))
    return out


# ---------------------------------------------------------------- wings, feet

WING_D = ("M0,-8 C-10,-17 -27,-15 -33,-5 Q-33,2 -27,3 Q-26,9 -19,8 Q-16,14 -9,12 C-4,11 0,7 0,5 Z")


def draw_wing(L, g, angle, far):
    if far:
        px, py = g.cx + g.rx * 0.62, g.cy - g.ry * 0.25
        col = shade(L["wing"], -0.12)
        t = "translate(%.2f,%.2f) scale(-1,1) rotate(%.1f)" % (px, py, angle)
    else:
        px, py = g.cx - g.rx * 0.72, g.cy + 0
        col = L["wing"]
        t = "translate(%.2f,%.2f) rotate(%.1f)" % (px, py, angle)
    op = dict(fill_opacity=0.75) if L["ghost"] else {}
    feather = path("M-8,-4 Q-18,-6 -24,-2", stroke=shade(col, -0.25), sw=2)
    return group([path(WING_D, fill=col, **op), feather], transform=t)


def draw_feet(L, g, mode):
    if L["ghost"]:
        return []
    out = []
    for i, fx in enumerate((-11, 9)):
        x = g.cx + fx
        if mode == "dangle":
            y, rot = g.bottom + 3 + 2 * i, 70
        elif mode == "splay":
            y, rot = g.bottom + 1, -20 if i == 0 else 30
        else:
            y, rot = g.bottom - 1, 10
        foot = path("M-3,-6 L-3,0 Q-6,5 -2,6 Q1,9 4,6 Q9,7 9,3 Q8,-1 3,-1 L3,-6 Z", fill=L["feet"], sw=3.5)
        out.append(group(foot, transform="translate(%.2f,%.2f) rotate(%d)" % (x, y, rot - 60)))
    return out


# ---------------------------------------------------------------- face

def luminance(c):
    r, gr, b = (int(c.lstrip("#")[i:i + 2], 16) / 255 for i in (0, 2, 4))
    return 0.2126 * r + 0.7152 * gr + 0.0722 * b


def draw_eyes(L, g, mode):
    style = L["eyes"]
    out = []
    (x1, y1), (x2, y2) = g.eyes
    look = (2.5, -3) if mode == "up" else (3, 0)

    # closed eyes are bare lines on the body, so dark bodies get light ones
    dark = luminance(L["body"]) < 0.3
    if mode == "x":
        if style in ("mask", "dive_mask"):
            out += eye_band(L, g)
        colr = P["white"] if style == "mask" or dark else INK
        for x, y in g.eyes:
            out.append(line(x - 5, y - 5, x + 5, y + 5, stroke=colr, sw=4))
            out.append(line(x - 5, y + 5, x + 5, y - 5, stroke=colr, sw=4))
        return out

    if mode == "squint":
        if style in ("mask", "dive_mask"):
            out += eye_band(L, g)
        colr = P["white"] if style == "mask" or dark else INK
        for i, (x, y) in enumerate(g.eyes):
            s = 1 if i == 0 else -1   # > <
            out.append(polyline([(x - 5 * s, y - 5), (x + 4 * s, y), (x - 5 * s, y + 5)], stroke=colr, sw=3.5))
        if style in ("shades", "neon", "pixel", "visor"):
            out += shades(L, g, style)
        return out

    def plain_eye(x, y, rx=8.5, ry=10.5, pupil=5.0, iris=None):
        iris = iris or L["iris"]
        return [ellipse(x, y, rx, ry, fill=P["white"], sw=3),
                circle(x + look[0], y + look[1], pupil, fill=iris, stroke=None),
                circle(x + look[0] - 1.6, y + look[1] - 2, 1.8, fill=P["white"], stroke=None)]

    if style in ("normal", "lashes", "kohl", "glasses", "goggles", "angry", "sleepy"):
        for x, y in g.eyes:
            out += plain_eye(x, y)
        if style == "lashes":
            for x, y in g.eyes:
                out.append(polyline([(x + 3, y - 10), (x + 6, y - 14)], sw=2.5))
                out.append(polyline([(x + 7, y - 7), (x + 11, y - 10)], sw=2.5))
        if style == "kohl":
            for x, y in g.eyes:
                out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f" % (
                    x - 8, y - 2, x, y - 14, x + 8, y - 2, x + 13, y - 5), sw=3))
        if style == "sleepy":
            for x, y in g.eyes:
                out.append(path("M%.1f,%.1f A8.5,10.5 0 0 1 %.1f,%.1f Z" % (x - 8.5, y - 1, x + 8.5, y - 1),
                                fill=shade(L["body"], -0.1), sw=3))
        if style == "angry":
            for i, (x, y) in enumerate(g.eyes):
                s = 1 if i == 0 else -1
                out.append(line(x - 8, y - 12 - 3 * s, x + 8, y - 12 + 3 * s, sw=4))
        if style == "glasses":
            for x, y in g.eyes:
                out.append(circle(x + 1, y, 11, stroke=INK, sw=3))
            out.append(line(x1 + 12, y1, x2 - 10, y2, sw=3))
            out.append(line(x1 - 10, y1 - 2, x1 - 18, y1 - 6, sw=3))
        if style == "goggles":
            out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (g.cx - g.rx, y1 - 4, x1, y1 - 14, x2 + 12, y2 - 3),
                            stroke=P["brown"], sw=5))
            for x, y in g.eyes:
                out.append(circle(x + 1, y, 11.5, stroke=P["brown"], sw=4))
                out.append(circle(x + 1, y, 11.5, stroke=INK, sw=1.5))
        return out

    if style == "patch":
        out += plain_eye(x2, y2)
        out.append(line(g.cx - g.rx * 0.8, g.cy - g.ry * 0.75, x1 + 9, y1 + 7, sw=2.5))
        out.append(ellipse(x1, y1, 8, 9, fill=INK, stroke=INK, sw=2))
        return out

    if style == "hollow":
        for x, y in g.eyes:
            out.append(ellipse(x + 1, y, 6.5, 9, fill=INK, stroke=None))
            out.append(circle(x + 3, y - 4, 2, fill=P["white"], stroke=None))
        out.append(ellipse(g.beak[0] - 14, g.cy + 8, 4, 5, fill=INK, stroke=None))
        return out

    if style == "glow":
        for x, y in g.eyes:
            out.append(ellipse(x + 1, y, 8.5, 10, fill=INK, sw=2))
            out.append(ellipse(x + 2, y + 1, 5.5, 7, fill=L["iris"], stroke=None))
            out.append(circle(x + 3.5, y - 2, 2, fill=P["white"], stroke=None))
        return out

    if style == "cyclops":
        x, y = (x1 + x2) / 2, y1 - 2
        out += plain_eye(x, y, rx=12.5, ry=13.5, pupil=6.5, iris=P["purple"])
        return out

    if style in ("mask", "dive_mask"):
        out += eye_band(L, g)
        for x, y in g.eyes:
            out += plain_eye(x, y, rx=7, ry=8.5, pupil=4)
        if style == "dive_mask":
            out.append(path("M%.1f,%.1f L%.1f,%.1f" % (x1 - 4, y1 - 9, x1 + 2, y1 - 3), stroke=P["white"], sw=2.5,
                            opacity=0.8))
        return out

    if style in ("shades", "neon", "pixel", "visor"):
        return shades(L, g, style)
    raise ValueError("unknown eye style %s" % style)


def eye_band(L, g):
    (x1, y1), (x2, y2) = g.eyes
    if L["eyes"] == "mask":
        band = clip_convex(rect_pts(g.cx - 60, y1 - 9, 120, 18), body_poly(g))
        return [polygon(band, fill="#111114", stroke=None)]
    # dive mask: a single glass pane over both eyes, strap round the back
    return [line(g.cx - g.rx + 2, y1 - 2, x1 - 10, y1 - 2, stroke=P["slate"], sw=5),
            rect(x1 - 12, y1 - 13, x2 - x1 + 25, 26, rx=11, fill="#bff3ff", fill_opacity=0.55,
                 stroke=P["slate"], sw=4.5),
            rect(x1 - 12, y1 - 13, x2 - x1 + 25, 26, rx=11, stroke=INK, sw=1.5)]


def shades(L, g, style):
    (x1, y1), (x2, y2) = g.eyes
    out = []
    if style == "shades":
        out.append(path("M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            x1 - 11, y1 - 8, x2 + 12, y1 - 8, x2 + 10, y1 + 10, x1 - 11, y1 + 6), fill="#141418", sw=3))
    elif style == "neon":
        out.append(path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
            x1 - 13, y1 - 7, x2 + 14, y1 - 10, x2 + 12, y1 + 5, x1 - 12, y1 + 7), fill="#35f0ff", sw=3))
        out.append(line(x1 - 8, y1 - 1, x2 + 8, y1 - 4, stroke="#ff3fa4", sw=3))
        out.append(line(x1 - 8, y1 + 3, x2 + 8, y1, stroke="#ffffff", sw=1.5, opacity=0.8))
    elif style == "pixel":
        out.append(line(g.cx - g.rx + 3, y1 - 5, x1 - 8, y1 - 5, sw=3.5))
        for i, (x, y) in enumerate(g.eyes):
            out.append(rect(x - 9, y - 7, 18, 12, fill="#111114", stroke=None))
            out.append(rect(x - 9, y + 5, 12, 4, fill="#111114", stroke=None))
            out.append(rect(x - 5, y - 4, 4, 4, fill="#ffffff", stroke=None))
        out.append(rect(x1 + 9, y1 - 6, x2 - x1 - 18, 4, fill="#111114", stroke=None))
    elif style == "visor":
        out.append(rect(x1 - 12, y1 - 9, x2 - x1 + 26, 18, rx=9, fill="#1a2340", sw=3.5))
        for x, y in g.eyes:
            out.append(rect(x - 4, y - 3, 8, 6, rx=2, fill="#48ff9c", stroke=None))
    return out


def draw_beak(L, g, dead):
    bx, by = g.beak
    col = L["beak"]
    up = path("M-4,-7 C5,-10 13,-5 16,0 L-4,2 Z", fill=col, sw=3.5)
    if dead:
        low = path("M-4,3 L12,5 C9,11 2,12 -4,9 Z", fill=shade(col, -0.15), sw=3.5)
        tongue = path("M2,6 Q4,15 9,14 Q11,10 10,6 Z", fill=P["pink"], sw=2.5)
        parts = [tongue, low, up]
    else:
        low = path("M-4,2 L14,1 C10,7 2,8 -4,6 Z", fill=shade(col, -0.15), sw=3.5)
        parts = [low, up]
    return group(parts, transform="translate(%.2f,%.2f)" % (bx, by))


# ---------------------------------------------------------------- headgear

def hat_tuft(L, g):
    x, y = g.hx - 4, g.top + 4
    col = shade(L["body"], -0.12)
    out = []
    for dx, h, lean in ((-6, 14, -9), (1, 20, 2), (8, 13, 10)):
        out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            x + dx - 4, y, x + dx - 6 + lean * 0.3, y - h * 0.7, x + dx + lean, y - h,
            x + dx + 2 + lean * 0.2, y - h * 0.5, x + dx + 4, y), fill=col, sw=3.5))
    return out


def hat_santa(L, g):
    x, y = g.hx, g.top + 4
    return [path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (
        x - 26, y + 2, x - 22, y - 24, x - 8, y - 34, x - 34, y - 26, x - 6, y - 44, x + 22, y - 24, x + 26, y),
        fill=P["red"]),
        rect(x - 31, y - 4, 62, 13, rx=6.5, fill=P["white"]),
        circle(x - 36, y - 24, 7.5, fill=P["white"])]


def hat_bun(L, g):
    x, y = g.hx - 2, g.top + 6
    grey = "#e4e4ee"
    out = [circle(x - 4, y - 22, 11, fill=grey), line(x - 16, y - 30, x + 8, y - 18, stroke=P["gold"], sw=3)]
    for dx, dy, r in ((-24, 2, 8), (-14, -6, 9), (-2, -9, 9), (10, -7, 8.5), (20, -1, 7.5)):
        out.append(circle(x + dx, y + dy, r, fill=grey))
    return out


def hat_fedora(L, g):
    x, y = g.hx, g.top + 6
    col = L["hat_color"]
    return [ellipse(x, y, 38, 7.5, fill=col),
            path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (
                x - 22, y, x - 24, y - 16, x - 18, y - 28, x - 8, y - 26, x, y - 20, x + 8, y - 26,
                x + 18, y - 28, x + 24, y - 16, x + 22, y), fill=col),
            path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (x - 23, y - 4, x + 23, y - 4, x + 22.5, y - 10,
                                                                    x - 22.5, y - 10), fill="#8a1e28", sw=2.5)]


def hat_flame(L, g):
    x, y = g.hx - 2, g.top + 8
    outer = [(x - 20, y), (x - 24, y - 14), (x - 14, y - 10), (x - 14, y - 30), (x - 2, y - 16), (x + 4, y - 38),
             (x + 10, y - 18), (x + 20, y - 26), (x + 20, y - 8), (x + 18, y)]
    inner = [(x - 12, y), (x - 12, y - 10), (x - 6, y - 8), (x + 3, y - 24), (x + 7, y - 10), (x + 14, y - 14),
             (x + 12, y)]
    return [path(smooth_d(outer, tension=0.3), fill=P["red"]), path(smooth_d(inner, tension=0.3), fill=P["yellow"],
                                                                       stroke=None)]


def cap_over_head(g, k_top=1.06, y_cut=0.45, lift=0.0):
    """Polygon hugging the top of the head down to y = cy - ry * y_cut."""
    pts = []
    a0 = math.degrees(math.asin(max(-1, min(1, y_cut / k_top))))
    for i in range(25):
        t = 180 + a0 + (180 - 2 * a0) * i / 24
        x, y = g.on_body(t, k_top)
        pts.append((x, y - lift))
    return pts


def hat_pirate(L, g):
    cap = cap_over_head(g, 1.08, 0.42)
    col = L["hat_color"]
    kx, ky = g.cx - g.rx * 0.92, g.cy - g.ry * 0.5
    out = [path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Z" % (kx, ky, kx - 14, ky + 2, kx - 22, ky + 16,
                                                                 kx - 10, ky + 16), fill=col),
           path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Z" % (kx, ky, kx - 18, ky - 6, kx - 24, ky + 2,
                                                                 kx - 16, ky + 10), fill=shade(col, -0.1)),
           path(poly_d(cap), fill=col)]
    for dx, dy in ((-20, -22), (-4, -30), (12, -28), (24, -18), (-26, -8), (6, -18), (-12, -14)):
        out.append(circle(g.cx + dx, g.cy + dy, 2.6, fill=P["white"], stroke=None))
    out.append(circle(kx, ky, 5, fill=shade(col, -0.1)))
    return out


def hat_chef(L, g):
    x, y = g.hx, g.top + 4
    out = []
    for dx, dy, r in ((-16, -22, 12), (16, -22, 12), (0, -30, 14)):
        out.append(circle(x + dx, y + dy, r, fill=P["white"]))
    out.append(rect(x - 20, y - 22, 40, 16, fill=P["white"], stroke=None))
    out.append(path("M%.1f,%.1f L%.1f,%.1f" % (x - 4, y - 22, x - 2, y - 10), stroke="#d8d8e4", sw=2))
    out.append(path("M%.1f,%.1f L%.1f,%.1f" % (x + 8, y - 24, x + 8, y - 10), stroke="#d8d8e4", sw=2))
    out.append(rect(x - 21, y - 10, 42, 12, rx=3, fill=P["white"]))
    return out


def hat_beret(L, g):
    x, y = g.hx + 2, g.top + 2
    col = L["hat_color"]
    return [line(x + 2, y - 12, x + 4, y - 17, sw=3.5),
            ellipse(x, y - 3, 30, 10, fill=col, transform="rotate(-8 %.1f %.1f)" % (x, y)),
            path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (x - 22, y + 2, x, y + 8, x + 24, y - 2), stroke="#4a4a55",
                 sw=2)]


def hat_pith(L, g):
    x, y = g.hx, g.top + 6
    col = "#efe2c0"
    return [ellipse(x, y + 1, 38, 7, fill=shade(col, -0.08)),
            path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (x - 26, y, x - 26, y - 36, x + 26, y - 36, x + 26, y),
                 fill=col),
            path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (x - 25, y - 6, x, y - 9, x + 25, y - 6), stroke=P["brown"], sw=5),
            circle(x, y - 26, 3, fill=shade(col, -0.15), sw=2.5)]


def hat_astro(L, g):
    cx, cy = g.cx + 3, g.cy - g.ry * 0.18
    r = g.rx + 3
    return [circle(cx, cy, r, fill="#dff6ff", fill_opacity=0.22, sw=4),
            path("M%.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f" % (cx - r * 0.72, cy - r * 0.3, r * 0.78, r * 0.78,
                                                            cx - r * 0.2, cy - r * 0.72), stroke=P["white"], sw=4,
                 opacity=0.9),
            path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (cx - r * 0.95, cy + r * 0.5, cx, cy + r * 0.95,
                                                     cx + r * 0.95, cy + r * 0.5), stroke=INK, sw=10),
            path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (cx - r * 0.95, cy + r * 0.5, cx, cy + r * 0.95,
                                                     cx + r * 0.95, cy + r * 0.5), stroke=P["silver"], sw=5),
            line(cx - r * 0.4, cy - r * 0.92, cx - r * 0.55, cy - r * 1.25, sw=3),
            circle(cx - r * 0.55, cy - r * 1.25, 4, fill=P["red"], sw=2.5)]


def hat_kerchief(L, g):
    cap = cap_over_head(g, 1.08, 0.62)
    col = L["hat_color"]
    kx, ky = cap[0]
    out = [path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (kx + 2, ky - 2, kx - 14, ky + 14, kx + 2, ky + 10), fill=col),
           path(poly_d(cap), fill=col)]
    for dx, dy in ((-18, -22), (0, -30), (16, -24), (-4, -16), (22, -12)):
        x, y = g.cx + dx, g.cy + dy
        for a in range(0, 360, 72):
            r = math.radians(a)
            out.append(circle(x + 3 * math.cos(r), y + 3 * math.sin(r), 2, fill=P["white"], stroke=None))
        out.append(circle(x, y, 1.6, fill=P["yellow"], stroke=None))
    return out


def hat_gradcap(L, g):
    x, y = g.hx, g.top + 2
    return [path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (x - 18, y + 4, x - 18, y - 6, x + 18, y - 6,
                                                                    x + 18, y + 4), fill="#24242c"),
            polygon([(x - 34, y - 10), (x + 2, y - 20), (x + 34, y - 10), (x - 2, y + 0)], fill="#24242c"),
            polyline([(x, y - 10), (x - 24, y - 7), (x - 26, y + 8)], stroke=P["gold"], sw=2.5),
            rect(x - 29, y + 6, 6, 9, rx=2, fill=P["gold"], sw=2)]


def hat_mohawk(L, g):
    col = L["hat_color"]
    pts = [(g.cx - 4, g.top + 12)]
    for i in range(6):
        t = -155 + i * 20
        pts += [g.on_body(t, 0.98), g.on_body(t + 10, 1.5)]
    pts.append(g.on_body(-40, 0.98))
    return [polygon(pts, fill=col)]


def hat_shell(L, g):
    x, y = g.hx - 6, g.top + 4
    out = [path("M%.1f,%.1f L%.1f,%.1f A22,22 0 0 1 %.1f,%.1f Z" % (x - 4, y + 2, x - 22, y - 8, x + 18, y - 12),
                fill="#ffd6e6")]
    for a in (-150, -125, -100, -75, -50):
        r = math.radians(a)
        out.append(line(x - 2, y + 2, x - 2 + 19 * math.cos(r), y + 2 + 19 * math.sin(r), stroke="#e98fb2", sw=2.5))
    out.append(circle(x + 18, y - 6, 4, fill=P["white"], sw=2.5))
    out.append(circle(x - 22, y - 2, 3.5, fill=P["white"], sw=2.5))
    return out


def hat_beanie(L, g):
    col = L["hat_color"]
    cut = g.cy - g.ry * 0.6
    half = g.rx * math.sqrt(1 - 0.6 ** 2) * 1.08
    cx = g.cx + 1
    dome = [(cx + half * math.cos(math.radians(t)), cut + 34 * math.sin(math.radians(t))) for t in range(180, 361, 10)]
    out = [polygon(dome, fill=col)]
    stripe = clip_convex(rect_pts(g.cx - 60, cut - 20, 120, 6), dome)
    if len(stripe) > 2:
        out.append(polygon(stripe, fill=P["white"], stroke=None))
    cuff = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (cx - half + 1, cut - 2, cx, cut - 6, cx + half - 1, cut - 2)
    out.append(path(cuff, stroke=INK, sw=13))
    out.append(path(cuff, stroke=P["white"], sw=8))
    out.append(circle(cx - 2, cut - 37, 9, fill=P["white"]))
    return out


def hat_crown(L, g):
    x, y = g.hx, g.top + 8
    pts = [(x - 20, y), (x - 24, y - 24), (x - 12, y - 12), (x, y - 30), (x + 12, y - 12), (x + 24, y - 24),
           (x + 20, y)]
    gold = "#ffcf2e"
    return [polygon(pts, fill=gold), rect(x - 21, y - 6, 42, 8, rx=2, fill=shade(gold, -0.1), sw=3),
            circle(x, y - 2, 3, fill=P["red"], sw=1.5), circle(x - 12, y - 2, 2.5, fill=P["blue"], sw=1.5),
            circle(x + 12, y - 2, 2.5, fill=P["green"], sw=1.5),
            circle(x - 24, y - 25, 3, fill=gold, sw=2), circle(x, y - 31, 3, fill=gold, sw=2),
            circle(x + 24, y - 25, 3, fill=gold, sw=2)]


def hat_firehelmet(L, g):
    x, y = g.hx, g.top + 8
    col = L["hat_color"]
    return [path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        x - 48, y + 6, x - 40, y - 2, x - 24, y - 2, x + 26, y - 2, x + 32, y + 3, x + 22, y + 4), fill=shade(col, -0.1)),
        path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (x - 24, y, x - 24, y - 38, x + 26, y - 38, x + 26, y),
             fill=col),
        path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (x - 12, y - 4, x - 10, y - 24, x + 2, y - 28), stroke=shade(col, -0.25),
             sw=3),
        polygon(star_pts(x + 12, y - 12, 9, 4.5, 5), fill=P["silver"], sw=2.5)]


def hat_wisp(L, g):
    x, y = g.hx - 4, g.top + 6
    pts = [(x - 12, y), (x - 10, y - 16), (x - 2, y - 12), (x + 2, y - 30), (x + 8, y - 14), (x + 14, y - 18),
           (x + 12, y)]
    return [path(smooth_d(pts, tension=0.35), fill="#bffff2", fill_opacity=0.85),
            path(smooth_d([(x - 5, y), (x - 3, y - 8), (x + 2, y - 18), (x + 6, y - 8), (x + 6, y)], tension=0.35),
                 fill=P["white"], stroke=None)]


def hat_antennae(L, g):
    out = []
    for t, dx in ((-120, -10), (-70, 12)):
        bx, by = g.on_body(t, 0.96)
        tx, ty = bx + dx, by - 24
        out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (bx, by, bx + dx * 0.1, by - 16, tx, ty), sw=3.5))
        out.append(circle(tx, ty, 5.5, fill=P["pink"], sw=3))
    return out


def hat_headband(L, g):
    col = L["hat_color"]
    bp = body_poly(g)
    y = g.cy - g.ry * 0.76
    band = clip_convex(rect_pts(g.cx - 60, y - 4.5, 120, 9), bp)
    kx, ky = band[0] if band else (g.cx - g.rx, y)
    kx = min(p[0] for p in band)
    return [path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        kx + 2, y - 2, kx - 14, y - 10, kx - 26, y - 2, kx - 24, y + 4, kx - 12, y - 2, kx + 2, y + 4), fill=col, sw=3),
        path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            kx + 2, y, kx - 10, y + 6, kx - 20, y + 16, kx - 14, y + 19, kx - 6, y + 10, kx + 2, y + 5), fill=col, sw=3),
        polygon(band, fill=col, sw=3), circle(kx + 1, y, 4.5, fill=shade(col, -0.15), sw=2.5)]


def hat_earmuffs(L, g):
    col = L["hat_color"]
    a, b = g.on_body(-165, 1.0), g.on_body(-20, 1.0)
    return [path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (a[0], a[1], a[0] + 4, g.top - 22, b[0] - 10,
                                                              g.top - 18, b[0], b[1]), stroke=INK, sw=8),
            path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (a[0], a[1], a[0] + 4, g.top - 22, b[0] - 10,
                                                              g.top - 18, b[0], b[1]), stroke=P["silver"], sw=3.5),
            circle(a[0] + 3, a[1] + 2, 11, fill=col), circle(a[0] + 1, a[1] - 1, 4, fill=P["white"], stroke=None,
                                                             opacity=0.7)]


def hat_cowboy(L, g):
    x, y = g.hx, g.top + 6
    col = L["hat_color"]
    return [path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z"
                 % (x - 44, y - 10, x - 30, y + 6, x + 30, y + 6, x + 44, y - 10,
                    x + 36, y - 2, x + 20, y - 2, x, y - 2, x - 20, y - 2, x - 36, y - 2, x - 44, y - 10),
                 fill=shade(col, -0.1)),
            path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (
                x - 20, y - 2, x - 24, y - 22, x - 16, y - 32, x - 8, y - 28, x, y - 22, x + 8, y - 28,
                x + 16, y - 32, x + 24, y - 22, x + 20, y - 2), fill=col),
            path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (x - 21, y - 4, x + 21, y - 4, x + 21.5, y - 10,
                                                                    x - 21.5, y - 10), fill=P["coal"], sw=2.5)]


def hat_nemes(L, g):
    blue, gold = "#2f5fc4", "#ffd23f"
    cap = cap_over_head(g, 1.1, 0.66)
    lappet = [(g.cx - g.rx * 0.5, g.cy - g.ry * 0.6), (g.cx - g.rx * 1.14, g.cy - g.ry * 0.35),
              (g.cx - g.rx * 1.06, g.cy + g.ry * 0.5), (g.cx - g.rx * 0.62, g.cy + g.ry * 0.42)]
    out = []
    for shape in (lappet, cap):
        out.append(polygon(shape, fill=gold))
        for yy in range(int(g.top) - 4, int(g.bottom), 8):
            band = clip_convex(rect_pts(g.cx - 80, yy, 160, 4), shape)
            if len(band) > 2:
                out.append(polygon(band, fill=blue, stroke=None))
        out.append(polygon(shape, fill="none"))
    (lx, ly), (rx_, ry_) = cap[0], cap[-1]
    brow = "M%.1f,%.1f L%.1f,%.1f" % (lx + 2, ly, rx_ - 2, ry_)
    out += [path(brow, stroke=INK, sw=8), path(brow, stroke=gold, sw=4)]
    # the cobra at the brow
    x, y = g.hx + 10, ly - 2
    out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        x - 4, y, x - 8, y - 12, x, y - 16, x + 6, y - 14, x + 3, y - 8, x + 3, y - 4, x + 4, y), fill=gold, sw=2.5))
    return out


def hat_party(L, g):
    x, y = g.hx + 2, g.top + 6
    cone = [(x - 16, y), (x + 6, y - 40), (x + 18, y)]
    out = [polygon(cone, fill=P["yellow"])]
    for i, off in enumerate((8, 20, 32)):
        band = clip_convex([(x - 40, y - off + 6), (x + 40, y - off - 6), (x + 40, y - off + 0), (x - 40, y - off + 12)],
                           cone)
        if len(band) > 2:
            out.append(polygon(band, fill=(P["pink"], P["teal"], P["pink"])[i], stroke=None))
    out.append(polygon(cone, fill="none"))
    out.append(circle(x + 6, y - 42, 6, fill=P["teal"], sw=3))
    return out


def horns(g, size, col):
    out = []
    for t, s in ((-128, -1), (-62, 1)):
        bx, by = g.on_body(t, 0.92)
        d = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            bx - 7, by + 3, bx + s * size * 0.2, by - size * 1.1, bx + s * size * 0.65, by - size * 1.3,
            bx + s * size * 0.2, by - size * 0.5, bx + 7, by + 3)
        out.append(path(d, fill=col))
    return out


def hat_horns(L, g):
    return horns(g, 16, L["hat_color"])


def hat_robot(L, g):
    x, y = g.hx - 2, g.top + 2
    return [rect(x - 8, y - 4, 16, 8, rx=2, fill=P["grey"], sw=3),
            line(x, y - 4, x, y - 20, sw=3), circle(x, y - 22, 5, fill="#ff4d4d", sw=3),
            circle(x - 1.5, y - 23.5, 1.5, fill=P["white"], stroke=None)]


def hat_vampire(L, g):
    y_cut = g.cy - g.ry * 0.64
    cap = cap_over_head(g, 1.05, 0.64)
    (x1, _), (x2, _) = g.eyes
    peak_x = (x1 + x2) / 2
    # widow's peak dipping between the eyes, on the closing edge of the cap
    cap += [(peak_x + 7, y_cut), (peak_x, y_cut + 7), (peak_x - 7, y_cut)]
    return [path(poly_d(cap), fill="#1c1424"),
            path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (g.cx - 14, g.top + 6, g.cx, g.top + 2, g.cx + 12, g.top + 8),
                 stroke="#4a3a60", sw=2.5)]


def hat_icecrown(L, g):
    x, y = g.hx, g.top + 8
    out = []
    for dx, h, w in ((-20, 18, 7), (-9, 28, 7), (3, 34, 8), (15, 26, 7), (25, 16, 6)):
        out.append(polygon([(x + dx - w, y), (x + dx, y - h), (x + dx + w, y)], fill="#d8f6ff", fill_opacity=0.95))
        out.append(line(x + dx - 1, y - 3, x + dx - 1, y - h * 0.6, stroke=P["white"], sw=2))
    out.append(rect(x - 28, y - 4, 58, 8, rx=4, fill="#7fd4f5", sw=3.5))
    return out


def hat_headphones(L, g):
    col = L["hat_color"]
    a, b = g.on_body(-168, 1.0), g.on_body(-25, 1.0)
    return [path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (a[0] + 4, a[1], a[0] + 6, g.top - 22, b[0] - 10,
                                                              g.top - 18, b[0], b[1]), stroke=INK, sw=9),
            path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (a[0] + 4, a[1], a[0] + 6, g.top - 22, b[0] - 10,
                                                              g.top - 18, b[0], b[1]), stroke=col, sw=4),
            rect(a[0] - 6, a[1] - 10, 16, 24, rx=7, fill=col), rect(a[0] - 1, a[1] - 5, 6, 14, rx=3,
                                                                    fill="#35f0ff", stroke=None)]


def hat_halo(L, g):
    x, y = g.hx - 2, g.top - 12
    return [ellipse(x, y, 24, 7, stroke=INK, sw=9), ellipse(x, y, 24, 7, stroke="#ffd23f", sw=4.5),
            ellipse(x - 6, y - 4, 6, 1.5, fill=P["white"], stroke=None, opacity=0.9)]


def hat_inferno(L, g):
    x, y = g.hx - 2, g.top + 10
    flames = [(x - 20, y), (x - 22, y - 12), (x - 14, y - 8), (x - 10, y - 26), (x - 2, y - 14), (x + 4, y - 32),
              (x + 10, y - 14), (x + 18, y - 22), (x + 18, y - 4), (x + 16, y)]
    inner = [(x - 10, y), (x - 8, y - 8), (x - 3, y - 6), (x + 4, y - 20), (x + 8, y - 8), (x + 12, y)]
    return [path(smooth_d(flames, tension=0.3), fill="#ff6a1a"),
            path(smooth_d(inner, tension=0.3), fill=P["yellow"], stroke=None)] + horns(g, 24, "#2a1418")


HATS = {k[4:]: v for k, v in globals().items() if k.startswith("hat_")}
HAIR = {"mohawk", "vampire"}   # grows from the head, so the eyes sit in front of it


# ---------------------------------------------------------------- neck pieces and extras

def neck_arc(g, k=1.0, y=None):
    y = g.neck_y if y is None else y
    t = math.degrees(math.asin(max(-1, min(1, (y - g.cy) / (g.ry * k)))))
    a, b = g.on_body(180 - t, k), g.on_body(t, k)
    return a, b


def draw_neck(L, g, layer):
    kind, col = L["neck"], L["neck_color"]
    if not kind:
        return []
    out = []
    (ax, ay), (bx, by) = neck_arc(g)
    mid = (g.cx, g.neck_y + 10)
    if kind == "cape" and layer == "back":
        out.append(path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            ax + 6, ay - 6, ax - 18, ay + 10, ax - 20, g.bottom + 4, ax - 8, g.bottom + 8, g.cx, g.bottom + 6,
            bx - 6, by), fill=col))
        return out
    if kind == "collar" and layer == "back":
        for s in (-1, 1):
            out.append(polygon([(g.cx + s * g.rx * 0.5, g.neck_y), (g.cx + s * (g.rx + 12), g.cy - g.ry * 0.95),
                                (g.cx + s * g.rx * 0.98, g.neck_y + 6)], fill=col))
        return out
    if layer == "back":
        return out
    if kind in ("scarf", "scarf_striped"):
        band = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (ax + 1, ay, mid[0], mid[1], bx - 1, by)
        out.append(path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
            ax + 4, ay, ax - 8, ay + 20, ax + 2, ay + 22, ax + 12, ay + 4), fill=col))
        out.append(path(band, stroke=INK, sw=14))
        out.append(path(band, stroke=col, sw=9))
        if kind == "scarf_striped":
            for t in (0.2, 0.45, 0.7):
                x = ax + (bx - ax) * t
                y = ay + (mid[1] - ay) * (1 - (2 * t - 1) ** 2) * 0.9 + (by - ay) * t * 0.3
                out.append(line(x - 2, y - 4, x + 2, y + 4, stroke=P["white"], sw=3.5))
    elif kind == "pearls":
        for i in range(9):
            t = (i + 1) / 10
            x = ax + (bx - ax) * t
            y = ay + (by - ay) * t + 10 * math.sin(math.pi * t)
            out.append(circle(x, y, 3.2, fill=P["white"], sw=1.8))
    elif kind == "trench":
        for s, xx in ((-1, g.cx - 4), (1, g.cx + 10)):
            out.append(polygon([(xx, g.neck_y - 2), (xx + s * 20, g.neck_y - 8), (xx + s * 14, g.neck_y + 14)],
                               fill=col))
        out.append(polygon([(g.cx + 1, g.neck_y), (g.cx + 5, g.neck_y - 3), (g.cx + 9, g.neck_y), (g.cx + 5, g.neck_y + 16)],
                           fill="#8a1e28", sw=2.5))
    elif kind in ("kerchief", "bandana"):
        # knotted round the neck, the point hanging off-centre so it never reads as a mouth
        w = 9 if kind == "kerchief" else 12
        y = g.neck_y + 6
        (lx, ly), (rx_, ry_) = neck_arc(g, 1.0, y)
        band = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (lx + 1, ly, g.cx, y + 10, rx_ - 1, ry_)
        out.append(path(band, stroke=INK, sw=10))
        out.append(path(band, stroke=col, sw=5.5))
        x = g.cx - 8
        out.append(path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (x - w, y + 5, x + w, y + 6, x - 2, y + 6 + w * 1.4),
                        fill=col, sw=3.5))
        if kind == "bandana":
            for dx, dy in ((-5, 4), (4, 4), (-2, 10)):
                out.append(circle(x + dx, y + 6 + dy, 1.4, fill=P["white"], stroke=None))
    elif kind == "bowtie":
        x, y = g.cx + 8, g.neck_y + 2
        out.append(polygon([(x, y), (x - 11, y - 7), (x - 11, y + 7)], fill=col, sw=3))
        out.append(polygon([(x, y), (x + 11, y - 7), (x + 11, y + 7)], fill=col, sw=3))
        out.append(circle(x, y, 3.5, fill=shade(col, -0.2), sw=2.5))
    elif kind == "shawl":
        # knitted shawl over the shoulders, its point down the back
        tip = (g.cx - g.rx * 0.45, g.bottom - 4)
        out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            ax - 3, ay - 6, g.cx, g.neck_y - 2, bx + 3, by - 6, g.cx + 6, g.neck_y + 16, tip[0], tip[1],
            ax - 2, g.neck_y + 8, ax - 3, ay - 6), fill=col))
        for i in range(5):
            t = (i + 0.5) / 5
            x = ax + (bx - ax) * t * 0.9
            out.append(circle(x, g.neck_y + 3 + 4 * math.sin(math.pi * t), 1.8, fill=P["white"], stroke=None))
    elif kind == "cape":
        out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (ax + 1, ay, mid[0], mid[1], bx - 1, by),
                        stroke=INK, sw=13))
        out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (ax + 1, ay, mid[0], mid[1], bx - 1, by),
                        stroke=P["white"], sw=8))
        for t in (0.25, 0.5, 0.75):
            out.append(circle(ax + (bx - ax) * t, ay + (mid[1] - ay) * 0.9 * math.sin(math.pi * t) + 1, 1.6,
                              fill=INK, stroke=None))
        out.append(circle(g.cx + 8, mid[1] - 4, 4, fill=P["gold"], sw=2.5))
    elif kind == "chains":
        for i in range(7):
            t = (i + 0.5) / 7
            x = ax + (bx - ax) * t
            y = ay + 4 + (by - ay) * t + 9 * math.sin(math.pi * t)
            out.append(ellipse(x, y, 4.5, 3, fill="none", stroke="#9aa0b0", sw=2.5,
                               transform="rotate(%d %.1f %.1f)" % (60 if i % 2 else 0, x, y)))
    elif kind == "usekh":
        # broad jewelled collar from shoulder to shoulder
        (lx, ly), (rx_, ry_) = neck_arc(g, 1.0, g.neck_y - 2)
        out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
            lx + 1, ly, g.cx, g.neck_y + 34, rx_ - 1, ry_, g.cx, g.neck_y + 12, lx + 1, ly), fill="#2f5fc4"))
        mid = "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (lx + 4, ly + 2, g.cx, g.neck_y + 24, rx_ - 4, ry_ + 2)
        out.append(path(mid, stroke=P["gold"], sw=4))
        for i in range(7):
            t = (i + 0.5) / 7
            x = (1 - t) ** 2 * lx + 2 * t * (1 - t) * g.cx + t * t * rx_
            y = (1 - t) ** 2 * ly + 2 * t * (1 - t) * (g.neck_y + 34) + t * t * ry_
            out.append(circle(x, y - 2, 2.2, fill=P["red"], stroke=None))
    return out


def extras_back(L, g):
    out = []
    ex = L["extras"]
    if "tail" in ex:
        x, y = g.cx - g.rx * 0.7, g.cy + g.ry * 0.55
        d = "M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (x, y, x - 18, y + 10, x - 22, y - 12, x - 30, y - 16)
        out.append(path(d, stroke=INK, sw=8))
        out.append(path(d, stroke=L["body"], sw=3.5))
        out.append(polygon([(x - 30, y - 26), (x - 38, y - 12), (x - 24, y - 12)], fill=L["body"], sw=3))
    if "snorkel" in ex:
        x = g.cx - g.rx * 0.55
        d = "M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (x, g.cy - g.ry * 0.2, x - 4, g.top - 14, x - 3, g.top - 22,
                                                           x + 6, g.top - 20)
        out.append(path(d, stroke=INK, sw=10))
        out.append(path(d, stroke=P["yellow"], sw=5))
    return out


def extras_front(L, g, frame):
    out = []
    ex = L["extras"]
    if "cheeks" in ex and frame != "dead":
        for x, y in g.eyes:
            out.append(ellipse(x + 2, y + 13, 5, 3, fill=P["pink"], stroke=None, opacity=0.65))
    if "earring" in ex:
        x, y = g.on_body(-175, 0.86)
        out.append(circle(x, y + 6, 4, stroke=P["gold"], sw=2.5))
    if "starfish" in ex:
        x, y = g.cx - g.rx * 0.45, g.cy + g.ry * 0.35
        out.append(path(smooth_d(star_pts(x, y, 10, 5, 5, rot=-80), tension=0.25), fill=P["orange"], sw=3))
        out.append(circle(x, y, 1.6, fill=P["yellow"], stroke=None))
    if "patch_star" in ex:
        x, y = g.cx - g.rx * 0.3, g.cy + g.ry * 0.5
        out.append(circle(x, y, 7.5, fill=P["navy"], sw=2.5))
        out.append(polygon(star_pts(x, y, 5, 2.2), fill=P["yellow"], stroke=None))
    if "sparkles" in ex:
        for x, y, s in ((-g.rx - 4, -g.ry + 4, 6), (g.rx + 6, -g.ry - 2, 5), (-g.rx + 4, g.ry - 2, 4)):
            out.append(polygon(star_pts(g.cx + x, g.cy + y, s, s * 0.35, 4), fill=P["white"], sw=2))
    return out


def extras_face(L, g, frame):
    """Bits that sit on top of the beak."""
    out = []
    ex = L["extras"]
    bx, by = g.beak
    if "moustache" in ex:
        out.append(path(
            "M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
                bx + 2, by + 4, bx - 8, by + 14, bx - 14, by + 6, bx - 6, by + 6, bx + 2, by + 1, bx + 10, by + 6,
                bx + 18, by + 8, bx + 12, by + 14, bx + 2, by + 4), fill="#5a3320", sw=2.5))
    if "fang" in ex and frame != "dead":
        out.append(polygon([(bx + 2, by + 5), (bx + 5, by + 12), (bx + 8, by + 5)], fill=P["white"], sw=2))
    return out


# ---------------------------------------------------------------- assembly

def character_svg(L, frame, shift=(0.0, 0.0)):
    F = FRAMES[frame]
    g = Geo(L)
    items = []
    items += draw_neck(L, g, "back")
    items += extras_back(L, g)
    items.append(draw_wing(L, g, F["far"], far=True))
    items += draw_feet(L, g, F["feet"])
    items += draw_body(L, g, frame)
    items += draw_neck(L, g, "front")
    items += extras_front(L, g, frame)
    hat = HATS[L["hat"]](L, g) if L["hat"] else []
    if L["hat"] in HAIR:
        items += hat
    items += draw_eyes(L, g, F["eyes"])
    items.append(draw_beak(L, g, frame == "dead"))
    items += extras_face(L, g, frame)
    if L["hat"] not in HAIR:
        items += hat
    items.append(draw_wing(L, g, F["wing"], far=False))

    # squash about the body centre; the whole figure sits on the canvas centre
    t = "translate(%.1f,%.1f)" % (C + shift[0], C + shift[1])
    if F.get("rot"):
        t += " rotate(%g)" % F["rot"]
    if F["sx"] != 1 or F["sy"] != 1:
        t += " translate(0,%g) scale(%g,%g) translate(0,%g)" % (g.cy, F["sx"], F["sy"], -g.cy)
    svg = Svg(SIZE, SIZE)
    svg.add(group(items, transform=t))
    return svg


def centred_frames(L):
    """All frames of one character, moved together so the union of their
    bounds is centred on the canvas: the engine pivots on the centre, and
    frames must stay registered to each other."""
    boxes = [bbox(character_svg(L, f).render()) for f in FRAMES]
    x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
    x1, y1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
    if x1 - x0 > SIZE or y1 - y0 > SIZE:
        raise ValueError("%s does not fit its %d px canvas" % (L["name"], SIZE))
    shift = (C - (x0 + x1) / 2, C - (y0 + y1) / 2)
    return {f: character_svg(L, f, shift) for f in FRAMES}


def main():
    # Names, prices and the rest live in the catalogue; this tool only draws.
    with open(assets_dir("data", "characters.json"), encoding="utf-8") as f:
        catalogue = json.load(f)
    assert [c["number"] for c in CAST] == list(range(len(catalogue)))
    for L, entry in zip(CAST, catalogue):
        L["name"] = entry["name"]
    for L in CAST:
        for frame, svg in centred_frames(L).items():
            svg.write(assets_dir("sprites", "characters", "%02d" % L["number"], frame + ".svg"))
    print("characters: %d x %d frames" % (len(CAST), len(FRAMES)))


if __name__ == "__main__":
    main()
