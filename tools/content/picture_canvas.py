"""The drawing canvas of the picture generators: a picture drawn SS times larger and scaled
down for smooth edges, the fonts, and the colour helpers.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 3  # supersampling factor
BOLD_FONT = ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0)
BODY_FONT = ("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", 0)

INK = (74, 58, 96)
WHITE = (255, 255, 255)
CREAM = (255, 249, 240)
PINK = (255, 170, 190)
ROSE = (236, 110, 140)
MINT = (150, 216, 190)
SKY = (150, 196, 240)
LAVENDER = (190, 170, 236)
PEACH = (255, 196, 150)
GOLD = (246, 200, 90)
GREY = (170, 170, 180)

_font_cache = {}


def font(size, bold=True):
    path, index = BOLD_FONT if bold else BODY_FONT
    key = (path, index, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, size, index=index)
    return _font_cache[key]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def darker(c, t=0.25):
    return mix(c, (40, 30, 60), t)


def lighter(c, t=0.4):
    return mix(c, WHITE, t)


class Pic:
    """A picture of w x h final pixels, drawn on a canvas SS times larger."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), bg)
        self.d = ImageDraw.Draw(self.img)

    @staticmethod
    def _s(v):
        return int(round(v * SS))

    def _blended(self, colors, draw_fn):
        """Runs draw_fn(draw); translucent colours are drawn on a layer and blended over."""
        if any(isinstance(c, tuple) and len(c) == 4 and c[3] < 255 for c in colors if c is not None):
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            draw_fn(ImageDraw.Draw(layer))
            self.img.alpha_composite(layer)
        else:
            draw_fn(self.d)

    def box(self, x0, y0, x1, y1):
        return [self._s(x0), self._s(y0), self._s(x1) - 1, self._s(y1) - 1]

    def rrect(self, x0, y0, x1, y1, r, fill=None, outline=None, width=0):
        self._blended((fill, outline), lambda d: d.rounded_rectangle(
            self.box(x0, y0, x1, y1), radius=self._s(r), fill=fill, outline=outline, width=self._s(width)))

    def rect(self, x0, y0, x1, y1, fill):
        self._blended((fill,), lambda d: d.rectangle(self.box(x0, y0, x1, y1), fill=fill))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        self._blended((fill, outline), lambda d: d.ellipse(self.box(x0, y0, x1, y1), fill=fill,
                                                            outline=outline, width=self._s(width)))

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def poly(self, points, fill=None, outline=None, width=0):
        pts = [(self._s(x), self._s(y)) for x, y in points]

        def draw(d):
            d.polygon(pts, fill=fill)
            if outline is not None and width:
                d.line(pts + [pts[0]], fill=outline, width=self._s(width), joint="curve")
        self._blended((fill, outline), draw)

    def line(self, points, fill, width):
        pts = [(self._s(x), self._s(y)) for x, y in points]
        self._blended((fill,), lambda d: d.line(pts, fill=fill, width=self._s(width), joint="curve"))

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        ys0, ys1 = self._s(y0), self._s(y1)
        for y in range(ys0, ys1):
            t = (y - ys0) / max(1, ys1 - ys0 - 1)
            self.d.line([(self._s(x0), y), (self._s(x1) - 1, y)], fill=mix(top, bottom, t))

    def text(self, x, y, text, size, fill=INK, bold=True, anchor="mm", stroke=0, stroke_fill=None,
             max_width=None):
        """Draws one line; shrinks the font until the line fits max_width pixels."""
        s = size
        if max_width:
            while s > 6 and font(self._s(s), bold).getlength(text) > self._s(max_width):
                s -= 1
        self._blended((fill, stroke_fill), lambda d: d.text(
            (self._s(x), self._s(y)), text, font=font(self._s(s), bold), fill=fill, anchor=anchor,
            stroke_width=self._s(stroke), stroke_fill=stroke_fill))
        return s

    def lines(self, x, y, lines, size, gap, **kw):
        top = y - gap * (len(lines) - 1) / 2
        for i, ln in enumerate(lines):
            self.text(x, top + i * gap, ln, size, **kw)

    def star(self, cx, cy, r, fill, points=5, inner=0.45, rot=-90):
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.poly(pts, fill=fill)

    def heart(self, cx, cy, r, fill, outline=None, width=0):
        pts = []
        for i in range(64):
            t = 2 * math.pi * i / 64
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((cx + x * r / 16, cy + y * r / 16))
        self.poly(pts, fill=fill, outline=outline, width=width)

    def diamond(self, cx, cy, r, fill=(120, 210, 250)):
        top = [(cx - r, cy - r * 0.35), (cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8),
               (cx + r, cy - r * 0.35)]
        self.poly(top + [(cx, cy + r)], fill=darker(fill, 0.15), outline=WHITE, width=max(1, r * 0.1))
        self.poly([(cx - r, cy - r * 0.35), (cx + r, cy - r * 0.35), (cx, cy + r)], fill=fill)
        self.poly([(cx - r * 0.55, cy - r * 0.8), (cx - r * 0.15, cy - r * 0.35),
                   (cx - r * 0.35, cy - r * 0.35)], fill=lighter(fill, 0.6))

    def clip_rrect(self, x0, y0, x1, y1, r, draw_fn):
        """Runs draw_fn(pic) on a fresh layer and blends only its part inside the rounded box."""
        sub = Pic(self.w, self.h)
        draw_fn(sub)
        mask = Image.new("L", sub.img.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle(self.box(x0, y0, x1, y1), radius=self._s(r), fill=255)
        sub.img.putalpha(ImageChops.multiply(sub.img.getchannel("A"), mask))
        self.img.alpha_composite(sub.img)

    def paste(self, other, x, y):
        self.img.alpha_composite(other.img, (self._s(x), self._s(y)))

    def soft_glow(self, radius):
        self.img = self.img.filter(ImageFilter.GaussianBlur(self._s(radius)))
        self.d = ImageDraw.Draw(self.img)

    def final(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)

