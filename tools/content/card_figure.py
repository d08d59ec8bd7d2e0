"""A band member as a small posed figure: hair, face, outfit, arms that reach for given points.

The figure is placed by its neck (nx, ny) and sized by r, the head's half width; every
other length is a multiple of r. Hands are given as points in r units from the neck
(x to the viewer's right, y down), and the arms bend to reach them. Each member keeps a
silhouette of their own on every card: Miro long pink twin tails and a star pin, Tesul a
blue side-swept fringe, Brevon orange spikes under a headband, Quilo a green bob with a
round clip and sleepy eyes.
"""
import math

import content_data as cd
from picture_canvas import WHITE, darker, lighter, mix

SKIN = (255, 226, 208)
SKIN_SHADE = (244, 198, 184)
BLUSH = (255, 170, 180)
MOUTH = (196, 72, 96)
LASH = (70, 48, 70)

# How each member looks at rest: eyes, mouth, hair ornament colours.
MEMBER_FACE = {
    "miro": {"eyes": "sparkle", "mouth": "smile", "brow": 0},
    "tesul": {"eyes": "cool", "mouth": "small", "brow": 0},
    "brevon": {"eyes": "open", "mouth": "grin", "brow": 1},
    "quilo": {"eyes": "sleepy", "mouth": "smile", "brow": 0},
}


def ik(shoulder, hand, l1, l2, bend):
    """The elbow of a two-segment arm from shoulder to hand; bend = +1 or -1 picks the side."""
    sx, sy = shoulder
    hx, hy = hand
    dx, dy = hx - sx, hy - sy
    d = math.hypot(dx, dy)
    reach = l1 + l2 - 1e-3
    if d > reach:
        hx, hy = sx + dx * reach / d, sy + dy * reach / d
        dx, dy, d = hx - sx, hy - sy, reach
    d = max(d, 1e-3)
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    mx, my = sx + dx * a / d, sy + dy * a / d
    return (mx - bend * h * dy / d, my + bend * h * dx / d), (hx, hy)


class Figure:
    """One member in one outfit and pose. look keys (all optional):
    top, top_color, accent, bottom, bottom_color, shoes, hands ((lx, ly), (rx, ry)),
    bends (left, right), legs, eyes, mouth, hair (a variant), hat, glasses, lean, sleeves.
    """

    def __init__(self, member, nx, ny, r, look):
        self.member = member
        self.m = cd.MEMBERS[member]
        self.nx, self.ny, self.r = nx, ny, r
        self.look = look
        self.lean = look.get("lean", 0.0)
        self.hx, self.hy = nx + self.lean * r, ny - 0.86 * r  # head centre
        face = MEMBER_FACE[member]
        self.eyes = look.get("eyes", face["eyes"])
        self.mouth = look.get("mouth", face["mouth"])
        self.top_color = look.get("top_color", mix(self.m["hair"], (80, 70, 120), 0.35))
        self.accent = look.get("accent", self.m["accent"])
        self.bottom_color = look.get("bottom_color", (70, 80, 120))
        hands = look.get("hands", ((-0.9, 1.55), (0.9, 1.55)))
        self.hands = [self.at(*hands[0]), self.at(*hands[1])]
        self.bends = look.get("bends", (1, -1))

    def at(self, x, y):
        return (self.nx + x * self.r, self.ny + y * self.r)

    def shoulder(self, side):
        return self.at(0.6 * side, 0.32)

    # ------------------------------------------------------------ drawing order
    def draw(self, p, before_arms=None, after_arms=None):
        if self.look.get("top") == "cape":
            self.cape(p)
        self.back_hair(p)
        self.legs(p)
        self.bottom(p)
        self.torso(p)
        self.head(p)
        self.front_hair(p)
        if before_arms:
            before_arms(p, self)
        for side in (0, 1):
            self.arm(p, side)
        if after_arms:
            after_arms(p, self)

    # ------------------------------------------------------------ body
    def legs(self, p):
        r = self.r
        kind = self.look.get("legs", "stand")
        leg_col = SKIN if self.look.get("bottom", "skirt") in ("skirt", "shorts") else self.bottom_color
        shoes = self.look.get("shoes", darker(self.top_color, 0.4))
        feet = {"stand": ((-0.36, 3.3), (0.36, 3.3)), "wide": ((-0.8, 3.25), (0.8, 3.25)),
                "jump": ((-0.7, 2.85), (0.55, 3.05)), "sit": ((-0.5, 2.95), (0.5, 2.95)),
                "step": ((-0.5, 3.3), (0.25, 3.2))}[kind]
        for side, (fx, fy) in zip((-1, 1), feet):
            hip = self.at(0.3 * side, 1.7)
            foot = self.at(fx, fy)
            if kind == "sit":
                knee = self.at(0.45 * side, 2.25)
                p.line([hip, knee, foot], fill=leg_col, width=r * 0.36)
            elif kind == "jump":
                knee = self.at(fx * 0.6 + 0.25 * side, 2.45)
                p.line([hip, knee, foot], fill=leg_col, width=r * 0.34)
            else:
                p.line([hip, foot], fill=leg_col, width=r * 0.34)
            p.ellipse(foot[0] - r * 0.26, foot[1] - r * 0.12, foot[0] + r * 0.26, foot[1] + r * 0.16, fill=shoes)
            p.ellipse(foot[0] - r * 0.16, foot[1] - r * 0.1, foot[0] + r * 0.06, foot[1] - r * 0.01,
                      fill=lighter(shoes, 0.3))

    def bottom(self, p):
        r, col = self.r, self.bottom_color
        kind = self.look.get("bottom", "skirt")
        if kind == "skirt":
            p.poly([self.at(-0.66, 1.25), self.at(0.66, 1.25), self.at(1.05, 2.35), self.at(-1.05, 2.35)], fill=col)
            for k in range(-2, 3):
                p.line([self.at(k * 0.22, 1.35), self.at(k * 0.38, 2.3)], fill=darker(col, 0.15), width=r * 0.04)
            p.rect(self.at(-1.05, 2.28)[0], self.at(0, 2.28)[1], self.at(1.05, 2.35)[0], self.at(0, 2.36)[1],
                   fill=lighter(col, 0.4))
        elif kind == "shorts":
            p.poly([self.at(-0.7, 1.3), self.at(0.7, 1.3), self.at(0.78, 2.15), self.at(0.05, 2.15),
                    self.at(0, 1.95), self.at(-0.05, 2.15), self.at(-0.78, 2.15)], fill=col)
        elif kind == "pants":
            p.poly([self.at(-0.7, 1.3), self.at(0.7, 1.3), self.at(0.6, 3.1), self.at(0.14, 3.1),
                    self.at(0, 2.0), self.at(-0.14, 3.1), self.at(-0.6, 3.1)], fill=col)
        elif kind == "long":  # a gown to the floor
            p.poly([self.at(-0.62, 1.1), self.at(0.62, 1.1), self.at(1.5, 3.4), self.at(-1.5, 3.4)], fill=col)
            for k in range(-3, 4):
                p.line([self.at(k * 0.16, 1.3), self.at(k * 0.45, 3.35)], fill=lighter(col, 0.25), width=r * 0.05)
        elif kind == "robe":
            p.poly([self.at(-0.72, 1.1), self.at(0.72, 1.1), self.at(1.1, 3.35), self.at(-1.1, 3.35)], fill=col)
            p.rect(self.at(-0.08, 0)[0], self.at(0, 1.2)[1], self.at(0.08, 0)[0], self.at(0, 3.35)[1],
                   fill=self.accent)

    def cape(self, p):
        col = self.look.get("cape_color", (200, 40, 60))
        p.poly([self.at(-0.6, 0.2), self.at(0.6, 0.2), self.at(1.6, 3.3), self.at(-1.6, 3.3)], fill=darker(col, 0.2))
        p.poly([self.at(-1.6, 3.3), self.at(1.6, 3.3), self.at(1.5, 3.15), self.at(-1.5, 3.15)], fill=(250, 210, 90))

    def torso(self, p):
        r, col, acc = self.r, self.top_color, self.accent
        kind = self.look.get("top", "tee")
        body = [self.at(-0.6, 0.2), self.at(0.6, 0.2), self.at(0.74, 1.45), self.at(-0.74, 1.45)]
        if kind in ("hoodie", "raincoat"):
            p.ellipse(*self.at(-0.75, -0.05), *self.at(0.75, 0.6), fill=darker(col, 0.15))
        p.rect(*self.at(-0.17, -0.1), *self.at(0.17, 0.35), fill=SKIN_SHADE)  # neck
        p.poly(body, fill=col)
        if kind == "tee":
            p.ellipse(*self.at(-0.26, 0.08), *self.at(0.26, 0.38), fill=SKIN_SHADE)
            p.star(*self.at(0, 0.85), r * 0.26, fill=acc)
        elif kind == "tank":
            p.poly([self.at(-0.32, 0.2), self.at(0.32, 0.2), self.at(0, 0.55)], fill=SKIN_SHADE)
            p.rect(*self.at(-0.74, 1.2), *self.at(0.74, 1.45), fill=darker(col, 0.2))
        elif kind == "hoodie":
            p.ellipse(*self.at(-0.22, 0.12), *self.at(0.22, 0.34), fill=SKIN_SHADE)
            p.line([self.at(-0.12, 0.35), self.at(-0.14, 0.8)], fill=WHITE, width=r * 0.05)
            p.line([self.at(0.12, 0.35), self.at(0.14, 0.8)], fill=WHITE, width=r * 0.05)
            p.rrect(*self.at(-0.42, 1.0), *self.at(0.42, 1.35), r * 0.08, fill=darker(col, 0.12))
        elif kind == "sailor":
            p.poly([self.at(-0.62, 0.18), self.at(0.62, 0.18), self.at(0.66, 0.6), self.at(0, 0.9),
                    self.at(-0.66, 0.6)], fill=acc)
            p.poly([self.at(-0.3, 0.18), self.at(0.3, 0.18), self.at(0, 0.72)], fill=col)
            p.line([self.at(-0.55, 0.55), self.at(0, 0.82), self.at(0.55, 0.55)], fill=WHITE, width=r * 0.05)
            self.bow(p, 0, 0.82, (230, 60, 80))
        elif kind == "blazer":
            p.poly([self.at(-0.3, 0.18), self.at(0.3, 0.18), self.at(0.12, 1.45), self.at(-0.12, 1.45)], fill=WHITE)
            p.poly([self.at(-0.07, 0.3), self.at(0.07, 0.3), self.at(0.1, 1.0), self.at(0, 1.12), self.at(-0.1, 1.0)],
                   fill=acc)
            for y in (0.95, 1.25):
                p.circle(*self.at(0.22, y), r * 0.05, fill=(240, 210, 120))
        elif kind == "raincoat":
            for y in (0.55, 0.85, 1.15):
                p.circle(*self.at(0, y), r * 0.07, fill=darker(col, 0.3))
            p.rect(*self.at(-0.74, 1.3), *self.at(0.74, 1.45), fill=darker(col, 0.15))
        elif kind == "pajama":
            for k in range(-3, 4):
                p.line([self.at(k * 0.2, 0.25), self.at(k * 0.22, 1.45)], fill=lighter(col, 0.35), width=r * 0.06)
            p.poly([self.at(-0.34, 0.18), self.at(0, 0.5), self.at(0.34, 0.18), self.at(0.2, 0.18), self.at(0, 0.34),
                    self.at(-0.2, 0.18)], fill=acc)
            for y in (0.7, 1.0, 1.3):
                p.circle(*self.at(0, y), r * 0.05, fill=WHITE)
        elif kind == "apron":
            p.ellipse(*self.at(-0.26, 0.08), *self.at(0.26, 0.38), fill=SKIN_SHADE)
            p.rrect(*self.at(-0.48, 0.55), *self.at(0.48, 1.6), r * 0.1, fill=acc)
            p.rrect(*self.at(-0.22, 1.0), *self.at(0.22, 1.3), r * 0.05, fill=lighter(acc, 0.4))
        elif kind in ("cardigan", "jacket", "coat", "vest"):
            shirt = self.look.get("shirt", WHITE)
            p.poly([self.at(-0.3, 0.18), self.at(0.3, 0.18), self.at(0.22, 1.45), self.at(-0.22, 1.45)], fill=shirt)
            p.poly([self.at(-0.3, 0.18), self.at(-0.05, 0.75), self.at(-0.24, 0.8)], fill=darker(col, 0.2))
            p.poly([self.at(0.3, 0.18), self.at(0.05, 0.75), self.at(0.24, 0.8)], fill=darker(col, 0.2))
            if kind == "coat":
                p.poly([self.at(-0.74, 1.45), self.at(0.74, 1.45), self.at(0.9, 2.3), self.at(-0.9, 2.3)], fill=col)
                p.rrect(*self.at(-0.58, 0.05), *self.at(0.58, 0.42), r * 0.16, fill=acc)  # scarf
                p.rect(*self.at(0.15, 0.3), *self.at(0.42, 1.0), fill=acc)
            if kind == "jacket" and self.look.get("print"):
                p.star(*self.at(0, 1.0), r * 0.18, fill=self.look["print"])
        elif kind == "frills":
            for k in range(5):
                p.circle(*self.at(-0.4 + k * 0.2, 0.28), r * 0.13, fill=WHITE)
            self.bow(p, 0, 0.45, acc)
            for k in range(6):
                p.circle(*self.at(-0.62 + k * 0.25, 1.42), r * 0.13, fill=WHITE)
        elif kind == "happi":
            p.poly([self.at(-0.28, 0.18), self.at(0.02, 1.45), self.at(-0.16, 1.45), self.at(-0.42, 0.18)], fill=WHITE)
            p.poly([self.at(0.28, 0.18), self.at(0.05, 1.1), self.at(0.16, 1.1), self.at(0.42, 0.18)], fill=WHITE)
            p.rect(*self.at(-0.74, 1.08), *self.at(0.74, 1.3), fill=acc)  # sash
            for k in range(4):
                p.circle(*self.at(-0.55 + k * 0.36, 0.7), r * 0.08, fill=lighter(col, 0.35))
        elif kind == "gown":
            p.poly([self.at(-0.45, 0.3), self.at(0.45, 0.3), self.at(0.6, 1.2), self.at(-0.6, 1.2)], fill=lighter(col, 0.4))
            p.ellipse(*self.at(-0.3, 0.1), *self.at(0.3, 0.42), fill=SKIN_SHADE)
            for k in range(5):
                p.star(*self.at(-0.4 + k * 0.2, 0.7 + (k % 2) * 0.2), r * 0.09, fill=WHITE)
        elif kind == "cape":
            p.ellipse(*self.at(-0.8, -0.05), *self.at(0.8, 0.5), fill=WHITE)  # fur collar
            for k in range(6):
                p.circle(*self.at(-0.6 + k * 0.24, 0.35), r * 0.06, fill=(60, 60, 70))
            p.rect(*self.at(-0.74, 1.1), *self.at(0.74, 1.3), fill=(250, 210, 90))
        elif kind == "robe":
            p.poly([self.at(-0.32, 0.18), self.at(0, 0.9), self.at(0.32, 0.18)], fill=lighter(col, 0.3))
            p.line([self.at(-0.34, 0.2), self.at(0, 0.95), self.at(0.34, 0.2)], fill=acc, width=r * 0.09)
            p.rect(*self.at(-0.74, 1.05), *self.at(0.74, 1.22), fill=acc)
        elif kind == "kimono":
            p.poly([self.at(-0.34, 0.18), self.at(0.2, 1.0), self.at(0.02, 1.05), self.at(-0.48, 0.3)], fill=WHITE)
            p.poly([self.at(0.34, 0.18), self.at(-0.05, 0.8), self.at(0.1, 0.82), self.at(0.48, 0.3)], fill=acc)
            p.rect(*self.at(-0.74, 1.0), *self.at(0.74, 1.3), fill=acc)
            self.bow(p, 0.5, 1.15, lighter(acc, 0.3))

    def bow(self, p, x, y, col):
        r = self.r
        cx, cy = self.at(x, y)
        p.poly([(cx, cy), (cx - r * 0.3, cy - r * 0.16), (cx - r * 0.3, cy + r * 0.16)], fill=col)
        p.poly([(cx, cy), (cx + r * 0.3, cy - r * 0.16), (cx + r * 0.3, cy + r * 0.16)], fill=col)
        p.circle(cx, cy, r * 0.08, fill=darker(col, 0.2))

    def arm(self, p, side_index):
        r = self.r
        side = -1 if side_index == 0 else 1
        sh = self.shoulder(side)
        elbow, hand = ik(sh, self.hands[side_index], 0.82 * r, 0.78 * r, self.bends[side_index] * side)
        sleeve = self.look.get("sleeve_color", self.top_color)
        kind = self.look.get("top", "tee")
        bare = kind in ("tank", "gown")
        long_sleeve = kind not in ("tee", "tank", "gown", "apron", "happi")
        width = r * (0.42 if kind in ("robe", "kimono", "happi") else 0.3)
        if bare:
            p.line([sh, elbow, hand], fill=SKIN, width=r * 0.26)
        elif long_sleeve:
            p.line([sh, elbow, hand], fill=sleeve, width=width)
            p.circle(*elbow, width / 2, fill=sleeve)
        else:
            mid = ((sh[0] + elbow[0]) / 2, (sh[1] + elbow[1]) / 2)
            p.line([sh, elbow, hand], fill=SKIN, width=r * 0.26)
            p.circle(*elbow, r * 0.13, fill=SKIN)
            p.line([sh, mid], fill=sleeve, width=width)
        p.circle(*sh, width / 2, fill=sleeve if not bare else SKIN)
        p.circle(*hand, r * 0.17, fill=SKIN)
        p.circle(hand[0] - r * 0.05, hand[1] - r * 0.05, r * 0.07, fill=lighter(SKIN, 0.4))

    # ------------------------------------------------------------ head
    def head(self, p):
        r, hx, hy = self.r, self.hx, self.hy
        p.ellipse(hx - r, hy - 0.95 * r, hx + r, hy + 0.88 * r, fill=SKIN)
        eye = self.m["eye"]
        kind = self.eyes
        for side in (-1, 1):
            ex, ey = hx + side * 0.42 * r, hy + 0.16 * r
            this = kind
            if kind == "wink":
                this = "happy" if side == 1 else "sparkle"
            if this in ("sparkle", "open", "fierce"):
                p.ellipse(ex - 0.17 * r, ey - 0.26 * r, ex + 0.17 * r, ey + 0.22 * r, fill=LASH)
                p.ellipse(ex - 0.14 * r, ey - 0.2 * r, ex + 0.14 * r, ey + 0.2 * r, fill=eye)
                p.ellipse(ex - 0.1 * r, ey - 0.02 * r, ex + 0.1 * r, ey + 0.18 * r, fill=lighter(eye, 0.35))
                p.circle(ex - 0.05 * r, ey - 0.09 * r, 0.065 * r, fill=WHITE)
                if this == "sparkle":
                    p.circle(ex + 0.06 * r, ey + 0.08 * r, 0.035 * r, fill=WHITE)
                    p.line([(ex - 0.2 * r, ey - 0.24 * r), (ex - 0.27 * r, ey - 0.3 * r)], fill=LASH, width=r * 0.05)
            elif this == "cool":  # calm, the lids a little lowered
                p.ellipse(ex - 0.15 * r, ey - 0.15 * r, ex + 0.15 * r, ey + 0.2 * r, fill=eye)
                p.ellipse(ex - 0.1 * r, ey + 0.0 * r, ex + 0.1 * r, ey + 0.17 * r, fill=lighter(eye, 0.3))
                p.circle(ex - 0.05 * r, ey - 0.04 * r, 0.055 * r, fill=WHITE)
                p.line([(ex - 0.19 * r, ey - 0.06 * r), (ex, ey - 0.17 * r), (ex + 0.19 * r, ey - 0.06 * r)],
                       fill=LASH, width=r * 0.06)
            elif this == "sleepy":  # half closed under a relaxed arched lid
                p.d.pieslice(p.box(ex - 0.15 * r, ey - 0.12 * r, ex + 0.15 * r, ey + 0.2 * r), 0, 180, fill=eye)
                p.circle(ex - 0.05 * r, ey + 0.07 * r, 0.045 * r, fill=WHITE)
                p.line([(ex - 0.19 * r, ey + 0.06 * r), (ex, ey + 0.0 * r), (ex + 0.19 * r, ey + 0.06 * r)],
                       fill=LASH, width=r * 0.06)
            elif this == "happy":  # closed in a smile: ^ ^
                p.line([(ex - 0.16 * r, ey + 0.06 * r), (ex, ey - 0.1 * r), (ex + 0.16 * r, ey + 0.06 * r)],
                       fill=LASH, width=r * 0.07)
            elif this == "closed":  # singing, eyes shut: u u
                p.line([(ex - 0.16 * r, ey - 0.02 * r), (ex, ey + 0.1 * r), (ex + 0.16 * r, ey - 0.02 * r)],
                       fill=LASH, width=r * 0.07)
            elif this == "aside":  # looking to the side
                p.ellipse(ex - 0.15 * r, ey - 0.16 * r, ex + 0.15 * r, ey + 0.2 * r, fill=WHITE)
                p.ellipse(ex + 0.0 * r, ey - 0.12 * r, ex + 0.15 * r, ey + 0.18 * r, fill=eye)
                p.line([(ex - 0.18 * r, ey - 0.17 * r), (ex + 0.18 * r, ey - 0.17 * r)], fill=LASH, width=r * 0.06)
            if kind == "fierce" or MEMBER_FACE[self.member]["brow"]:
                p.line([(ex - side * 0.2 * r, ey - 0.36 * r), (ex + side * 0.16 * r, ey - 0.3 * r)],
                       fill=darker(self.m["hair"], 0.4), width=r * 0.08)
            p.ellipse(ex + side * 0.12 * r - 0.16 * r, hy + 0.42 * r, ex + side * 0.12 * r + 0.16 * r,
                      hy + 0.54 * r, fill=BLUSH)
        mx, my = hx, hy + 0.56 * r
        kind = self.mouth
        if kind == "smile":
            p.line([(mx - 0.14 * r, my - 0.03 * r), (mx, my + 0.07 * r), (mx + 0.14 * r, my - 0.03 * r)],
                   fill=MOUTH, width=r * 0.06)
        elif kind == "small":
            p.line([(mx - 0.08 * r, my), (mx + 0.08 * r, my)], fill=MOUTH, width=r * 0.05)
        elif kind == "open":
            p.ellipse(mx - 0.13 * r, my - 0.06 * r, mx + 0.13 * r, my + 0.16 * r, fill=MOUTH)
            p.ellipse(mx - 0.07 * r, my + 0.05 * r, mx + 0.07 * r, my + 0.15 * r, fill=(250, 140, 150))
        elif kind == "grin":
            p.poly([(mx - 0.2 * r, my - 0.05 * r), (mx + 0.2 * r, my - 0.05 * r), (mx + 0.1 * r, my + 0.12 * r),
                    (mx - 0.1 * r, my + 0.12 * r)], fill=MOUTH)
            p.rect(mx - 0.17 * r, my - 0.05 * r, mx + 0.17 * r, my - 0.0 * r, fill=WHITE)
        elif kind == "shout":
            p.ellipse(mx - 0.18 * r, my - 0.1 * r, mx + 0.18 * r, my + 0.24 * r, fill=MOUTH)
            p.ellipse(mx - 0.1 * r, my + 0.08 * r, mx + 0.1 * r, my + 0.22 * r, fill=(250, 140, 150))
        elif kind == "o":
            p.ellipse(mx - 0.07 * r, my - 0.04 * r, mx + 0.07 * r, my + 0.1 * r, fill=MOUTH)
        elif kind == "yawn":
            p.ellipse(mx - 0.11 * r, my - 0.08 * r, mx + 0.11 * r, my + 0.22 * r, fill=MOUTH)
        elif kind == "yum":
            p.line([(mx - 0.14 * r, my - 0.03 * r), (mx, my + 0.07 * r), (mx + 0.14 * r, my - 0.03 * r)],
                   fill=MOUTH, width=r * 0.06)
            p.ellipse(mx + 0.02 * r, my + 0.02 * r, mx + 0.14 * r, my + 0.16 * r, fill=(250, 130, 150))
        if self.look.get("glasses"):
            for side in (-1, 1):
                p.circle(hx + side * 0.42 * r, hy + 0.16 * r, 0.27 * r, outline=(90, 70, 60), width=r * 0.05)
            p.line([(hx - 0.15 * r, hy + 0.12 * r), (hx + 0.15 * r, hy + 0.12 * r)], fill=(90, 70, 60), width=r * 0.05)

    # ------------------------------------------------------------ hair
    def back_hair(self, p):
        r, hx, hy = self.r, self.hx, self.hy
        hair = self.m["hair"]
        shade = darker(hair, 0.18)
        wind = self.look.get("wind", 0.0)
        if self.member == "miro":
            p.ellipse(hx - 1.16 * r, hy - 1.1 * r, hx + 1.16 * r, hy + 1.0 * r, fill=shade)
            for side in (-1, 1):  # the twin tails: a chain of shrinking locks that curl out
                for k in range(7):
                    t = k / 6
                    x = hx + side * (1.05 + 0.55 * math.sin(t * 2.2)) * r + wind * r * t
                    y = hy - 0.3 * r + t * 2.5 * r
                    rr = (0.42 - 0.26 * t) * r
                    p.ellipse(x - rr, y - rr * 1.3, x + rr, y + rr * 1.3, fill=hair if k % 2 == 0 else shade)
                for k in range(7):
                    t = k / 6
                    x = hx + side * (1.05 + 0.55 * math.sin(t * 2.2)) * r + wind * r * t
                    y = hy - 0.3 * r + t * 2.5 * r
                    rr = (0.34 - 0.22 * t) * r
                    p.ellipse(x - rr, y - rr * 1.2, x + rr, y + rr * 1.2, fill=hair)
                    if k < 5:
                        p.ellipse(x - rr * 0.5 - side * rr * 0.2, y - rr * 0.9, x + rr * 0.1 - side * rr * 0.2,
                                  y - rr * 0.2, fill=lighter(hair, 0.3))
        elif self.member == "quilo":
            if self.look.get("hat") == "hood":
                p.ellipse(hx - 1.35 * r, hy - 1.3 * r, hx + 1.35 * r, hy + 1.1 * r, fill=darker(self.top_color, 0.1))
            p.ellipse(hx - 1.2 * r, hy - 1.1 * r, hx + 1.2 * r, hy + 0.95 * r, fill=hair)
            p.rect(hx - 1.2 * r, hy, hx + 1.2 * r, hy + 0.75 * r, fill=hair)
        elif self.member == "tesul":
            p.ellipse(hx - 1.1 * r, hy - 1.12 * r, hx + 1.1 * r, hy + 0.55 * r, fill=shade)
            p.poly([(hx - 1.05 * r, hy), (hx - 1.15 * r, hy + 0.7 * r), (hx - 0.7 * r, hy + 0.3 * r)], fill=shade)
        else:
            spikes = []
            for i in range(13):
                a = math.radians(160 + i * 220 / 12)
                rr = 1.55 * r if i % 2 == 0 else 0.95 * r
                spikes.append((hx + math.cos(a) * rr, hy - 0.2 * r + math.sin(a) * rr))
            spikes += [(hx + 1.05 * r, hy + 0.2 * r), (hx - 1.05 * r, hy + 0.2 * r)]
            p.poly(spikes, fill=shade)

    def front_hair(self, p):
        r, hx, hy = self.r, self.hx, self.hy
        hair = self.m["hair"]
        hi = lighter(hair, 0.35)
        variant = self.look.get("hair")
        if self.member == "miro":
            p.ellipse(hx - 1.05 * r, hy - 1.05 * r, hx + 1.05 * r, hy + 0.05 * r, fill=hair)
            bangs = [(hx - 1.02 * r, hy - 0.2 * r)]
            for k in range(7):
                x = hx - 0.9 * r + k * 0.3 * r
                bangs += [(x, hy - 0.32 * r + (0.18 * r if k % 2 else 0)), (x + 0.15 * r, hy - 0.12 * r)]
            bangs += [(hx + 1.02 * r, hy - 0.2 * r), (hx + 0.9 * r, hy - 0.7 * r), (hx - 0.9 * r, hy - 0.7 * r)]
            p.poly(bangs, fill=hair)
            for side in (-1, 1):
                p.circle(hx + side * 1.0 * r, hy - 0.35 * r, 0.2 * r, fill=self.accent)
            p.ellipse(hx - 0.6 * r, hy - 0.88 * r, hx - 0.1 * r, hy - 0.72 * r, fill=hi)
            p.star(hx + 0.66 * r, hy - 0.62 * r, 0.26 * r, fill=(255, 222, 90))
        elif self.member == "tesul":
            p.ellipse(hx - 1.04 * r, hy - 1.08 * r, hx + 1.04 * r, hy - 0.05 * r, fill=hair)
            p.poly([(hx - 1.04 * r, hy - 0.45 * r), (hx - 0.5 * r, hy - 0.95 * r), (hx + 0.9 * r, hy - 0.7 * r),
                    (hx + 1.06 * r, hy + 0.1 * r), (hx + 0.55 * r, hy - 0.22 * r), (hx + 0.2 * r, hy + 0.0 * r),
                    (hx - 0.05 * r, hy - 0.35 * r), (hx - 0.55 * r, hy - 0.2 * r), (hx - 0.75 * r, hy - 0.45 * r),
                    (hx - 1.0 * r, hy - 0.05 * r)], fill=hair)
            p.line([(hx - 0.3 * r, hy - 0.85 * r), (hx + 0.5 * r, hy - 0.55 * r)], fill=hi, width=r * 0.07)
            if variant == "messy":
                for a, l in ((-60, 0.6), (-20, 0.55), (20, 0.5), (200, 0.55), (-120, 0.5)):
                    rad = math.radians(a)
                    base = (hx + math.cos(rad) * 0.9 * r, hy - 0.5 * r + math.sin(rad) * 0.6 * r)
                    tip = (base[0] + math.cos(rad) * l * r, base[1] + math.sin(rad) * l * r)
                    p.poly([(base[0] - 0.12 * r, base[1]), (base[0] + 0.12 * r, base[1]), tip], fill=hair)
            else:  # the one lock that always stands up
                p.poly([(hx - 0.05 * r, hy - 1.0 * r), (hx + 0.12 * r, hy - 1.05 * r), (hx + 0.3 * r, hy - 1.45 * r)],
                       fill=hair)
        elif self.member == "brevon":
            spikes = []
            for i in range(11):
                a = math.radians(175 + i * 190 / 10)
                rr = 1.4 * r if i % 2 == 0 else 0.9 * r
                spikes.append((hx + math.cos(a) * rr, hy - 0.35 * r + math.sin(a) * rr))
            spikes += [(hx + 0.98 * r, hy - 0.1 * r), (hx + 0.7 * r, hy - 0.05 * r), (hx + 0.55 * r, hy - 0.35 * r),
                       (hx + 0.3 * r, hy - 0.1 * r), (hx + 0.1 * r, hy - 0.38 * r), (hx - 0.15 * r, hy - 0.1 * r),
                       (hx - 0.4 * r, hy - 0.38 * r), (hx - 0.6 * r, hy - 0.08 * r), (hx - 0.98 * r, hy - 0.1 * r)]
            p.poly(spikes, fill=hair)
            for i in (2, 4, 6):  # light along a few spikes
                a = math.radians(175 + i * 190 / 10)
                p.line([(hx + math.cos(a) * 0.55 * r, hy - 0.35 * r + math.sin(a) * 0.55 * r),
                        (hx + math.cos(a) * 1.1 * r, hy - 0.35 * r + math.sin(a) * 1.1 * r)],
                       fill=lighter(hair, 0.35), width=r * 0.07)
            band = {"hachimaki": WHITE, "crown": (220, 40, 60)}.get(variant, (230, 60, 60))
            p.poly([(hx - 1.0 * r, hy - 0.55 * r), (hx + 1.0 * r, hy - 0.55 * r), (hx + 0.98 * r, hy - 0.36 * r),
                    (hx - 0.98 * r, hy - 0.36 * r)], fill=band)
            if variant == "hachimaki":
                p.circle(hx, hy - 0.46 * r, 0.12 * r, fill=(230, 60, 60))
                p.line([(hx + 0.95 * r, hy - 0.45 * r), (hx + 1.5 * r, hy - 0.2 * r)], fill=WHITE, width=r * 0.14)
                p.line([(hx + 0.95 * r, hy - 0.45 * r), (hx + 1.4 * r, hy + 0.05 * r)], fill=WHITE, width=r * 0.12)
            if variant == "crown":
                gold = (250, 206, 70)
                p.poly([(hx - 0.6 * r, hy - 1.1 * r), (hx - 0.6 * r, hy - 1.55 * r), (hx - 0.3 * r, hy - 1.3 * r),
                        (hx, hy - 1.7 * r), (hx + 0.3 * r, hy - 1.3 * r), (hx + 0.6 * r, hy - 1.55 * r),
                        (hx + 0.6 * r, hy - 1.1 * r)], fill=gold)
                for k, c in ((-0.3, (80, 160, 240)), (0, (230, 50, 70)), (0.3, (80, 200, 120))):
                    p.circle(hx + k * r, hy - 1.2 * r, 0.08 * r, fill=c)
        else:
            hat = self.look.get("hat")
            p.ellipse(hx - 1.08 * r, hy - 1.08 * r, hx + 1.08 * r, hy - 0.05 * r, fill=hair)
            p.rrect(hx - 0.92 * r, hy - 0.75 * r, hx + 0.92 * r, hy - 0.12 * r, 0.2 * r, fill=hair)
            for k in range(6):
                x = hx - 0.75 * r + k * 0.3 * r
                p.line([(x, hy - 0.5 * r), (x + 0.02 * r, hy - 0.16 * r)], fill=darker(hair, 0.12), width=r * 0.04)
            p.ellipse(hx - 0.7 * r, hy - 0.95 * r, hx - 0.1 * r, hy - 0.8 * r, fill=hi)
            if hat is None:
                p.circle(hx + 0.78 * r, hy - 0.5 * r, 0.2 * r, fill=(250, 224, 110))
                p.circle(hx + 0.78 * r, hy - 0.5 * r, 0.09 * r, fill=(255, 246, 190))
            elif hat == "sunhat":
                straw = (246, 222, 150)
                p.ellipse(hx - 1.6 * r, hy - 1.05 * r, hx + 1.6 * r, hy - 0.5 * r, fill=straw)
                p.ellipse(hx - 0.95 * r, hy - 1.75 * r, hx + 0.95 * r, hy - 0.6 * r, fill=straw)
                p.rect(hx - 0.92 * r, hy - 0.95 * r, hx + 0.92 * r, hy - 0.75 * r, fill=(240, 110, 110))
            elif hat == "beanie":
                knit = self.accent
                p.ellipse(hx - 1.1 * r, hy - 1.55 * r, hx + 1.1 * r, hy - 0.2 * r, fill=knit)
                p.rect(hx - 1.1 * r, hy - 0.75 * r, hx + 1.1 * r, hy - 0.45 * r, fill=darker(knit, 0.15))
                p.circle(hx, hy - 1.55 * r, 0.28 * r, fill=WHITE)
            elif hat == "hood":
                p.ellipse(hx - 1.3 * r, hy - 1.35 * r, hx + 1.3 * r, hy - 0.3 * r, fill=self.top_color)
                p.line([(hx - 1.2 * r, hy - 0.6 * r), (hx, hy - 1.3 * r), (hx + 1.2 * r, hy - 0.6 * r)],
                       fill=self.accent, width=r * 0.08)
