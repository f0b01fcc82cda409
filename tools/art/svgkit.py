"""Shared palette and drawing helpers for the game's SVG art.

Everything here emits only what SDL2_image's built-in rasteriser draws
reliably: plain presentation attributes, <g transform>, basic shapes, <path>
and userSpaceOnUse gradients declared before use.
"""

import math
import os
import re

# One palette for the whole game, so sprites made by different scripts sit
# together on screen.  INK is the outline colour of everything.
PAL = {
    "ink": "#2b1d2e",
    "white": "#ffffff",
    "cream": "#fff4dc",
    "red": "#e8453c",
    "crimson": "#b3202a",
    "orange": "#f7913d",
    "yellow": "#ffd23f",
    "gold": "#f4b41a",
    "lime": "#9ad94a",
    "green": "#3fb65a",
    "forest": "#23784a",
    "teal": "#2ec4b6",
    "sky": "#5cc8f5",
    "blue": "#3a7bd5",
    "navy": "#23356b",
    "purple": "#8e5bd6",
    "violet": "#5b3a9e",
    "pink": "#ff7eb6",
    "magenta": "#d63e9a",
    "brown": "#9c5a2e",
    "tan": "#e0b07a",
    "sand": "#f0d49a",
    "grey": "#8b90a0",
    "silver": "#d4d8e0",
    "slate": "#4a4e5c",
    "coal": "#33323a",
    # burger parts
    "bun": "#f2a64a",
    "bun_dark": "#d9822b",
    "sesame": "#fff1c9",
    "patty": "#7a3e1e",
    "lettuce": "#6cc24a",
    "cheese": "#ffc933",
    "tomato": "#e8453c",
}

INK = PAL["ink"]
OUTLINE = 4.5  # px at 100 px per world unit: reads as a bold line on a phone


def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _rgb(t):
    return "#" + "".join("%02x" % max(0, min(255, round(v))) for v in t)


def mix(a, b, t):
    """Colour a moved fraction t of the way towards b."""
    ca, cb = _hex(a), _hex(b)
    return _rgb(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def shade(c, t):
    """Darker (t < 0) or lighter (t > 0) version of c."""
    return mix(c, "#000000", -t) if t < 0 else mix(c, "#ffffff", t)


def num(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


_ATTR_NAMES = {
    "stroke_width": "stroke-width",
    "stroke_linejoin": "stroke-linejoin",
    "stroke_linecap": "stroke-linecap",
    "fill_opacity": "fill-opacity",
    "stroke_opacity": "stroke-opacity",
    "stop_color": "stop-color",
    "stop_opacity": "stop-opacity",
    "gradientUnits": "gradientUnits",
}


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = _ATTR_NAMES.get(k, k.rstrip("_").replace("_", "-"))
        out.append('%s="%s"' % (name, num(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def paint(fill="none", stroke=INK, sw=OUTLINE, **kw):
    """Common fill/stroke attributes; round joins keep the cartoon look."""
    kw.setdefault("fill", fill)
    if stroke and stroke != "none" and sw:
        kw.setdefault("stroke", stroke)
        kw.setdefault("stroke_width", sw)
        kw.setdefault("stroke_linejoin", "round")
        kw.setdefault("stroke_linecap", "round")
    return kw


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(**kw))


def rect(x, y, w, h, rx=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, **paint(**kw))


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **paint(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **paint(**kw))


def line(x1, y1, x2, y2, **kw):
    kw.setdefault("stroke", INK)
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **paint(**kw))


def pts(points):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


def polygon(points, **kw):
    return el("polygon", points=pts(points), **paint(**kw))


def polyline(points, **kw):
    return el("polyline", points=pts(points), **paint(**kw))


def path(d, **kw):
    return el("path", d=d, **paint(**kw))


def group(children, transform=None, **kw):
    body = "".join(children) if isinstance(children, (list, tuple)) else children
    return "<g %s>%s</g>" % (attrs(transform=transform, **kw), body)


def poly_d(points, closed=True):
    d = "M" + " L".join("%s,%s" % (num(x), num(y)) for x, y in points)
    return d + (" Z" if closed else "")


def smooth_d(points, closed=True, tension=0.5):
    """Catmull-Rom spline through points, written as cubic Beziers."""
    n = len(points)
    if n < 3:
        return poly_d(points, closed)
    get = (lambda i: points[i % n]) if closed else (lambda i: points[max(0, min(n - 1, i))])
    d = "M%s,%s" % (num(points[0][0]), num(points[0][1]))
    for i in range(n if closed else n - 1):
        p0, p1, p2, p3 = get(i - 1), get(i), get(i + 1), get(i + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += " C%s,%s %s,%s %s,%s" % tuple(num(v) for v in (*c1, *c2, *p2))
    return d + (" Z" if closed else "")


def ellipse_pts(cx, cy, rx, ry, n=48, start=0.0):
    return [(cx + rx * math.cos(start + 2 * math.pi * i / n), cy + ry * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = r_out if i % 2 == 0 else r_in
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def gear_pts(cx, cy, r_out, r_in, teeth):
    out = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for frac, r in ((0.0, r_in), (0.12, r_out), (0.45, r_out), (0.57, r_in)):
            out.append((cx + r * math.cos(a + frac * step), cy + r * math.sin(a + frac * step)))
    return out


def clip_convex(subject, clip):
    """Sutherland-Hodgman: subject polygon clipped by a convex clip polygon
    (counter- or clockwise).  Stands in for clipPath, which the rasteriser lacks."""
    def area2(poly):
        return sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                   for i in range(len(poly)))

    sign = 1 if area2(clip) > 0 else -1
    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]

        def inside(p):
            return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

        def cross(p, q):
            dx1, dy1 = b[0] - a[0], b[1] - a[1]
            dx2, dy2 = q[0] - p[0], q[1] - p[1]
            den = dx1 * dy2 - dy1 * dx2
            if abs(den) < 1e-12:
                return q
            t = ((a[0] - p[0]) * dy1 - (a[1] - p[1]) * dx1) / -den
            return (p[0] + dx2 * t, p[1] + dy2 * t)

        src, out = out, []
        if not src:
            break
        for j in range(len(src)):
            cur, prev = src[j], src[j - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
    return out


def rect_pts(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def wrapped(draw, x, y, w, h, tile_w, tile_h):
    """Copies of draw(dx, dy) for each neighbouring tile the box (x,y,w,h) spills
    into, so a texture wraps seamlessly in both directions."""
    out = []
    for dx in (-tile_w, 0, tile_w):
        for dy in (-tile_h, 0, tile_h):
            if x + dx < tile_w and x + w + dx > 0 and y + dy < tile_h and y + h + dy > 0:
                out.append(draw(dx, dy))
    return out


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)
        return self

    def _gradient(self, tag, geom, stops):
        self._ids += 1
        gid = "g%d" % self._ids
        st = "".join(el("stop", offset=o, stop_color=c, stop_opacity=(a if a != 1 else None))
                     for o, c, a in ((s + (1,))[:3] for s in stops))
        self.defs.append('<%s id="%s" gradientUnits="userSpaceOnUse" %s>%s</%s>' % (tag, gid, attrs(**geom), st, tag))
        return "url(#%s)" % gid

    def linear(self, x1, y1, x2, y2, stops):
        """stops: (offset, colour[, opacity]) in user space coordinates."""
        return self._gradient("linearGradient", dict(x1=x1, y1=y1, x2=x2, y2=y2), stops)

    def radial(self, cx, cy, r, stops):
        return self._gradient("radialGradient", dict(cx=cx, cy=cy, r=r, fx=cx, fy=cy), stops)

    def centre_content(self):
        """Move the drawing so its bounds are centred on the canvas, along
        each axis where it fits; art that deliberately bleeds off an edge
        (a pipe running through) stays put on that axis."""
        x0, y0, x1, y1 = bbox(self.render())
        dx = self.w / 2 - (x0 + x1) / 2 if x1 - x0 <= self.w else 0.0
        dy = self.h / 2 - (y0 + y1) / 2 if y1 - y0 <= self.h else 0.0
        if abs(dx) >= 0.5 or abs(dy) >= 0.5:
            self.body = [group(self.body, transform="translate(%s,%s)" % (num(dx), num(dy)))]
        return self

    def render(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (self.w, self.h, self.w, self.h))
        defs = "<defs>\n%s\n</defs>\n" % "\n".join(self.defs) if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"

    def write(self, filename):
        os.makedirs(os.path.dirname(filename), exist_ok=True)
        text = self.render()
        lint(text, filename)
        with open(filename, "w") as f:
            f.write(text)


ALLOWED_TAGS = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line",
                "linearGradient", "radialGradient", "stop"}
ALLOWED_ATTRS = {"xmlns", "width", "height", "viewBox", "transform", "d", "x", "y", "rx", "ry", "cx", "cy", "r",
                 "fx", "fy", "x1", "y1", "x2", "y2", "points", "fill", "stroke", "stroke-width", "stroke-linejoin",
                 "stroke-linecap", "opacity", "fill-opacity", "stroke-opacity", "id", "gradientUnits", "offset",
                 "stop-color", "stop-opacity"}


def lint(text, name):
    """Refuse anything outside the subset the game's loader draws."""
    for m in re.finditer(r"<(/?)([A-Za-z]+)([^>]*)>", text):
        tag = m.group(2)
        if tag not in ALLOWED_TAGS:
            raise ValueError("%s: <%s> is not drawn by the game's SVG loader" % (name, tag))
        for a in re.findall(r'([A-Za-z:-]+)="', m.group(3)):
            if a not in ALLOWED_ATTRS:
                raise ValueError("%s: attribute %s on <%s> is not supported" % (name, a, tag))
    if re.search(r"\b(nan|inf)\b", text):
        raise ValueError("%s: non-finite coordinate" % name)


def assets_dir(*parts):
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    return os.path.join(root, "assets", *parts)


# ---------------------------------------------------------------- geometry bounds

def _matrix(t):
    """2x3 affine matrix (a, b, c, d, e, f) of an SVG transform list."""
    m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    for name, args in re.findall(r"(\w+)\(([^)]*)\)", t or ""):
        v = [float(x) for x in re.split(r"[\s,]+", args.strip()) if x]
        if name == "translate":
            n = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            n = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            a = math.radians(v[0])
            cx, cy = (v[1], v[2]) if len(v) > 2 else (0, 0)
            ca, sa = math.cos(a), math.sin(a)
            n = (ca, sa, -sa, ca, cx - ca * cx + sa * cy, cy - sa * cx - ca * cy)
        elif name == "matrix":
            n = tuple(v)
        else:
            raise ValueError("transform %s" % name)
        a, b, c, d, e, f = m
        A, B, C_, D, E, F = n
        m = (a * A + c * B, b * A + d * B, a * C_ + c * D, b * C_ + d * D, a * E + c * F + e, b * E + d * F + f)
    return m


def _bezier(p, t):
    while len(p) > 1:
        p = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(p, p[1:])]
    return p[0]


def _path_points(d):
    toks = re.findall(r"[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?", d)
    out, i, cmd = [], 0, None
    cur = start = (0.0, 0.0)
    counts = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
    while i < len(toks):
        if toks[i].isalpha():
            cmd = toks[i]
            i += 1
            if cmd in "Zz":
                cur = start
                continue
        n = counts[cmd.upper()]
        v = [float(x) for x in toks[i:i + n]]
        i += n
        rel = cmd.islower()
        ox, oy = cur if rel else (0.0, 0.0)
        U = cmd.upper()
        if U == "H":
            cur = (v[0] + (cur[0] if rel else 0), cur[1])
            pts = [cur]
        elif U == "V":
            cur = (cur[0], v[0] + (cur[1] if rel else 0))
            pts = [cur]
        elif U == "A":
            cur = (v[5] + ox, v[6] + oy)
            pts = [cur]
        else:
            ctrl = [(v[k] + ox, v[k + 1] + oy) for k in range(0, n, 2)]
            if U in "CQ":
                pts = [_bezier([cur] + ctrl, t / 8) for t in range(1, 9)]
            else:
                pts = ctrl
            cur = ctrl[-1]
        if U == "M":
            start = cur
            cmd = "l" if rel else "L"
        out += pts
    return out


def bbox(svg_text):
    """Rough bounds (x0, y0, x1, y1) of everything drawn, strokes included.
    Curves are sampled; arcs count only their end points."""
    stack = [(1.0, 0.0, 0.0, 1.0, 0.0, 0.0)]
    box = [math.inf, math.inf, -math.inf, -math.inf]

    def mul(m, n):
        a, b, c, d, e, f = m
        A, B, C_, D, E, F = n
        return (a * A + c * B, b * A + d * B, a * C_ + c * D, b * C_ + d * D, a * E + c * F + e, b * E + d * F + f)

    for m in re.finditer(r"<(/?)(\w+)([^>]*?)(/?)>", svg_text):
        closing, tag, body, selfclose = m.groups()
        if tag in ("svg", "defs", "linearGradient", "radialGradient", "stop"):
            continue
        if closing:
            stack.pop()
            continue
        at = dict(re.findall(r'([\w-]+)="([^"]*)"', body))
        mat = mul(stack[-1], _matrix(at.get("transform")))
        if tag == "g":
            stack.append(mat)
            continue
        f = lambda k: float(at.get(k, 0))  # noqa: E731
        if tag == "path":
            pts = _path_points(at["d"])
        elif tag in ("polygon", "polyline"):
            nums = [float(x) for x in re.split(r"[\s,]+", at["points"].strip())]
            pts = list(zip(nums[::2], nums[1::2]))
        elif tag == "line":
            pts = [(f("x1"), f("y1")), (f("x2"), f("y2"))]
        elif tag == "rect":
            pts = rect_pts(f("x"), f("y"), f("width"), f("height"))
        else:
            rx = f("r") if tag == "circle" else f("rx")
            ry = f("r") if tag == "circle" else f("ry")
            pts = ellipse_pts(f("cx"), f("cy"), rx, ry, n=16)
        grow = float(at.get("stroke-width", 0)) / 2 if at.get("stroke", "none") != "none" else 0.0
        scale = math.sqrt(abs(mat[0] * mat[3] - mat[1] * mat[2]))
        a, b, c, d, e, f_ = mat
        for x, y in pts:
            X, Y = a * x + c * y + e, b * x + d * y + f_
            box[0] = min(box[0], X - grow * scale)
            box[1] = min(box[1], Y - grow * scale)
            box[2] = max(box[2], X + grow * scale)
            box[3] = max(box[3], Y + grow * scale)
    return tuple(box)
