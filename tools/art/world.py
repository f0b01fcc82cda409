#!/usr/bin/env python3
"""World art: wall textures, skies, pickups, obstacles, start scenery,
background decorations and particles.

    python3 tools/art/world.py

writes assets/sprites/world/*.svg.  Sizes are at 100 px per world unit.
Backdrops (skies, wall faces) carry no ink outlines so that everything the
player can touch stands out against them.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import (INK, OUTLINE, PAL, Svg, assets_dir, circle, clip_convex, ellipse, gear_pts, group,  # noqa: E402
                    line, num, path, polygon, polyline, rect, rect_pts, shade, smooth_d, star_pts, wrapped)

P = PAL
OUT = assets_dir("sprites", "world")


def save(svg, name, centre=True):
    if centre:
        svg.centre_content()
    svg.write(os.path.join(OUT, name + ".svg"))


def cloud(cx, cy, w, h, col, seed=0, under=None):
    """Puffy flat-bottomed cloud: circles sitting on a rounded base.
    Opaque on purpose: the rasteriser has no group opacity, so translucent
    overlapping puffs would show their seams."""
    rnd = random.Random(seed)
    bottom = cy + h / 2
    n = 4
    puffs = []
    for i in range(n):
        t = (i + 0.5) / n
        r = h * (0.3 + 0.25 * (1 - abs(t - 0.5) * 2)) * rnd.uniform(0.9, 1.1)
        puffs.append((cx - w / 2 + r * 0.8 + (w - 1.6 * r) * t, bottom - r * 1.02, r))
    out = []
    for dx, dy, c in (((8, 10, under),) if under else ()) + ((0, 0, col),):
        out.append(rect(cx + dx - w / 2, bottom + dy - h * 0.36, w, h * 0.36, rx=h * 0.18, fill=c, stroke=None))
        out += [circle(x + dx, y + dy, r, fill=c, stroke=None) for x, y, r in puffs]
    return out


# ====================================================================== walls

T = 150  # wall tile size


def wall_brick():
    s = Svg(T, T)
    mortar = "#b88a78"
    s.add(rect(0, 0, T, T, fill=mortar, stroke=None))
    rnd = random.Random(11)
    rows, bw = 5, 75
    bh = T / rows
    tones = ["#c4553f", "#b84a37", "#cf6045", "#bd5240"]
    for r in range(rows):
        off = 0 if r % 2 == 0 else -bw / 2
        for k in range(3):
            x, y = off + k * bw, r * bh
            tone = rnd.choice(tones)

            def brick(dx, dy, x=x, y=y, tone=tone):
                bx, by = x + dx + 2.5, y + dy + 2.5
                w, h = bw - 5, bh - 5
                return group([rect(bx, by, w, h, rx=4, fill=tone, stroke=shade(tone, -0.28), sw=2.5),
                              rect(bx + 4, by + 3, w - 8, 4, rx=2, fill=shade(tone, 0.22), stroke=None),
                              rect(bx + 4, by + h - 5, w - 8, 3, rx=1.5, fill=shade(tone, -0.12), stroke=None)])
            s.add(wrapped(brick, x, y, bw, bh, T, T))
    return s


def wall_sandstone():
    s = Svg(T, T)
    s.add(rect(0, 0, T, T, fill="#c99a5b", stroke=None))
    rnd = random.Random(5)
    rows, bw = 3, 75
    bh = T / rows
    tones = ["#edc98a", "#e6c07f", "#f2d196", "#e9c585"]
    for r in range(rows):
        off = 0 if r % 2 == 0 else -bw / 2
        for k in range(3):
            x, y = off + k * bw, r * bh
            tone = tones[(r * 3 + k) % len(tones)]
            dots = [(rnd.uniform(8, bw - 8), rnd.uniform(8, bh - 8), rnd.uniform(1.2, 2.4)) for _ in range(5)]
            crack = rnd.random() < 0.5

            def block(dx, dy, x=x, y=y, tone=tone, dots=dots, crack=crack):
                bx, by = x + dx + 2, y + dy + 2
                w, h = bw - 4, bh - 4
                items = [rect(bx, by, w, h, rx=3, fill=tone, stroke=shade(tone, -0.3), sw=2.5),
                         rect(bx + 3, by + h - 7, w - 6, 5, rx=2, fill=shade(tone, -0.08), stroke=None),
                         rect(bx + 3, by + 3, w - 6, 4, rx=2, fill=shade(tone, 0.25), stroke=None)]
                items += [circle(bx + px, by + py, pr, fill=shade(tone, -0.18), stroke=None) for px, py, pr in dots]
                if crack:
                    items.append(polyline([(bx + w * 0.6, by + 3), (bx + w * 0.55, by + h * 0.35),
                                           (bx + w * 0.66, by + h * 0.5)], stroke=shade(tone, -0.3), sw=2))
                return group(items)
            s.add(wrapped(block, x, y, bw, bh, T, T))
    return s


def jitter_grid(cols, rows, amount, seed, row_shift=0.0):
    """Grid vertices nudged at random but periodically, so polygons built on
    them wrap across the tile edges."""
    rnd = random.Random(seed)
    cw, rh = T / cols, T / rows
    jit = {(i, j): (rnd.uniform(-amount, amount), rnd.uniform(-amount, amount))
           for i in range(cols) for j in range(rows)}

    def vertex(i, j):
        dx, dy = jit[(i % cols, j % rows)]
        shift = row_shift * cw if (j % 2) else 0.0
        return (i * cw + dx + shift, j * rh + dy)
    return vertex


def shrink(poly, by):
    cx = sum(p[0] for p in poly) / len(poly)
    cy = sum(p[1] for p in poly) / len(poly)
    out = []
    for x, y in poly:
        d = math.hypot(x - cx, y - cy) or 1
        out.append((x - (x - cx) / d * by, y - (y - cy) / d * by))
    return out


def stone_wall(bg, tones, cols, rows, seed, gap):
    s = Svg(T, T)
    s.add(rect(0, 0, T, T, fill=bg, stroke=None))
    v = jitter_grid(cols, rows, T / cols * 0.18, seed)
    rnd = random.Random(seed + 1)
    for j in range(rows):
        for i in range(cols):
            quad = [v(i, j), v(i + 1, j), v(i + 1, j + 1), v(i, j + 1)]
            stone = shrink(quad, gap)
            tone = rnd.choice(tones)
            xs, ys = [p[0] for p in stone], [p[1] for p in stone]

            def draw(dx, dy, stone=stone, tone=tone):
                pts_ = [(x + dx, y + dy) for x, y in stone]
                hi = shrink(pts_, 6)
                return group([path(smooth_d(pts_, tension=0.25), fill=tone, stroke=shade(tone, -0.35), sw=2.5),
                              path(smooth_d(hi[:2] + [((hi[1][0] + hi[2][0]) / 2, (hi[1][1] + hi[2][1]) / 2)],
                                            closed=False), stroke=shade(tone, 0.2), sw=3)])
            x0, y0 = min(xs), min(ys)
            s.add(wrapped(draw, x0, y0, max(xs) - x0, max(ys) - y0, T, T))
    return s


def wall_haunted():
    s = Svg(T, T)
    s.add(rect(0, 0, T, T, fill="#15101e", stroke=None))
    rnd = random.Random(21)
    tones = ["#4a4160", "#443b58", "#51476a", "#3f3752"]
    rows = 5
    bh = T / rows
    for r in range(rows):
        # three bricks of uneven width per row, the row slid by a random amount
        cuts = sorted(rnd.uniform(0.22, 0.78) * T for _ in range(2))
        edges = [0.0] + cuts + [T]
        slide = rnd.uniform(0, T)
        for k in range(3):
            x0, x1 = edges[k] + slide, edges[k + 1] + slide
            y0 = r * bh
            corners = [(x0 + 2.5, y0 + 2.5), (x1 - 2.5, y0 + 2.5), (x1 - 2.5, y0 + bh - 2.5), (x0 + 2.5, y0 + bh - 2.5)]
            corners = [(x + rnd.uniform(-2, 2), y + rnd.uniform(-1.5, 1.5)) for x, y in corners]
            tone = rnd.choice(tones)
            mossy = rnd.random() < 0.3
            mx = x0 + (x1 - x0) * rnd.uniform(0.3, 0.7)

            def brick(dx, dy, corners=corners, tone=tone, mossy=mossy, mx=mx, y0=y0):
                c = [(x + dx, y + dy) for x, y in corners]
                items = [polygon(c, fill=tone, stroke=shade(tone, -0.35), sw=2.5),
                         polyline([(c[0][0] + 4, c[0][1] + 4), (c[1][0] - 4, c[1][1] + 4)], stroke=shade(tone, 0.18),
                                  sw=3)]
                if mossy:
                    x, y = mx + dx, y0 + dy + 3
                    items.append(path("M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f "
                                      "Q%.1f,%.1f %.1f,%.1f Z" % (
                                          x - 16, y, x + 16, y, x + 15, y + 8, x + 10, y + 7, x + 7, y + 6, x + 2, y + 16,
                                          x - 3, y + 7, x - 9, y + 6, x - 12, y + 11, x - 16, y),
                                      fill="#5fbf7a", stroke=None, opacity=0.75))
                return group(items)
            xs = [p[0] for p in corners]
            s.add(wrapped(brick, min(xs) - 17, y0, max(xs) - min(xs) + 34, bh, T, T))
    return s


def wall_lava():
    s = stone_wall("#ff6a1a", ["#3a2a2e", "#33252a", "#412e31", "#2e2226"], 3, 3, 8, 7)
    # a hot core glowing along every crack, under the rocks' dark rims
    s.body.insert(1, rect(0, 0, T, T, fill="#ffb52e", stroke=None, opacity=0.5))
    return s


# ====================================================================== skies

SW, SH = 900, 1600


def sky_base(stops):
    s = Svg(SW, SH)
    s.add(rect(0, 0, SW, SH, fill=s.linear(0, 0, 0, SH, stops), stroke=None))
    return s


def stars(rnd, n, y0, y1, col="#ffffff", big=0.15):
    out = []
    for _ in range(n):
        x, y = rnd.uniform(10, SW - 10), rnd.uniform(y0, y1)
        if rnd.random() < big:
            r = rnd.uniform(6, 10)
            out.append(polygon(star_pts(x, y, r, r * 0.3, 4, rot=0), fill=col, stroke=None,
                               opacity=rnd.uniform(0.7, 1.0)))
        else:
            out.append(circle(x, y, rnd.uniform(1.5, 3.2), fill=col, stroke=None, opacity=rnd.uniform(0.5, 1.0)))
    return out


def sky_day():
    s = sky_base([(0, "#3d9fe8"), (0.6, "#7fcaf5"), (1, "#c8f0ff")])
    s.add(circle(720, 230, 120, fill=P["white"], stroke=None, opacity=0.3),
          circle(720, 230, 82, fill="#fff2a8", stroke=None))
    for i, (x, y, w, h) in enumerate(((200, 300, 300, 110), (640, 620, 360, 120), (240, 900, 280, 100),
                                      (700, 1180, 320, 110), (180, 1420, 300, 100))):
        s.add(cloud(x, y, w, h, "#ffffff", seed=i, under="#d6efff"))
    return s


def sky_dusk():
    s = sky_base([(0, "#3b2a6e"), (0.45, "#b5507e"), (0.75, "#f58a5c"), (1, "#ffcf7a")])
    rnd = random.Random(3)
    s.add(stars(rnd, 30, 20, 500, big=0.1))
    s.add(circle(450, 1480, 260, fill="#ffe08a", stroke=None, opacity=0.25),
          circle(450, 1480, 190, fill="#ffd36b", stroke=None))
    for i, (x, y, w, h) in enumerate(((220, 700, 320, 90), (680, 980, 360, 100), (260, 1250, 300, 90))):
        s.add(cloud(x, y, w, h, "#f7a3a0", seed=i + 7, under="#c86a86"))
    return s


def sky_night():
    s = sky_base([(0, "#0b1030"), (0.6, "#1c2160"), (1, "#3a2f7a")])
    rnd = random.Random(9)
    s.add(stars(rnd, 140, 10, SH - 10))
    s.add(circle(660, 300, 130, fill="#fff8d6", stroke=None, opacity=0.12),
          circle(660, 300, 86, fill="#fff4c8", stroke=None),
          circle(700, 270, 74, fill="#1a1f58", stroke=None),
          circle(612, 330, 9, fill="#e8dfb0", stroke=None), circle(640, 370, 6, fill="#e8dfb0", stroke=None))
    for i, (x, y, w, h) in enumerate(((240, 820, 320, 90), (650, 1300, 340, 90))):
        s.add(cloud(x, y, w, h, "#2d3478", seed=i + 3))
    return s


def sky_desert():
    s = sky_base([(0, "#f5a340"), (0.55, "#ffd27a"), (1, "#fff0c2")])
    s.add(circle(450, 420, 170, fill="#fff6d0", stroke=None, opacity=0.35),
          circle(450, 420, 118, fill="#fff3c0", stroke=None))
    far, near = "#e0a45e", "#c98343"
    for x, base, half in ((170, 1330, 150), (560, 1360, 230), (820, 1320, 110)):
        s.add(polygon([(x - half, base), (x, base - half * 0.95), (x + half, base)], fill=far, stroke=None),
              polygon([(x, base - half * 0.95), (x + half, base), (x + half * 0.3, base)],
                      fill=shade(far, -0.12), stroke=None))
    s.add(path("M0,1380 C200,1300 380,1330 520,1390 C660,1450 780,1350 900,1370 L900,1600 L0,1600 Z", fill=near,
               stroke=None),
          path("M0,1480 C180,1430 360,1470 520,1500 C700,1530 800,1470 900,1480 L900,1600 L0,1600 Z",
               fill="#b06f36", stroke=None))
    for x, y in ((120, 300), (200, 260), (760, 640)):
        s.add(path("M%d,%d q14,-10 28,0 q14,-10 28,0" % (x, y), stroke="#9c5a2e", sw=4, fill="none"))
    return s


def sky_ghost():
    s = sky_base([(0, "#120d24"), (0.55, "#2b2145"), (1, "#3d5a4e")])
    rnd = random.Random(13)
    s.add(stars(rnd, 50, 10, 900, col="#cfe8d8", big=0.05))
    s.add(circle(300, 380, 190, fill="#d8ffe8", stroke=None, opacity=0.12),
          circle(300, 380, 140, fill="#e4f5da", stroke=None),
          circle(260, 340, 22, fill="#c8dcbc", stroke=None), circle(350, 420, 30, fill="#c8dcbc", stroke=None),
          circle(330, 320, 12, fill="#c8dcbc", stroke=None))
    for x, y, k in ((560, 560, 1.0), (680, 480, 0.8), (470, 700, 0.7)):
        s.add(path("M%.1f,%.1f q%.1f,%.1f %.1f,%.1f q%.1f,%.1f %.1f,%.1f q%.1f,%.1f %.1f,%.1f q%.1f,%.1f %.1f,%.1f z" % (
            x, y, -18 * k, -16 * k, -40 * k, -8 * k, 10 * k, 14 * k, 22 * k, 20 * k, 8 * k, -6 * k, 18 * k, -12 * k,
            10 * k, 6 * k, 18 * k, -6 * k), fill="#0b0814", stroke=None))
    tree = "#0b0814"
    for x, h, lean in ((120, 560, -1), (790, 480, 1)):
        base = 1600
        s.add(path("M%d,%d L%d,%d L%d,%d L%d,%d Z" % (x - 26, base, x - 10, base - h, x + 10, base - h, x + 26, base),
                   fill=tree, stroke=None))
        for k in range(4):
            yy = base - h * (0.35 + 0.17 * k)
            d = lean if k % 2 else -lean
            s.add(polyline([(x, yy), (x + d * 110, yy - 70), (x + d * 150, yy - 60)], stroke=tree, sw=14 - 2 * k))
    for i, y in enumerate((1250, 1400, 1520)):
        s.add(path("M0,%d C200,%d 400,%d 600,%d C750,%d 850,%d 900,%d L900,%d L0,%d Z" % (
            y, y - 40, y + 40, y, y - 30, y + 20, y, y + 60, y + 60), fill="#b8e8cc", stroke=None, opacity=0.12))
    return s


def sky_space():
    s = sky_base([(0, "#05030f"), (0.5, "#140a33"), (1, "#2a0f4a")])
    rnd = random.Random(21)
    for x, y, r, col in ((220, 500, 320, "#7b2fd6"), (700, 1100, 380, "#d63e9a"), (300, 1400, 260, "#2ec4b6")):
        s.add(circle(x, y, r, fill=s.radial(x, y, r, [(0, col, 0.45), (1, col, 0)]), stroke=None))
    s.add(stars(rnd, 220, 5, SH - 5, big=0.08))
    px, py = 640, 420
    s.add(circle(px, py, 110, fill="#f7913d", stroke=None),
          path("M%d,%d a110,110 0 0 0 190,0 a150,150 0 0 1 -190,0 z" % (px - 95, py + 55), fill="#c8662a",
               stroke=None),
          ellipse(px, py + 5, 200, 44, fill="none", stroke="#ffd9a0", sw=14, opacity=0.85,
                  transform="rotate(-18 %d %d)" % (px, py)),
          path("M%d,%d a110,110 0 0 1 220,0" % (px - 110, py), fill="#f7913d", stroke=None,
               transform="rotate(-18 %d %d)" % (px, py)))
    s.add(circle(180, 1050, 46, fill="#9fd8f7", stroke=None), circle(166, 1036, 12, fill="#7fb4e0", stroke=None),
          circle(196, 1070, 8, fill="#7fb4e0", stroke=None))
    return s


def sky_hell():
    s = sky_base([(0, "#1a0508"), (0.5, "#4a0d12"), (0.85, "#a0200f"), (1, "#ff6a1a")])
    rnd = random.Random(31)
    for _ in range(60):
        x, y = rnd.uniform(0, SW), rnd.uniform(300, SH - 100)
        s.add(circle(x, y, rnd.uniform(2, 5), fill=rnd.choice(["#ffb020", "#ff6a1a", "#ffd23f"]), stroke=None,
                     opacity=rnd.uniform(0.5, 1.0)))
    rock = "#1a0508"
    for x, h, w in ((80, 520, 110), (300, 360, 90), (640, 460, 100), (840, 620, 120)):
        s.add(polygon([(x - w, SH), (x - w * 0.35, SH - h * 0.6), (x - w * 0.15, SH - h), (x + w * 0.2, SH - h * 0.7),
                       (x + w * 0.4, SH - h * 0.45), (x + w, SH)], fill=rock, stroke=None))
    s.add(path("M0,1520 C150,1480 250,1540 450,1510 C650,1480 750,1540 900,1500 L900,1600 L0,1600 Z",
               fill="#ff8a1a", stroke=None),
          path("M0,1560 C200,1540 300,1575 450,1560 C600,1545 750,1580 900,1555 L900,1600 L0,1600 Z",
               fill="#ffd23f", stroke=None))
    for x, y, k in ((450, 380, 1.0), (200, 200, 0.6)):
        s.add(circle(x, y, 90 * k, fill="#ff3d1a", stroke=None, opacity=0.18),
              circle(x, y, 60 * k, fill="#ff5a1a", stroke=None, opacity=0.5))
    return s


def sky_underwater():
    s = sky_base([(0, "#3fd2e8"), (0.45, "#1a8fbf"), (1, "#0b3a6e")])
    ray = s.linear(0, 0, 0, 1100, [(0, "#ffffff", 0.16), (1, "#ffffff", 0)])
    for i, x in enumerate((120, 330, 560, 760)):
        s.add(polygon([(x - 40, 0), (x + 40, 0), (x + 180 + 40 * (i % 3), 1100), (x + 20, 1100)], fill=ray,
                      stroke=None))
    rnd = random.Random(41)
    for _ in range(36):
        x, y, r = rnd.uniform(20, SW - 20), rnd.uniform(80, SH - 200), rnd.uniform(5, 16)
        s.add(circle(x, y, r, fill="none", stroke="#d8faff", sw=2.5, opacity=0.6),
              circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", stroke=None, opacity=0.6))
    for x, y, k, col in ((200, 600, 1.0, "#0f6e9e"), (700, 900, 0.8, "#0f6e9e"), (420, 1150, 0.6, "#0c5a86")):
        s.add(path("M%.1f,%.1f q%.1f,%.1f %.1f,0 q%.1f,%.1f %.1f,0 z M%.1f,%.1f l%.1f,%.1f l0,%.1f z" % (
            x - 50 * k, y, 50 * k, -34 * k, 100 * k, -50 * k, 34 * k, -100 * k, x + 50 * k, y, 30 * k, -22 * k,
            44 * k), fill=col, stroke=None))
    weed = "#0d4a4a"
    for x, h in ((60, 420), (140, 300), (780, 480), (850, 320), (520, 260)):
        pts = [(x + (16 if k % 2 else -16), SH - h * k / 6) for k in range(7)]
        s.add(path(smooth_d(pts, closed=False), stroke=weed, sw=18))
    s.add(path("M0,1500 C200,1460 350,1520 500,1490 C650,1460 780,1510 900,1480 L900,1600 L0,1600 Z",
               fill="#0a2f54", stroke=None))
    for x, col in ((300, "#e8576a"), (640, "#f7913d")):
        for a in (-40, -10, 20, 50):
            r = math.radians(a - 90)
            s.add(line(x, 1520, x + 90 * math.cos(r), 1520 + 90 * math.sin(r), stroke=col, sw=14))
            s.add(circle(x + 90 * math.cos(r), 1520 + 90 * math.sin(r), 10, fill=col, stroke=None))
    return s


# ====================================================================== pickups and props

def burger_parts(cx, cy, w, sw, sesame=5):
    """A burger centred on (cx, cy), w pixels wide, outlined at sw."""
    h = w * 0.84
    top = cy - h / 2
    hw = w / 2

    def Y(f):
        return top + h * f
    out = []
    # bottom bun
    out.append(path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        cx - hw * 0.94, Y(0.76), cx + hw * 0.94, Y(0.76), cx + hw * 0.94, Y(0.9), cx + hw * 0.94, Y(1.0),
        cx + hw * 0.8, Y(1.0), cx - hw * 0.8, Y(1.0), cx - hw * 0.94, Y(1.0), cx - hw * 0.94, Y(0.9)),
        fill=P["bun_dark"], sw=sw))
    # patty
    out.append(rect(cx - hw, Y(0.56), w, h * 0.23, rx=h * 0.1, fill=P["patty"], sw=sw))
    # cheese, dripping over the patty
    out.append(polygon([(cx - hw * 0.98, Y(0.52)), (cx + hw * 0.98, Y(0.52)), (cx + hw * 0.7, Y(0.62)),
                        (cx + hw * 0.45, Y(0.7)), (cx + hw * 0.2, Y(0.62)), (cx - hw * 0.35, Y(0.62)),
                        (cx - hw * 0.55, Y(0.7)), (cx - hw * 0.75, Y(0.62))], fill=P["cheese"], sw=sw * 0.8))
    # lettuce, wavy, peeking out under the bun
    n = 6
    x0 = cx - hw * 1.04
    d = "M%.1f,%.1f" % (x0, Y(0.52))
    for i in range(n):
        xa = x0 + 2.08 * hw * i / n
        xb = x0 + 2.08 * hw * (i + 1) / n
        d += " Q%.1f,%.1f %.1f,%.1f" % ((xa + xb) / 2, Y(0.64), xb, Y(0.52))
    d += " L%.1f,%.1f L%.1f,%.1f Z" % (cx + hw * 0.96, Y(0.42), cx - hw * 0.96, Y(0.42))
    out.append(path(d, fill=P["lettuce"], sw=sw * 0.8))
    # top bun dome
    out.append(path("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        cx - hw, Y(0.47), cx - hw, Y(-0.08), cx + hw, Y(-0.08), cx + hw, Y(0.47), cx, Y(0.53), cx - hw, Y(0.47)),
        fill=P["bun"], sw=sw))
    out.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (cx - hw * 0.66, Y(0.24), cx - hw * 0.5, Y(0.1),
                                                        cx - hw * 0.2, Y(0.07)), stroke="#ffd08a", sw=sw * 0.9))
    rnd = random.Random(int(w))
    for i in range(sesame):
        t = (i + 0.5) / sesame
        x = cx - hw * 0.55 + hw * 1.2 * t
        y = Y(0.3) - math.sin(math.pi * t) * h * 0.1 + rnd.uniform(-1, 1) * h * 0.02
        out.append(ellipse(x, y, w * 0.035, w * 0.022, fill=P["sesame"], stroke=None,
                           transform="rotate(%d %.1f %.1f)" % (rnd.choice((-30, 20, 40, -10)), x, y)))
    return out


def burger():
    s = Svg(60, 60)
    s.add(burger_parts(30, 30, 50, 3.5, sesame=4))
    return s


def burger_big():
    s = Svg(100, 100)
    s.add(circle(50, 50, 47, fill="#fff3b0", stroke=None, opacity=0.45))
    s.add(burger_parts(50, 51, 78, 5, sesame=6))
    s.add(polygon(star_pts(82, 18, 10, 3.5, 4, rot=0), fill=P["white"], sw=2.5))
    s.add(polygon(star_pts(16, 80, 7, 2.5, 4, rot=0), fill=P["white"], sw=2))
    return s


def jet():
    s = Svg(80, 80)
    for x in (22, 58):
        s.add(path("M%d,52 Q%d,70 %d,76 Q%d,70 %d,52 Z" % (x - 8, x - 4, x, x + 4, x + 8), fill=P["orange"], sw=3),
              path("M%d,53 Q%d,64 %d,68 Q%d,64 %d,53 Z" % (x - 4, x - 2, x, x + 2, x + 4), fill=P["yellow"],
                   stroke=None))
    s.add(rect(30, 22, 20, 30, rx=5, fill=P["slate"], sw=3.5))
    for x in (22, 58):
        s.add(path("M%d,24 C%d,10 %d,10 %d,24 L%d,50 L%d,50 Z" % (x - 11, x - 10, x + 10, x + 11, x + 11, x - 11),
                   fill=P["red"], sw=3.5),
              rect(x - 13, 46, 26, 8, rx=3, fill=P["silver"], sw=3.5),
              path("M%d,24 Q%d,17 %d,16" % (x - 6, x - 4, x), stroke="#ff9a8a", sw=3),
              circle(x, 30, 4.5, fill="#bff3ff", sw=2.5))
    s.add(rect(32, 30, 16, 4, rx=2, fill=P["yellow"], stroke=None),
          rect(32, 38, 16, 4, rx=2, fill=P["yellow"], stroke=None))
    return s


def pickup_token(rim, inside):
    """A glossy coin the character flies through: a coloured rim, a pale face and the power-up's sign."""
    s = Svg(90, 90)
    s.add(circle(45, 45, 40, fill=rim, sw=4.5),
          circle(45, 45, 31, fill=P["cream"], stroke=None))
    s.add(inside)
    s.add(path("M18,34 A30,30 0 0 1 40,14", stroke=P["white"], sw=5, opacity=0.8))
    return s


def pickup_shield():
    d = "M45,20 L66,28 Q66,54 45,70 Q24,54 24,28 Z"
    return pickup_token(P["blue"], [path(d, fill=P["sky"], sw=4),
                                    polygon(star_pts(45, 44, 11, 5), fill=P["white"], sw=3)])


def pickup_turbo():
    bolt = [(52, 14), (30, 48), (44, 48), (36, 76), (62, 38), (48, 38), (58, 14)]
    return pickup_token(P["orange"], [polygon(bolt, fill=P["yellow"], sw=4)])


def ledge(w):
    s = Svg(w, 50)
    stone, top = "#8e97a8", "#b8c0cf"
    s.add(rect(3, 8, w - 6, 38, rx=8, fill=shade(stone, -0.15), sw=OUTLINE))
    s.add(rect(3, 4, w - 6, 28, rx=8, fill=stone, sw=OUTLINE))
    s.add(rect(10, 8, w - 20, 7, rx=3.5, fill=top, stroke=None))
    seg = 100
    for x in range(seg, w - 20, seg):
        s.add(line(x, 18, x, 44, stroke=shade(stone, -0.4), sw=3))
    for x in range(30, w, seg):
        s.add(circle(x, 24, 3, fill=shade(stone, -0.35), stroke=None))
    s.add(rect(14, 36, w - 28, 4, rx=2, fill=shade(stone, -0.3), stroke=None))
    return s


def box():
    s = Svg(100, 100)
    wood, dark = "#d9924a", "#a8642c"
    s.add(rect(6, 6, 88, 88, rx=6, fill=wood, sw=OUTLINE + 0.5))
    for y in (30, 50, 70):
        s.add(line(16, y, 84, y, stroke=dark, sw=3))
    s.add(polygon([(16, 22), (26, 16), (84, 78), (74, 84)], fill=shade(wood, 0.12), sw=3.5))
    s.add(rect(6, 6, 88, 12, rx=6, fill=shade(wood, -0.15), sw=4),
          rect(6, 82, 88, 12, rx=6, fill=shade(wood, -0.15), sw=4))
    for x, y in ((14, 12), (86, 12), (14, 88), (86, 88)):
        s.add(circle(x, y, 2.6, fill=P["silver"], sw=1.8))
    return s


def promo_box():
    """The cross-promotion box: a cube with a game pad on its face and a star on its lid."""
    s = Svg(110, 110)
    face = P["purple"]
    s.add(polygon([(14, 38), (36, 16), (96, 16), (74, 38)], fill=shade(face, 0.3), sw=OUTLINE),
          polygon([(74, 38), (96, 16), (96, 74), (74, 96)], fill=shade(face, -0.3), sw=OUTLINE),
          rect(14, 38, 60, 58, rx=3, fill=face, sw=OUTLINE))
    s.add(polygon(star_pts(58, 27, 9, 4), fill=P["yellow"], sw=3))
    # the pad: a white body, an ink cross on the left, two buttons on the right
    s.add(rect(20, 56, 48, 26, rx=13, fill=P["white"], sw=4))
    s.add(rect(27, 66, 16, 6, rx=1.5, fill=INK, stroke=None), rect(32, 61, 6, 16, rx=1.5, fill=INK, stroke=None))
    s.add(circle(53, 65, 4, fill=P["red"], sw=2.5), circle(60, 73, 4, fill=P["yellow"], sw=2.5))
    s.add(line(20, 44, 30, 44, stroke=P["white"], sw=3.5, opacity=0.5))
    return s


def promo_arrow():
    """The arrow that points at the cross-promotion box for its first seconds."""
    s = Svg(80, 80)
    s.add(polygon([(8, 29), (40, 29), (40, 12), (72, 40), (40, 68), (40, 51), (8, 51)], fill=P["yellow"],
                  sw=OUTLINE + 0.5))
    s.add(line(14, 35, 36, 35, stroke=P["white"], sw=4, opacity=0.6))
    return s


def spikes():
    s = Svg(200, 50)
    steel = "#c9ced8"
    n = 5
    w = 200 / n
    for i in range(n):
        x = i * w
        s.add(polygon([(x + 3, 40), (x + w / 2, 4), (x + w - 3, 40)], fill=steel, sw=4),
              polygon([(x + w / 2, 9), (x + w / 2 + 5, 38), (x + w - 7, 38)], fill=shade(steel, -0.22), stroke=None),
              line(x + w / 2 - 4, 30, x + w / 2 - 1, 14, stroke=P["white"], sw=2.5))
    s.add(rect(2, 36, 196, 12, rx=4, fill=P["slate"], sw=4))
    for i in range(n):
        s.add(circle(i * w + w / 2, 42, 2.2, fill=P["silver"], stroke=None))
    return s


# Spikes on a wall face, as the spikes above turned a quarter (their points into the shaft), drawn
# upright: a drawer turned a quarter tiles its material with triangles, which the software renderer
# fills at ten times the cost of the copies an upright tile is drawn with.
def wall_spikes(side):
    """`side` -1: the left wall's, points to the right; 1: the right wall's."""
    s = Svg(50, 200)
    turn = "translate(50,0) rotate(90)" if side < 0 else "translate(0,200) rotate(-90)"
    s.add(group(spikes().body, transform=turn))
    return s


def saw():
    s = Svg(100, 100)
    teeth = gear_pts(50, 50, 47, 38, 16)
    sharp = []
    for i in range(0, len(teeth), 4):
        a, b, c, d = teeth[i:i + 4]
        sharp += [a, c, d]   # sloped teeth: it reads as spinning
    s.add(polygon(sharp, fill="#d4d8e0", sw=OUTLINE))
    s.add(circle(50, 50, 34, fill="#aeb4c2", stroke="#7d8494", sw=2.5))
    for a in range(0, 360, 60):
        r = math.radians(a)
        s.add(path("M%.1f,%.1f A24,24 0 0 1 %.1f,%.1f" % (50 + 24 * math.cos(r), 50 + 24 * math.sin(r),
                                                         50 + 24 * math.cos(r + 0.6), 50 + 24 * math.sin(r + 0.6)),
                   stroke=P["white"], sw=3, opacity=0.8))
    s.add(circle(50, 50, 12, fill=P["red"], sw=4), circle(50, 50, 4, fill=INK, stroke=None))
    return s


# The saw spins by showing these frames in turn rather than being turned as it is drawn: turning
# a sprite costs the software renderer a fresh rotated copy every frame, which made the saws the
# dearest drawing of the late stages. Its art repeats every 60 degrees (six shine arcs, twelve
# teeth), so eight frames 7.5 degrees apart are a whole turn, one frame a tick at the saws' 450
# degrees a second (tools/content/make_blocks.py steps through them).
SAW_FRAMES = 8
SAW_FRAME_TURN = 60 / SAW_FRAMES


def saw_frame(i):
    s = Svg(100, 100)
    s.add(group(saw().centre_content().body, transform="rotate(%s,50,50)" % num(i * SAW_FRAME_TURN)))
    return s


def girder():
    s = Svg(300, 60)
    body = rect_pts(4, 6, 292, 48)
    s.add(rect(4, 6, 292, 48, rx=6, fill=P["yellow"], sw=OUTLINE))
    for x in range(-60, 320, 36):
        band = clip_convex([(x, 54), (x + 18, 54), (x + 48, 6), (x + 30, 6)], shrink_rect(body, 3))
        if len(band) > 2:
            s.add(polygon(band, fill=P["coal"], stroke=None))
    s.add(rect(4, 6, 292, 48, rx=6, fill="none", sw=OUTLINE))
    s.add(rect(10, 10, 280, 5, rx=2.5, fill=P["white"], stroke=None, opacity=0.35))
    for x in (18, 282):
        for y in (20, 40):
            s.add(circle(x, y, 4, fill=P["silver"], sw=2.5))
    return s


def shrink_rect(poly, by):
    (x0, y0), (x1, _), (_, y1) = poly[0], poly[1], poly[2]
    return rect_pts(x0 + by, y0 + by, x1 - x0 - 2 * by, y1 - y0 - 2 * by)


ROOF_Y = 100  # the roof the hero starts on: 0.5 units above the sprite's centre


def start_ground():
    s = Svg(900, 300)
    wall, dark = "#c4553f", "#9c3f2f"
    top = ROOF_Y
    s.add(rect(-10, top + 40, 920, 200, fill=wall, stroke=None))
    rnd = random.Random(2)
    for r in range(7):
        y = top + 52 + r * 24
        off = 0 if r % 2 == 0 else -30
        for k in range(17):
            if rnd.random() < 0.3:
                s.add(rect(off + k * 60 + 3, y + 3, 54, 18, rx=3, fill=shade(wall, rnd.choice((-0.08, 0.08))),
                           stroke=None))
        s.add(line(0, y, 900, y, stroke=dark, sw=2.5))
    for x in (160, 360, 540, 740):
        y = top + 76
        s.add(rect(x - 42, y - 8, 84, 140, rx=6, fill=P["cream"], sw=OUTLINE),
              rect(x - 34, y, 68, 130, rx=3, fill="#ffd86b", sw=3),
              line(x, y, x, y + 130, sw=3), line(x - 34, y + 56, x + 34, y + 56, sw=3),
              polygon([(x - 34, y), (x - 10, y), (x - 34, y + 30)], fill=P["white"], stroke=None, opacity=0.55))
    # parapet and roof edge; the hero stands on its top at y = ROOF_Y
    s.add(rect(-10, top + 8, 920, 34, fill="#8e97a8", sw=OUTLINE),
          rect(-10, top, 920, 12, fill="#b8c0cf", sw=OUTLINE),
          rect(-10, top + 40, 920, 12, fill="#5a606e", sw=OUTLINE))
    for x in range(40, 900, 120):
        s.add(line(x, top + 14, x, top + 40, stroke="#6e7687", sw=3))
    # rooftop clutter kept to the sides, clear of the middle where the hero starts
    wood = "#b8743a"
    tx = 150
    for lx in (tx - 34, tx + 34):
        s.add(line(lx, top - 30, lx - (lx - tx) * 0.2, top, sw=9), line(lx, top - 30, lx - (lx - tx) * 0.2, top,
                                                                      stroke=P["slate"], sw=4))
    s.add(line(tx - 30, top - 14, tx + 30, top - 14, stroke=P["slate"], sw=4),
          rect(tx - 46, top - 86, 92, 58, rx=8, fill=wood, sw=OUTLINE))
    for lx in (tx - 24, tx, tx + 24):
        s.add(line(lx, top - 82, lx, top - 32, stroke=shade(wood, -0.25), sw=2.5))
    s.add(rect(tx - 48, top - 74, 96, 6, fill=P["slate"], sw=2.5), rect(tx - 48, top - 46, 96, 6, fill=P["slate"],
                                                                          sw=2.5),
          polygon([(tx - 52, top - 84), (tx, top - 104 + 4), (tx + 52, top - 84)], fill=shade(wood, -0.2),
                  sw=OUTLINE))
    ax = 770
    s.add(rect(ax - 60, top - 34, 70, 34, rx=4, fill="#a8b0bf", sw=OUTLINE),
          circle(ax - 25, top - 17, 11, fill=P["slate"], sw=3), line(ax - 33, top - 17, ax - 17, top - 17,
                                                                    stroke=P["silver"], sw=2.5),
          line(ax + 36, top, ax + 36, top - 90, sw=5), line(ax + 18, top - 64, ax + 54, top - 64, sw=4),
          line(ax + 24, top - 78, ax + 48, top - 78, sw=4), circle(ax + 36, top - 92, 5, fill=P["red"], sw=3))
    return s


def start_sign():
    s = Svg(200, 150)
    wood = "#d9924a"
    s.add(rect(92, 84, 16, 64, rx=3, fill=shade(wood, -0.2), sw=OUTLINE))
    s.add(rect(8, 8, 184, 88, rx=14, fill=wood, sw=OUTLINE),
          rect(18, 18, 164, 68, rx=10, fill=P["cream"], sw=3))
    # up arrow, a tapping finger and a burger: "tap to climb for burgers"
    s.add(polygon([(58, 28), (82, 54), (68, 54), (68, 78), (48, 78), (48, 54), (34, 54)], fill=P["green"], sw=3.5))
    s.add(circle(122, 40, 12, fill="none", stroke=P["orange"], sw=3),
          circle(122, 40, 19, fill="none", stroke=P["orange"], sw=2, opacity=0.6),
          path("M116,42 L116,70 Q116,78 126,78 L138,78 Q146,78 146,68 L146,56 Q146,50 140,50 L128,50 L128,42 "
               "Q128,34 122,34 Q116,34 116,42 Z", fill=P["white"], sw=3.2))
    s.add(burger_parts(168, 40, 24, 2.2, sesame=2))
    for x, y in ((16, 16), (184, 16), (16, 88), (184, 88)):
        s.add(circle(x, y, 2.5, fill=P["silver"], stroke=None))
    return s


# ====================================================================== decorations (150 x 150 each)

def deco_window(frost=False):
    s = Svg(150, 150)
    frame = P["cream"]
    s.add(rect(22, 14, 106, 112, rx=8, fill=frame, sw=OUTLINE),
          rect(32, 24, 86, 92, rx=4, fill="#bfeaff" if frost else "#ffd86b", sw=3.5),
          line(75, 24, 75, 116, sw=3.5), line(32, 70, 118, 70, sw=3.5),
          polygon([(32, 24), (56, 24), (32, 52)], fill=P["white"], stroke=None, opacity=0.6),
          rect(14, 122, 122, 14, rx=5, fill=frame, sw=OUTLINE))
    if frost:
        for x, y in ((46, 100), (102, 40), (96, 104)):
            for a in (0, 60, 120):
                r = math.radians(a)
                s.add(line(x - 9 * math.cos(r), y - 9 * math.sin(r), x + 9 * math.cos(r), y + 9 * math.sin(r),
                           stroke=P["white"], sw=2.5))
        s.add(path("M10,124 Q30,110 50,120 Q75,108 100,120 Q122,110 140,124 L140,128 L10,128 Z", fill=P["white"],
                   sw=3.5))
    else:
        s.add(path("M40,116 L40,84 Q52,76 60,84 L60,116 Z", fill="#f2a64a", stroke=None, opacity=0.7))
    return s


def deco_pipe():
    s = Svg(150, 150)
    steel = "#8e97a8"
    s.add(rect(56, -6, 38, 162, fill=steel, sw=OUTLINE),
          rect(62, -6, 9, 162, fill=shade(steel, 0.3), stroke=None))
    for y in (24, 128):
        s.add(rect(48, y - 10, 54, 20, rx=4, fill=shade(steel, -0.1), sw=OUTLINE))
        for x in (56, 94):
            s.add(circle(x, y, 2.6, fill=P["silver"], stroke=None))
    # a handwheel on the front of the pipe
    s.add(circle(75, 76, 30, fill="none", stroke=INK, sw=14), circle(75, 76, 30, fill="none", stroke=P["red"], sw=7))
    for a in (0, 60, 120):
        r = math.radians(a)
        s.add(line(75 - 28 * math.cos(r), 76 - 28 * math.sin(r), 75 + 28 * math.cos(r), 76 + 28 * math.sin(r),
                   stroke=INK, sw=9),
              line(75 - 28 * math.cos(r), 76 - 28 * math.sin(r), 75 + 28 * math.cos(r), 76 + 28 * math.sin(r),
                   stroke=P["red"], sw=4))
    s.add(circle(75, 76, 8, fill=shade(P["red"], -0.2), sw=3.5))
    return s


def deco_poster():
    s = Svg(150, 150)
    s.add(polygon([(24, 12), (126, 16), (122, 136), (30, 140), (26, 100)], fill="#fff0c8", sw=OUTLINE))
    s.add(rect(38, 26, 74, 8, rx=4, fill=P["red"], stroke=None), rect(38, 116, 50, 6, rx=3, fill=P["grey"],
                                                                      stroke=None))
    s.add(burger_parts(75, 76, 58, 3, sesame=3))
    s.add(polygon([(100, 136), (122, 136), (122, 112)], fill="#e0cc9a", sw=3),
          circle(30, 20, 4, fill=P["red"], sw=2), circle(120, 22, 4, fill=P["red"], sw=2))
    return s


def deco_wreath():
    s = Svg(150, 150)
    for i in range(16):
        a = 2 * math.pi * i / 16
        x, y = 75 + 40 * math.cos(a), 72 + 40 * math.sin(a)
        s.add(ellipse(x, y, 17, 11, fill=P["green"] if i % 2 else P["forest"], sw=3.5,
                      transform="rotate(%d %.1f %.1f)" % (math.degrees(a) + 90, x, y)))
    for a in (30, 100, 170, 250, 320):
        r = math.radians(a)
        s.add(circle(75 + 40 * math.cos(r), 72 + 40 * math.sin(r), 5, fill=P["red"], sw=2.5))
    s.add(polygon([(75, 112), (50, 100), (52, 128)], fill=P["red"], sw=3.5),
          polygon([(75, 112), (100, 100), (98, 128)], fill=P["red"], sw=3.5),
          polygon([(75, 112), (62, 142), (72, 140)], fill=P["crimson"], sw=3),
          polygon([(75, 112), (88, 142), (78, 140)], fill=P["crimson"], sw=3),
          circle(75, 112, 7, fill=P["crimson"], sw=3))
    return s


def deco_lights():
    s = Svg(150, 150)
    d = "M-4,30 Q37,70 75,40 Q113,10 154,50"
    s.add(path(d, stroke=P["forest"], sw=4))
    cols = [P["red"], P["yellow"], P["teal"], P["pink"], P["lime"]]
    for i, (t, seg) in enumerate(((0.3, 0), (0.75, 0), (0.25, 1), (0.7, 1))):
        if seg == 0:
            p0, c, p1 = (-4, 30), (37, 70), (75, 40)
        else:
            p0, c, p1 = (75, 40), (113, 10), (154, 50)
        x = (1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * c[0] + t * t * p1[0]
        y = (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * c[1] + t * t * p1[1]
        col = cols[i % len(cols)]
        s.add(circle(x, y + 16, 14, fill=col, stroke=None, opacity=0.25),
              rect(x - 4, y, 8, 7, rx=1.5, fill=P["slate"], sw=2.5),
              ellipse(x, y + 15, 7, 10, fill=col, sw=3),
              ellipse(x - 2, y + 12, 2, 3.5, fill=P["white"], stroke=None, opacity=0.8))
    s.add(path("M-4,96 Q37,136 75,106 Q113,76 154,116", stroke=P["forest"], sw=4))
    for i, x in enumerate((24, 100)):
        y = 108 if i == 0 else 96
        col = cols[(i + 2) % len(cols)]
        s.add(circle(x, y + 16, 14, fill=col, stroke=None, opacity=0.25),
              rect(x - 4, y, 8, 7, rx=1.5, fill=P["slate"], sw=2.5), ellipse(x, y + 15, 7, 10, fill=col, sw=3))
    return s


def deco_present():
    s = Svg(150, 150)
    for x, y, w, h, col, rib in ((20, 70, 70, 62, P["red"], P["yellow"]), (78, 88, 54, 44, P["teal"], P["white"]),
                                 (38, 30, 40, 40, P["purple"], P["lime"])):
        s.add(rect(x, y, w, h, rx=4, fill=col, sw=OUTLINE),
              rect(x - 3, y, w + 6, 12, rx=3, fill=shade(col, 0.15), sw=OUTLINE),
              rect(x + w / 2 - 5, y, 10, h, fill=rib, sw=3))
        s.add(ellipse(x + w / 2 - 9, y - 5, 9, 6, fill=rib, sw=3), ellipse(x + w / 2 + 9, y - 5, 9, 6, fill=rib, sw=3),
              circle(x + w / 2, y - 3, 4, fill=shade(rib, -0.1), sw=2.5))
    return s


def deco_icicles():
    s = Svg(150, 150)
    s.add(path("M-4,0 L154,0 L154,22 Q130,34 110,24 Q90,36 70,24 Q45,36 25,24 Q10,32 -4,22 Z", fill=P["white"],
               sw=OUTLINE))
    for x, h in ((14, 60), (38, 96), (58, 50), (82, 120), (104, 70), (126, 90), (142, 44)):
        s.add(polygon([(x - 9, 24), (x, 24 + h), (x + 9, 24)], fill="#d8f6ff", sw=3.5),
              line(x - 3, 30, x - 1, 20 + h * 0.7, stroke=P["white"], sw=2.5))
    return s


def deco_pine():
    s = Svg(150, 150)
    s.add(polygon([(50, 112), (100, 112), (94, 142), (56, 142)], fill=P["brown"], sw=OUTLINE),
          rect(44, 104, 62, 12, rx=3, fill=shade(P["brown"], 0.1), sw=OUTLINE))
    for y, w in ((74, 46), (52, 38), (30, 28)):
        s.add(polygon([(75 - w, y + 32), (75, y - 16), (75 + w, y + 32)], fill=P["forest"], sw=OUTLINE))
        s.add(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Z" % (
            75 - w * 0.45, y + 6, 75 - w * 0.2, y + 14, 75, y + 6, 75 + w * 0.2, y + 14, 75 + w * 0.45, y + 6,
            75, y - 14), fill=P["white"], sw=3))
    s.add(polygon(star_pts(75, 14, 11, 4.5), fill=P["yellow"], sw=3))
    return s


def deco_neon():
    s = Svg(150, 150)
    s.add(rect(10, 30, 130, 90, rx=12, fill="#1a1433", sw=OUTLINE))
    arrow = [(30, 64), (90, 64), (90, 48), (122, 75), (90, 102), (90, 86), (30, 86)]
    s.add(polygon(arrow, fill="none", stroke="#ff3fa4", sw=14, opacity=0.3),
          polygon(arrow, fill="none", stroke="#ff3fa4", sw=6),
          polygon(arrow, fill="none", stroke="#ffd6ec", sw=2))
    for x in (26, 40, 54):
        s.add(circle(x, 110, 3, fill="#35f0ff", stroke=None))
    s.add(line(40, 30, 30, 8, sw=3), line(110, 30, 120, 8, sw=3))
    return s


def deco_boombox():
    s = Svg(150, 150)
    s.add(path("M44,46 L44,30 Q44,22 52,22 L98,22 Q106,22 106,30 L106,46", stroke=INK, sw=7),
          rect(10, 44, 130, 80, rx=12, fill="#35f0ff", sw=OUTLINE),
          rect(18, 52, 114, 10, rx=4, fill="#ff3fa4", sw=3))
    for x in (42, 108):
        s.add(circle(x, 96, 22, fill=P["coal"], sw=OUTLINE), circle(x, 96, 11, fill=P["slate"], sw=3),
              circle(x, 96, 3.5, fill=P["silver"], stroke=None))
    s.add(rect(62, 78, 26, 18, rx=3, fill=P["coal"], sw=3), circle(69, 87, 3.5, fill=P["white"], stroke=None),
          circle(81, 87, 3.5, fill=P["white"], stroke=None))
    for x in (64, 76, 86):
        s.add(rect(x - 4, 104, 8, 8, rx=2, fill=P["yellow"], sw=2))
    return s


def deco_arcade():
    s = Svg(150, 150)
    s.add(rect(24, 10, 102, 130, rx=6, fill="#2a1f5a", sw=OUTLINE))
    # the hero as an 8-bit sprite: Y body, W eye, K pupil, O beak, B wing, F feet
    rows = ["....YY....",
            "..YYYYYY..",
            ".YYYYWWYY.",
            "BYYYYWKYOO",
            "BBYYYYYYOO",
            "BBYYYYYYY.",
            ".YYYYYYY..",
            "...F..F..."]
    colours = {"Y": "#ffd23f", "W": "#ffffff", "K": "#111114", "O": "#f7913d", "B": "#d99a2b", "F": "#f7913d"}
    px = 8
    ox, oy = 75 - 5 * px, 36
    for j, row in enumerate(rows):
        for i, c in enumerate(row):
            if c in colours:
                s.add(rect(ox + i * px, oy + j * px, px, px, fill=colours[c], stroke=None))
    for i, col in enumerate(("#ff3fa4", "#ffd23f", "#35f0ff")):
        s.add(rect(36, 108 + i * 9, 78 - i * 16, 5, rx=2.5, fill=col, stroke=None))
    s.add(circle(30, 16, 3.5, fill=P["silver"], sw=2), circle(120, 16, 3.5, fill=P["silver"], sw=2))
    return s


def deco_tablet():
    s = Svg(150, 150)
    stone = "#e6c07f"
    s.add(path("M22,140 L22,34 Q22,10 75,10 Q128,10 128,34 L128,140 Z", fill=stone, sw=OUTLINE))
    carve = shade(stone, -0.4)
    # eye
    s.add(path("M44,44 Q58,32 74,44 Q58,54 44,44 Z", fill="none", stroke=carve, sw=3.5),
          circle(59, 44, 4, fill=carve, stroke=None), path("M52,52 L48,64 M62,52 Q70,62 76,56", stroke=carve, sw=3))
    # bird
    s.add(path("M92,60 Q92,40 104,40 L112,44 L104,46 Q108,56 100,64 L112,72 L88,72 Z", fill="none", stroke=carve,
               sw=3))
    # sun and waves
    s.add(circle(52, 92, 9, fill="none", stroke=carve, sw=3.5),
          path("M82,88 l8,-6 l8,6 l8,-6 l8,6 M82,100 l8,-6 l8,6 l8,-6 l8,6", stroke=carve, sw=3))
    s.add(line(36, 118, 114, 118, stroke=carve, sw=3), line(36, 128, 96, 128, stroke=carve, sw=3))
    return s


def deco_cactus():
    s = Svg(150, 150)
    green = "#4fa95a"
    s.add(path("M66,120 L66,30 Q66,16 75,16 Q84,16 84,30 L84,120 Z", fill=green, sw=OUTLINE),
          path("M66,80 L50,80 Q40,80 40,70 L40,48 Q40,40 47,40 Q54,40 54,48 L54,66 L66,66 Z", fill=green,
               sw=OUTLINE),
          path("M84,70 L100,70 Q110,70 110,60 L110,42 Q110,34 103,34 Q96,34 96,42 L96,56 L84,56 Z", fill=green,
               sw=OUTLINE),
          line(75, 26, 75, 112, stroke=shade(green, -0.25), sw=2.5))
    for x, y in ((70, 40), (80, 60), (70, 86), (46, 56), (104, 48)):
        s.add(line(x - 3, y, x + 3, y - 2, stroke=P["cream"], sw=2))
    s.add(circle(75, 16, 6, fill=P["pink"], sw=2.5))
    s.add(polygon([(44, 112), (106, 112), (98, 142), (52, 142)], fill="#d9824b", sw=OUTLINE),
          rect(40, 106, 70, 12, rx=3, fill="#e8955c", sw=OUTLINE))
    return s


def deco_torch():
    s = Svg(150, 150)
    s.add(circle(75, 46, 42, fill="#ffb020", stroke=None, opacity=0.18))
    s.add(path(smooth_d([(58, 64), (54, 40), (66, 46), (70, 16), (80, 38), (90, 26), (94, 50), (92, 64)],
                        tension=0.3), fill=P["orange"], sw=OUTLINE),
          path(smooth_d([(66, 64), (66, 50), (74, 52), (78, 34), (84, 52), (86, 64)], tension=0.3), fill=P["yellow"],
               stroke=None))
    s.add(polygon([(56, 62), (94, 62), (84, 86), (66, 86)], fill=P["gold"], sw=OUTLINE),
          rect(68, 86, 14, 40, rx=3, fill=P["brown"], sw=OUTLINE),
          rect(54, 118, 42, 16, rx=4, fill=P["slate"], sw=OUTLINE))
    return s


def deco_cobweb():
    s = Svg(150, 150)
    web = "#e8e4f4"
    cx, cy = 75, 70
    spokes = [math.radians(a) for a in range(0, 360, 45)]
    for a in spokes:
        s.add(line(cx, cy, cx + 64 * math.cos(a), cy + 64 * math.sin(a), stroke=web, sw=2.5))
    for rr in (16, 32, 48, 62):
        ring = [(cx + rr * math.cos(a), cy + rr * math.sin(a)) for a in spokes]
        d = "M%.1f,%.1f" % ring[0]
        for p0, p1 in zip(ring, ring[1:] + ring[:1]):
            mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
            d += " Q%.1f,%.1f %.1f,%.1f" % (mx + (cx - mx) * 0.15, my + (cy - my) * 0.15, p1[0], p1[1])
        s.add(path(d, stroke=web, sw=2.2))
    # the spider, dropping on its thread
    sx, sy = 104, 116
    s.add(line(sx, cy + 20, sx, sy - 10, stroke=web, sw=1.8))
    for k in (-1, 1):
        for dy in (-4, 2, 8):
            s.add(polyline([(sx + k * 6, sy - 2 + dy), (sx + k * 15, sy - 8 + dy), (sx + k * 18, sy + 2 + dy)], sw=2.5))
    s.add(ellipse(sx, sy + 2, 9, 10, fill=P["coal"], sw=3), circle(sx, sy - 10, 6, fill=P["coal"], sw=3),
          circle(sx - 3, sy - 11, 1.8, fill="#ff4d4d", stroke=None), circle(sx + 3, sy - 11, 1.8, fill="#ff4d4d",
                                                                          stroke=None))
    return s


def deco_portrait():
    s = Svg(150, 150)
    frame = "#b8902e"
    s.add(rect(18, 10, 114, 130, rx=8, fill=frame, sw=OUTLINE),
          rect(30, 22, 90, 106, rx=40, fill="#2b2145", sw=3.5))
    s.add(path("M50,128 L50,76 Q50,46 75,46 Q100,46 100,76 L100,128 Z", fill="#4a4160", stroke=None),
          ellipse(66, 74, 5, 7, fill="#8cffb0", stroke=None), ellipse(86, 74, 5, 7, fill="#8cffb0", stroke=None))
    for x, y in ((24, 16), (126, 16), (24, 134), (126, 134)):
        s.add(circle(x, y, 4, fill=shade(frame, 0.3), sw=2))
    s.add(polyline([(40, 120), (62, 98), (56, 88), (70, 70)], stroke="#e8e4f4", sw=2, opacity=0.6))
    return s


def deco_candle():
    s = Svg(150, 150)
    s.add(circle(75, 40, 30, fill="#8cffb0", stroke=None, opacity=0.2))
    s.add(path(smooth_d([(66, 56), (64, 40), (75, 14), (86, 40), (84, 56)], tension=0.4), fill="#8cffb0",
               sw=3.5),
          path(smooth_d([(71, 54), (71, 42), (75, 30), (79, 42), (79, 54)], tension=0.4), fill=P["white"],
               stroke=None))
    s.add(path("M56,130 L56,62 Q62,56 68,62 L70,72 Q74,62 80,60 Q94,58 94,66 L94,130 Z", fill="#efe8d8",
               sw=OUTLINE),
          path("M68,62 L68,84 Q68,90 64,88 L62,70", fill="#efe8d8", sw=3),
          line(75, 60, 75, 52, sw=3))
    s.add(ellipse(75, 132, 42, 10, fill=P["slate"], sw=OUTLINE), rect(44, 124, 62, 8, rx=3, fill=P["grey"],
                                                                         sw=3.5))
    return s


def deco_cuckoo_clock():
    s = Svg(150, 150)
    wood, dark = "#a0643a", "#6e3f22"
    # chains and pine-cone weights hang below the case
    for x, top, bottom in ((58, 96, 124), (92, 96, 112)):
        s.add(line(x, top, x, bottom, stroke=P["gold"], sw=2.5))
        s.add(ellipse(x, bottom + 9, 6, 10, fill=dark, sw=3))
    s.add(line(75, 96, 75, 130, stroke=INK, sw=3), circle(75, 134, 7, fill=P["gold"], sw=3))
    s.add(rect(42, 44, 66, 54, rx=5, fill=wood, sw=OUTLINE))
    s.add(polygon([(30, 50), (75, 12), (120, 50)], fill=dark, sw=OUTLINE),
          polyline([(44, 44), (75, 20), (106, 44)], stroke=shade(dark, 0.35), sw=3))
    # the bird's door under the ridge, and the bird looking out
    s.add(rect(67, 28, 16, 14, rx=3, fill=P["coal"], sw=3), circle(75, 35, 4.5, fill=P["yellow"], sw=2),
          polygon([(79, 34), (85, 35), (79, 37)], fill=P["orange"], stroke=None))
    s.add(circle(75, 71, 19, fill=P["cream"], sw=3.5), line(75, 71, 75, 58, sw=3.5), line(75, 71, 84, 74, sw=3.5),
          circle(75, 71, 2.5, fill=INK, stroke=None))
    for a in range(0, 360, 90):
        r = math.radians(a)
        s.add(circle(75 + 15 * math.cos(r), 71 + 15 * math.sin(r), 1.6, fill=INK, stroke=None))
    # carved leaves at the case's corners
    for x, k in ((44, -1), (106, 1)):
        s.add(ellipse(x + k * 4, 96, 9, 5, fill=P["forest"], sw=2.5, transform="rotate(%d %d 96)" % (k * 30, x + k * 4)))
    return s


def deco_sampler():
    s = Svg(150, 150)
    frame = "#c9973a"
    s.add(rect(16, 12, 118, 126, rx=10, fill=frame, sw=OUTLINE),
          rect(28, 24, 94, 102, rx=4, fill="#fbf1e1", sw=3.5))
    # a stitched border, then a heart worked in crosses
    for x in range(36, 118, 8):
        for y in (32, 118):
            s.add(line(x - 2.5, y - 2.5, x + 2.5, y + 2.5, stroke=P["forest"], sw=2),
                  line(x - 2.5, y + 2.5, x + 2.5, y - 2.5, stroke=P["forest"], sw=2))
    heart = ["0110110", "1111111", "1111111", "0111110", "0011100", "0001000"]
    for row, cells in enumerate(heart):
        for col, cell in enumerate(cells):
            if cell == "1":
                x, y = 51 + col * 8, 50 + row * 8
                s.add(line(x - 3, y - 3, x + 3, y + 3, stroke=P["crimson"], sw=2.6),
                      line(x - 3, y + 3, x + 3, y - 3, stroke=P["crimson"], sw=2.6))
    for x in (44, 106):
        s.add(circle(x, 102, 5, fill=P["pink"], sw=2), line(x, 107, x, 113, stroke=P["forest"], sw=2))
    for x in range(58, 94, 8):
        s.add(line(x, 102, x + 4, 102, stroke=P["navy"], sw=2.5))
    return s


def deco_yarn_basket():
    s = Svg(150, 150)
    # the needles stand out of the yarn, crossed
    s.add(line(52, 20, 88, 92, stroke=INK, sw=8), line(52, 20, 88, 92, stroke=P["silver"], sw=4),
          line(104, 18, 70, 92, stroke=INK, sw=8), line(104, 18, 70, 92, stroke=P["silver"], sw=4),
          circle(52, 20, 6, fill=P["red"], sw=3), circle(104, 18, 6, fill=P["blue"], sw=3))
    for cx, cy, r, col in ((58, 84, 24, P["pink"]), (94, 82, 22, P["purple"])):
        s.add(circle(cx, cy, r, fill=col, sw=OUTLINE))
        for k in (-0.5, 0, 0.5):
            s.add(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (cx - r * 0.8, cy + k * r, cx, cy + k * r - r * 0.5,
                                                            cx + r * 0.8, cy + k * r),
                       stroke=shade(col, -0.3), sw=2.5))
    basket = "#d9a45b"
    s.add(path("M24,94 L126,94 L114,138 L36,138 Z", fill=basket, sw=OUTLINE))
    for y in (106, 118, 130):
        s.add(line(30 + (y - 94) * 0.27, y, 120 - (y - 94) * 0.27, y, stroke=shade(basket, -0.3), sw=2.5))
    for x in (48, 64, 80, 96, 110):
        s.add(line(x, 96, x - (x - 75) * 0.12, 136, stroke=shade(basket, -0.3), sw=2.5))
    s.add(rect(20, 88, 110, 12, rx=6, fill=shade(basket, -0.12), sw=OUTLINE))
    # a loose thread falling over the rim
    s.add(path("M40,90 Q26,104 34,120 Q40,134 28,146", stroke=P["pink"], sw=3))
    return s


def deco_teapot():
    s = Svg(150, 150)
    cosy = P["pink"]
    s.add(path("M112,78 Q140,64 134,44", stroke=INK, sw=11), path("M112,78 Q140,64 134,44", stroke=P["cream"], sw=5))
    s.add(path("M36,92 Q14,90 16,70 Q18,56 30,62", stroke=INK, sw=11),
          path("M36,92 Q14,90 16,70 Q18,56 30,62", stroke=P["cream"], sw=5))
    # the knitted cosy over the pot, striped, with a pompom
    s.add(path("M30,112 Q28,40 75,34 Q122,40 120,112 Z", fill=cosy, sw=OUTLINE))
    for k, y in enumerate((58, 74, 90)):
        s.add(path("M%.1f,%d Q75,%d %.1f,%d" % (32 + (3 - k) * 2, y, y - 8, 118 - (3 - k) * 2, y),
                   stroke=P["cream"] if k % 2 == 0 else P["magenta"], sw=6))
    s.add(circle(75, 30, 10, fill=P["cream"], sw=3.5))
    s.add(rect(22, 108, 106, 14, rx=7, fill=P["cream"], sw=OUTLINE))
    # the cup and saucer beside it
    s.add(ellipse(118, 136, 24, 6, fill=P["white"], sw=3.5),
          path("M102,118 L134,118 Q132,134 118,134 Q104,134 102,118 Z", fill=P["white"], sw=3.5),
          line(106, 124, 130, 124, stroke=P["pink"], sw=3))
    return s


DECO = {
    "plain": (deco_window, deco_pipe, deco_poster),
    "festive": (deco_wreath, deco_lights, deco_present),
    "winter": (lambda: deco_window(frost=True), deco_icicles, deco_pine),
    "retro": (deco_neon, deco_boombox, deco_arcade),
    "desert": (deco_tablet, deco_cactus, deco_torch),
    "ghost": (deco_cobweb, deco_portrait, deco_candle),
    "granny": (deco_cuckoo_clock, deco_sampler, deco_yarn_basket, deco_teapot),
}


# ====================================================================== particles and effects

def spark():
    s = Svg(32, 32)
    s.add(polygon(star_pts(16, 16, 15, 4, 4, rot=0), fill="#fff6c2", stroke=None),
          polygon(star_pts(16, 16, 9, 3, 4, rot=45), fill=P["white"], stroke=None),
          circle(16, 16, 3.5, fill=P["white"], stroke=None))
    return s


def puff():
    # pure white with alpha only, so the engine can tint it any colour
    s = Svg(64, 64)
    for x, y, r, op in ((24, 36, 18, 0.9), (40, 34, 17, 0.9), (32, 24, 17, 1.0), (32, 40, 16, 1.0)):
        s.add(circle(x, y, r, fill=P["white"], stroke=None, opacity=op))
    return s


def star():
    s = Svg(48, 48)
    s.add(path(smooth_d(star_pts(24, 25, 21, 9.5), tension=0.12), fill=P["yellow"], sw=3.5),
          polygon(star_pts(20, 20, 4, 1.5, 4, rot=0), fill=P["white"], stroke=None))
    return s


def shield():
    s = Svg(200, 200)
    grad = s.radial(100, 100, 96, [(0, "#bff3ff", 0.05), (0.7, "#7fe0ff", 0.2), (1, "#35c8ff", 0.55)])
    s.add(circle(100, 100, 94, fill=grad, stroke="#7fe8ff", sw=5, stroke_opacity=0.9),
          path("M38,78 A66,66 0 0 1 88,34", stroke=P["white"], sw=9, opacity=0.75),
          circle(52, 104, 5, fill=P["white"], stroke=None, opacity=0.7),
          path("M150,148 A66,66 0 0 1 122,164", stroke=P["white"], sw=5, opacity=0.45))
    return s


def trail():
    s = Svg(60, 60)
    s.add(circle(30, 30, 29, fill=s.radial(30, 30, 29, [(0, "#ffffff", 1), (0.55, "#ffffff", 0.6), (1, "#ffffff", 0)]),
                 stroke=None))
    return s


def main():
    for i, make in enumerate((wall_brick, wall_sandstone, wall_haunted, wall_lava)):
        save(make(), "wall_%d" % i, centre=False)
    for name, make in (("sky_day", sky_day), ("sky_dusk", sky_dusk), ("sky_night", sky_night),
                       ("sky_custom_0", sky_desert), ("sky_custom_1", sky_ghost), ("sky_custom_2", sky_space),
                       ("sky_custom_3", sky_hell), ("sky_custom_4", sky_underwater)):
        save(make(), name, centre=False)
    for name, make in (("burger", burger), ("burger_big", burger_big), ("jet", jet), ("box", box),
                       ("pickup_shield", pickup_shield), ("pickup_turbo", pickup_turbo), ("spikes", spikes), ("saw", saw), ("girder", girder), ("start_sign", start_sign),
                       ("spark", spark), ("puff", puff), ("star", star), ("shield", shield), ("trail", trail),
                       ("promo_box", promo_box), ("promo_arrow", promo_arrow)):
        save(make(), name)
    save(wall_spikes(-1), "spikes_wall_left", centre=False)
    save(wall_spikes(1), "spikes_wall_right", centre=False)
    # centred as the saw at rest is, so that no frame shifts against another
    for i in range(SAW_FRAMES):
        save(saw_frame(i), "saw_%d" % i, centre=False)
    # the roof line must stay where ROOF_Y says
    save(start_ground(), "start_ground", centre=False)
    save(ledge(200), "ledge_short")
    save(ledge(400), "ledge_long")
    for setname, makers in DECO.items():
        for i, make in enumerate(makers):
            save(make(), "deco_%s_%d" % (setname, i))
    print("world: done")


if __name__ == "__main__":
    main()
