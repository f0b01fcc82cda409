#!/usr/bin/env python3
"""Menu and HUD art: round buttons, icons, tintable panels and the logo.

    python3 tools/art/ui.py

writes assets/sprites/ui/*.svg.  Panel, pill, ring and white are pure white
(with a light grey lip) so the engine can tint them any colour.
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import (INK, PAL, Svg, circle, ellipse, gear_pts, group, line, path, polygon, rect, shade,  # noqa: E402
                    smooth_d, star_pts, assets_dir)
import characters  # noqa: E402
import world  # noqa: E402

P = PAL
OUT = assets_dir("sprites", "ui")


def save(svg, name, centre=False):
    if centre:
        svg.centre_content()
    svg.write(os.path.join(OUT, name + ".svg"))


# ---------------------------------------------------------------- round buttons

def button(size, colour, glyph):
    """A chunky round button: ink rim, darker lip at the bottom, highlight,
    and a white glyph drawn by glyph(cx, cy, r) in a 160 px design space."""
    s = Svg(size, size)
    k = size / 160
    c = 80
    base = [circle(c, c, 76, fill=INK, stroke=None),
            circle(c, c + 5, 69, fill=shade(colour, -0.28), stroke=None),
            circle(c, c - 2, 66, fill=colour, stroke=None),
            path("M%.1f,%.1f A52,52 0 0 1 %.1f,%.1f" % (c - 46, c - 24, c + 6, c - 58), stroke=P["white"], sw=9,
                 opacity=0.45)]
    s.add(group(base + glyph(c, c - 2), transform="scale(%g)" % k if k != 1 else None))
    return s


def white_glyph(d, sw=7):
    return path(d, fill=P["white"], stroke=INK, sw=sw)


def g_play(c, cy):
    return [white_glyph("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (c - 20, cy - 32, c + 34, cy, c - 20, cy + 32), sw=8)]


def g_pause(c, cy):
    return [rect(c - 28, cy - 30, 20, 60, rx=6, fill=P["white"], sw=7),
            rect(c + 8, cy - 30, 20, 60, rx=6, fill=P["white"], sw=7)]


def g_restart(c, cy):
    # clockwise loop, open at the top, the head at its end pointing onward
    r = 29
    a0, a1 = math.radians(-70), math.radians(200)
    end = (c + r * math.cos(a1), cy + r * math.sin(a1))
    d = "M%.1f,%.1f A%d,%d 0 1 1 %.1f,%.1f" % (c + r * math.cos(a0), cy + r * math.sin(a0), r, r, end[0], end[1])
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    head = [(end[0] + tx * 20, end[1] + ty * 20), (end[0] + nx * 17 - tx * 2, end[1] + ny * 17 - ty * 2),
            (end[0] - nx * 17 - tx * 2, end[1] - ny * 17 - ty * 2)]
    return [path(d, stroke=INK, sw=26), path(d, stroke=P["white"], sw=12),
            polygon(head, fill=P["white"], sw=7)]


def g_shop(c, cy):
    return [path("M%.1f,%.1f L%.1f,%.1f" % (c - 40, cy - 28, c - 28, cy - 28), stroke=INK, sw=16),
            path("M%.1f,%.1f L%.1f,%.1f" % (c - 40, cy - 28, c - 28, cy - 28), stroke=P["white"], sw=6),
            white_glyph("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
                c - 28, cy - 24, c + 38, cy - 24, c + 28, cy + 12, c - 20, cy + 12)),
            line(c - 10, cy - 16, c - 6, cy + 4, stroke=shade(P["purple"], -0.1), sw=4),
            line(c + 8, cy - 16, c + 8, cy + 4, stroke=shade(P["purple"], -0.1), sw=4),
            line(c + 24, cy - 16, c + 20, cy + 4, stroke=shade(P["purple"], -0.1), sw=4),
            circle(c - 12, cy + 28, 8, fill=P["white"], sw=7), circle(c + 22, cy + 28, 8, fill=P["white"], sw=7)]


def g_settings(c, cy):
    return [polygon(gear_pts(c, cy, 40, 30, 8), fill=P["white"], sw=7),
            circle(c, cy, 12, fill=P["slate"], sw=7)]


def g_gift(c, cy):
    return [rect(c - 32, cy - 6, 64, 40, rx=5, fill=P["white"], sw=7),
            rect(c - 38, cy - 22, 76, 18, rx=5, fill=P["white"], sw=7),
            rect(c - 7, cy - 22, 14, 56, fill=P["yellow"], sw=6),
            ellipse(c - 14, cy - 30, 14, 9, fill=P["yellow"], sw=6, transform="rotate(20 %d %d)" % (c - 14, cy - 30)),
            ellipse(c + 14, cy - 30, 14, 9, fill=P["yellow"], sw=6, transform="rotate(-20 %d %d)" % (c + 14, cy - 30)),
            circle(c, cy - 26, 6, fill=P["yellow"], sw=5)]


def g_video(c, cy):
    return [rect(c - 40, cy - 24, 56, 48, rx=10, fill=P["white"], sw=7),
            white_glyph("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
                c + 16, cy - 6, c + 40, cy - 20, c + 40, cy + 20, c + 16, cy + 6)),
            polygon([(c - 20, cy - 12), (c + 2, cy), (c - 20, cy + 12)], fill=P["red"], sw=4)]


def g_close(c, cy):
    out = []
    for colr, sw in ((INK, 28), (P["white"], 15)):
        out += [line(c - 24, cy - 24, c + 24, cy + 24, stroke=colr, sw=sw),
                line(c - 24, cy + 24, c + 24, cy - 24, stroke=colr, sw=sw)]
    return out


def g_back(c, cy):
    return [white_glyph("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
        c - 36, cy, c - 4, cy - 30, c - 4, cy - 14, c + 34, cy - 14, c + 34, cy + 14, c - 4, cy + 14, c - 4, cy + 30),
        sw=8)]


def g_speaker(c, cy):
    return [white_glyph("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
        c - 40, cy - 14, c - 24, cy - 14, c, cy - 34, c, cy + 34, c - 24, cy + 14, c - 40, cy + 14))]


def g_sound_on(c, cy):
    waves = []
    for r in (16, 32):
        d = "M%.1f,%.1f A%d,%d 0 0 1 %.1f,%.1f" % (c + 8 + r * 0.5, cy - r * 0.87, r, r, c + 8 + r * 0.5, cy + r * 0.87)
        waves += [path(d, stroke=INK, sw=16), path(d, stroke=P["white"], sw=6)]
    return g_speaker(c - 4, cy) + waves


def g_struck(c, cy):
    # A slash across the whole glyph: the switch is off.
    return [line(c - 36, cy - 36, c + 36, cy + 36, stroke=INK, sw=20),
            line(c - 36, cy - 36, c + 36, cy + 36, stroke=P["white"], sw=8)]


def g_sound_off(c, cy):
    return g_speaker(c - 4, cy) + g_struck(c, cy)


def g_note(c, cy):
    return [white_glyph("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
                c - 14, cy - 30, c + 30, cy - 40, c + 30, cy - 26, c - 14, cy - 16)),
            rect(c - 14, cy - 28, 10, 52, fill=P["white"], sw=6),
            rect(c + 20, cy - 38, 10, 50, fill=P["white"], sw=6),
            ellipse(c - 20, cy + 26, 15, 11, fill=P["white"], sw=7),
            ellipse(c + 14, cy + 16, 15, 11, fill=P["white"], sw=7)]


def g_music_off(c, cy):
    return g_note(c, cy) + g_struck(c, cy)


def g_dice(c, cy):
    """Two dice, for the random-character switch."""
    pips = []
    for (x, y, a), spots in (((c - 16, cy + 6, -12), ((-9, -9), (9, 9), (0, 0))),
                             ((c + 18, cy - 12, 14), ((-9, -9), (9, -9), (-9, 9), (9, 9)))):
        t = "rotate(%d %.1f %.1f)" % (a, x, y)
        pips.append(rect(x - 20, y - 20, 40, 40, rx=9, fill=P["white"], sw=7, transform=t))
        pips += [circle(x + dx, y + dy, 4.5, fill=INK, stroke=None, transform=t) for dx, dy in spots]
    return pips


def g_trophy(c, cy):
    """A cup on a plinth: the best runs."""
    cup = "M%.1f,%.1f L%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z" % (
        c - 28, cy - 34, c + 28, cy - 34, c + 28, cy - 4, c + 16, cy + 8, c, cy + 10,
        c - 16, cy + 8, c - 28, cy - 4, c - 28, cy - 34)
    handles = []
    for side in (-1, 1):
        d = "M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f" % (
            c + side * 27, cy - 26, c + side * 48, cy - 28, c + side * 46, cy - 2, c + side * 20, cy)
        handles += [path(d, stroke=INK, sw=16), path(d, stroke=P["white"], sw=6)]
    return handles + [white_glyph(cup),
                      rect(c - 7, cy + 8, 14, 16, fill=P["white"], sw=6),
                      rect(c - 24, cy + 22, 48, 14, rx=4, fill=P["white"], sw=7),
                      polygon(star_pts(c, cy - 14, 12, 5.5), fill=P["yellow"], sw=4)]


def g_medal(c, cy):
    """A medal on its ribbon: the achievements."""
    return [polygon([(c - 26, cy - 40), (c - 8, cy - 40), (c + 8, cy - 6), (c - 8, cy - 2)], fill=P["red"], sw=6),
            polygon([(c + 26, cy - 40), (c + 8, cy - 40), (c - 8, cy - 6), (c + 8, cy - 2)], fill=P["blue"], sw=6),
            circle(c, cy + 14, 24, fill=P["white"], sw=7),
            polygon(star_pts(c, cy + 14, 15, 7), fill=P["yellow"], sw=4)]


def g_ghost(c, cy):
    """A little sheet ghost with a wavy hem, for the best run's ghost switch."""
    top, hem, w = cy - 34, cy + 30, 30
    waves = "".join("Q%.1f,%.1f %.1f,%.1f " % (c + w - 10 * (2 * i + 1) * w / 30, hem + (10 if i % 2 == 0 else -4),
                                               c + w - 20 * (i + 1) * w / 30, hem) for i in range(3))
    d = "M%.1f,%.1f L%.1f,%.1f A%d,%d 0 0 1 %.1f,%.1f L%.1f,%.1f %sZ" % (
        c - w, hem, c - w, top + w, w, w, c + w, top + w, c + w, hem, waves)
    return [white_glyph(d),
            ellipse(c - 11, cy - 10, 6, 8, fill=INK, stroke=None),
            ellipse(c + 11, cy - 10, 6, 8, fill=INK, stroke=None)]


def g_ghost_off(c, cy):
    return g_ghost(c, cy) + g_struck(c, cy)


BUTTONS = {
    "pause": (P["orange"], g_pause),
    "resume": (P["green"], g_play),
    "restart": (P["blue"], g_restart),
    "shop": (P["purple"], g_shop),
    "settings": (P["slate"], g_settings),
    "gift": (P["pink"], g_gift),
    "video": (P["teal"], g_video),
    "close": (P["red"], g_close),
    "back": (P["sky"], g_back),
    "sound_on": (P["teal"], g_sound_on),
    "sound_off": (P["grey"], g_sound_off),
    "music_on": (P["purple"], g_note),
    "music_off": (P["grey"], g_music_off),
    "random_on": (P["green"], g_dice),
    "random_off": (P["grey"], g_dice),
    "leaderboard": (P["gold"], g_trophy),
    "achievements": (P["magenta"], g_medal),
    "ghost_on": (P["sky"], g_ghost),
    "ghost_off": (P["grey"], g_ghost_off),
}


# ---------------------------------------------------------------- icons (96 x 96)

def icon_burger():
    s = Svg(96, 96)
    s.add(world.burger_parts(48, 49, 80, 5, sesame=5))
    return s


def icon_shield():
    s = Svg(96, 96)
    d = "M48,8 L82,20 Q82,62 48,88 Q14,62 14,20 Z"
    s.add(path(d, fill=P["sky"], sw=6),
          path("M48,18 L72,27 Q71,58 48,77 Z", fill=shade(P["sky"], -0.18), stroke=None),
          polygon(star_pts(48, 45, 17, 7.5), fill=P["white"], sw=4),
          path("M24,28 Q26,48 34,58", stroke=P["white"], sw=4, opacity=0.7))
    return s


def icon_turbo():
    s = Svg(96, 96)
    for y, w in ((30, 18), (50, 24), (70, 14)):
        s.add(line(8, y, 8 + w, y, stroke=P["orange"], sw=6))
    s.add(polygon([(58, 6), (30, 52), (50, 52), (40, 90), (78, 38), (56, 38), (68, 6)], fill=P["yellow"], sw=6),
          polygon([(60, 14), (50, 34), (58, 34)], fill=P["white"], stroke=None, opacity=0.7))
    return s


def icon_magnet():
    s = Svg(96, 96)
    d = "M18,14 L40,14 L40,48 Q40,58 48,58 Q56,58 56,48 L56,14 L78,14 L78,48 Q78,84 48,84 Q18,84 18,48 Z"
    s.add(path(d, fill=P["red"], sw=6),
          rect(18, 14, 22, 16, fill=P["silver"], sw=5), rect(56, 14, 22, 16, fill=P["silver"], sw=5),
          path("M26,52 Q28,72 44,76", stroke="#ff9a8a", sw=5))
    return s


def icon_star():
    s = Svg(96, 96)
    s.add(path(smooth_d(star_pts(48, 50, 42, 19), tension=0.12), fill=P["yellow"], sw=6),
          path(smooth_d(star_pts(48, 50, 26, 12), tension=0.12), fill="#ffe680", stroke=None),
          polygon(star_pts(38, 38, 7, 2.5, 4, rot=0), fill=P["white"], stroke=None))
    return s


def slot_machine():
    """The gift machine around its reel: a red cabinet with a gold rim, bulbs along the top, a dark
    frame round the window (the reel shows through it, 150 x 200 at the centre, 6 px above the middle)
    and a lever on the right."""
    s = Svg(430, 380)
    body, gold = P["red"], P["gold"]
    s.add(rect(40, 34, 330, 330, rx=40, fill=shade(body, -0.3), sw=7),
          rect(46, 28, 318, 320, rx=36, fill=body, sw=7),
          rect(62, 44, 286, 288, rx=26, fill="none", stroke=gold, sw=8))
    for i in range(7):
        x = 90 + i * 38.3
        s.add(circle(x, 28, 11, fill=P["yellow"] if i % 2 == 0 else P["white"], sw=5))
    # the window: the reel is drawn beneath, so only its frame is art
    s.add(rect(128, 79, 174, 224, rx=18, fill="none", stroke=INK, sw=16),
          rect(128, 79, 174, 224, rx=18, fill="none", stroke=P["coal"], sw=8))
    for y in (184,):
        s.add(polygon([(112, y - 12), (126, y), (112, y + 12)], fill=P["yellow"], sw=4),
              polygon([(318, y - 12), (304, y), (318, y + 12)], fill=P["yellow"], sw=4))
    s.add(rect(96, 318, 238, 22, rx=11, fill=shade(body, -0.3), sw=5))
    # lever
    s.add(rect(366, 150, 22, 90, rx=8, fill=P["silver"], sw=6),
          line(396, 196, 404, 80, stroke=INK, sw=14), line(396, 196, 404, 80, stroke=P["silver"], sw=7),
          circle(404, 72, 18, fill=P["red"], sw=6))
    return s


# ---------------------------------------------------------------- tintable pieces

def panel():
    s = Svg(600, 800)
    s.add(rect(4, 4, 592, 792, rx=52, fill="#dcdfe8", stroke=None),
          rect(12, 12, 576, 764, rx=46, fill=P["white"], stroke=None),
          rect(30, 22, 540, 10, rx=5, fill="#f1f2f6", stroke=None))
    return s


def pill():
    s = Svg(400, 120)
    s.add(rect(2, 2, 396, 116, rx=58, fill="#dcdfe8", stroke=None),
          rect(8, 6, 384, 100, rx=50, fill=P["white"], stroke=None))
    return s


def ring():
    s = Svg(300, 300)
    s.add(circle(150, 150, 134, fill="none", stroke=P["white"], sw=26))
    return s


def white():
    s = Svg(8, 8)
    s.add(rect(0, 0, 8, 8, fill=P["white"], stroke=None))
    return s


def banner():
    s = Svg(600, 160)
    red, dark = P["red"], P["crimson"]
    for sx in (1, -1):
        # tails sit behind the band and fold under it
        def X(x):
            return 300 + sx * (x - 300)
        s.add(polygon([(X(6), 50), (X(120), 50), (X(120), 148), (X(6), 148), (X(46), 99)], fill=dark, sw=6),
              polygon([(X(80), 130), (X(120), 148), (X(120), 118)], fill=shade(dark, -0.35), sw=5))
    s.add(path("M80,22 Q300,-2 520,22 L520,128 Q300,104 80,128 Z", fill=red, sw=7),
          path("M98,38 Q300,16 502,38", stroke=shade(red, 0.3), sw=6),
          path("M98,114 Q300,92 502,114", stroke=shade(red, -0.2), sw=4))
    # The band stays bare: the words and the sparkles that frame them are drawn over it.
    return s


# ---------------------------------------------------------------- logo

# Letter skeletons on a unit em (height 1); each is (width, path data with
# '{x,y}' points and '{r}' radii, both in em units).
LETTERS = {
    "F": (0.56, "M{0,1} L{0,0} L{0.56,0} M{0,0.48} L{0.44,0.48}"),
    "L": (0.52, "M{0,0} L{0,1} L{0.52,1}"),
    "A": (0.74, "M{0,1} L{0.37,0} L{0.74,1} M{0.14,0.64} L{0.6,0.64}"),
    "P": (0.58, "M{0,1} L{0,0} L{0.3,0} A{r0.27},{r0.27} 0 0 1 {0.3,0.54} L{0,0.54}"),
    "C": (0.7, "M{0.7,0.17} A{r0.5},{r0.5} 0 1 0 {0.7,0.83}"),
    "I": (0.0, "M{0,0} L{0,1}"),
    "M": (0.84, "M{0,1} L{0,0} L{0.42,0.56} L{0.84,0} L{0.84,1}"),
    "B": (0.58, "M{0,1} L{0,0} L{0.26,0} A{r0.24},{r0.24} 0 0 1 {0.26,0.48} L{0,0.48} "
                "M{0.26,0.48} L{0.3,0.48} A{r0.26},{r0.26} 0 0 1 {0.3,1} L{0,1}"),
}


def letter_d(ch, x0, y0, em):
    width, tpl = LETTERS[ch]

    def rep(m):
        body = m.group(1)
        if body.startswith("r"):
            return "%.1f" % (float(body[1:]) * em)
        x, y = (float(v) for v in body.split(","))
        return "%.1f,%.1f" % (x0 + x * em, y0 + y * em)
    return re.sub(r"\{([^}]*)\}", rep, tpl), width * em


def word(text, x_centre, y0, em, sw, gap):
    widths = [LETTERS[c][0] * em for c in text]
    total = sum(widths) + (len(text) - 1) * (sw + gap)
    x = x_centre - total / 2
    ds = []
    for c, w in zip(text, widths):
        d, _ = letter_d(c, x, y0, em)
        ds.append(d)
        x += w + sw + gap
    return ds


def lettering(ds, fill, sw, shadow):
    out = []
    for d in ds:
        out.append(path(d, stroke=INK, sw=sw + 14, transform="translate(%g,%g)" % shadow))
    for d in ds:
        out.append(path(d, stroke=INK, sw=sw + 14))
    for d in ds:
        out.append(path(d, stroke=fill, sw=sw))
    for d in ds:
        out.append(path(d, stroke=P["white"], sw=sw * 0.22, opacity=0.45, transform="translate(-3,-4)"))
    return out


def logo():
    s = Svg(700, 300)
    em, sw = 92, 28
    top = word("FLAP", 300, 30, em, sw, 14)
    bottom = word("CLIMB", 350, 164, em, sw, 14)
    s.add(group(lettering(top, P["yellow"], sw, (6, 8)), transform="rotate(-4 300 76)"))
    s.add(group(lettering(bottom, P["orange"], sw, (6, 8)), transform="rotate(-4 350 210)"))
    # the starter hero flapping up past the title, a burger to chase
    hero = characters.character_svg(characters.CAST[0], "flap_up")
    s.add(group(hero.body, transform="translate(492,-32) scale(1.5)"))
    s.add(group(world.burger_parts(62, 238, 70, 5, sesame=4), transform="rotate(-12 62 238)"))
    for x, y, r in ((640, 190, 12), (40, 60, 9), (610, 40, 8)):
        s.add(polygon(star_pts(x, y, r, r * 0.35, 4, rot=0), fill=P["white"], sw=3))
    return s


def main():
    play = button(260, P["green"], g_play)
    save(play, "play_button")
    for name, (colour, glyph) in BUTTONS.items():
        save(button(160, colour, glyph), name)
    for name, make in (("icon_burger", icon_burger), ("icon_shield", icon_shield), ("icon_turbo", icon_turbo),
                       ("icon_magnet", icon_magnet), ("icon_star", icon_star), ("banner", banner), ("logo", logo)):
        save(make(), name, centre=True)
    save(slot_machine(), "slot_machine")
    for name, make in (("panel", panel), ("pill", pill), ("ring", ring), ("white", white)):
        save(make(), name)
    print("ui: done")


if __name__ == "__main__":
    main()
