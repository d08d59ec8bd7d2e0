"""The places of the card pictures: each scene fills a whole card face (w x h pixels) and
leaves the middle for the figure. Scenes are built from a few parts (windows, floors,
spotlights, a crowd, skies with stars, rain, snow or petals) in each scene's own colours.
"""
import math

from PIL import ImageChops

from picture_canvas import WHITE, Pic, darker, lighter, mix


def overlay(q, draw_fn, opacity):
    """Draws draw_fn(layer) opaque on a fresh layer and lays it over q at the given opacity."""
    layer = Pic(q.w, q.h)
    draw_fn(layer)
    alpha = layer.img.getchannel("A").point(lambda a: a * opacity // 255)
    layer.img.putalpha(alpha)
    q.img.alpha_composite(layer.img)


def clip_below(q, y, draw_fn):
    layer = Pic(q.w, q.h)
    draw_fn(layer)
    layer.img.putalpha(ImageChops.multiply(layer.img.getchannel("A"), _band_mask(q, y)))
    q.img.alpha_composite(layer.img)


def _band_mask(q, y):
    from PIL import Image, ImageDraw
    mask = Image.new("L", q.img.size, 0)
    ImageDraw.Draw(mask).rectangle([0, int(y * 3), q.img.size[0], q.img.size[1]], fill=255)
    return mask


# ---------------------------------------------------------------- parts

def window(q, x, y, ww, wh, top, bottom, frame=(250, 244, 236), bars=True):
    q.rrect(x - 8, y - 8, x + ww + 8, y + wh + 8, 6, fill=frame)
    q.vgradient(x, y, x + ww, y + wh, top, bottom)
    if bars:
        q.rect(x + ww / 2 - 4, y, x + ww / 2 + 4, y + wh, fill=frame)
        q.rect(x, y + wh / 2 - 4, x + ww, y + wh / 2 + 4, fill=frame)


def floor(q, w, h, y, col, lines=6, col2=None):
    q.vgradient(0, y, w, h, col, col2 or darker(col, 0.25))
    for i in range(1, lines):
        yy = y + (h - y) * (i / lines) ** 1.4
        q.line([(0, yy), (w, yy)], fill=darker(col, 0.12), width=2)


def spotlights(q, w, h, sources, opacity=70, spread=0.25):
    """Beams from (x, y, colour) sources down to the floor."""
    def beams(layer):
        for x, y, col in sources:
            layer.poly([(x - 14, y), (x + 14, y), (x + w * spread, h), (x - w * spread, h)], fill=col)
    overlay(q, beams, opacity)


def crowd(q, w, y, col, rng, lights=None, arms=True, size=1.0):
    """A row of heads and raised hands seen from behind, along the bottom edge at y."""
    x = -20
    while x < w + 30:
        s = rng.uniform(26, 36) * size
        yy = y + rng.uniform(-8, 8) * size
        if arms and rng.random() < 0.4:
            side = rng.choice((-1, 1))
            q.line([(x + side * s * 0.5, yy + s), (x + side * s * 0.8, yy - s * 1.1)], fill=col, width=s * 0.32)
            if lights:
                c = lights[int(rng.random() * len(lights))]
                q.line([(x + side * s * 0.8, yy - s * 1.1), (x + side * s * 0.95, yy - s * 1.9)], fill=c, width=s * 0.2)
                q.circle(x + side * s * 0.95, yy - s * 1.9, s * 0.2, fill=lighter(c, 0.5))
        q.circle(x, yy, s * 0.55, fill=col)
        q.ellipse(x - s, yy + s * 0.35, x + s, yy + s * 2.4, fill=col)
        x += s * rng.uniform(1.2, 1.6)


def stars(q, w, h, n, rng, ymax=0.6, col=(255, 252, 230), big=0):
    for _ in range(n):
        q.circle(rng.uniform(0, w), rng.uniform(0, h * ymax), rng.uniform(1.2, 3.2), fill=col)
    for _ in range(big):
        q.star(rng.uniform(20, w - 20), rng.uniform(20, h * ymax), rng.uniform(7, 13), fill=col, points=4, inner=0.3)


def moon(q, x, y, r, col=(255, 246, 206), glow=True):
    if glow:
        overlay(q, lambda layer: [layer.circle(x, y, r * k, fill=col) for k in (2.2, 1.7, 1.3)], 40)
    q.circle(x, y, r, fill=col)
    q.circle(x - r * 0.3, y - r * 0.2, r * 0.18, fill=darker(col, 0.08))
    q.circle(x + r * 0.35, y + r * 0.3, r * 0.12, fill=darker(col, 0.08))


def bokeh(q, w, h, n, rng, cols, ymax=0.75, opacity=110):
    def dots(layer):
        for _ in range(n):
            layer.circle(rng.uniform(0, w), rng.uniform(0, h * ymax), rng.uniform(8, 30),
                         fill=cols[int(rng.random() * len(cols))])
    overlay(q, dots, opacity)


def petals(q, w, h, n, rng, col=(255, 190, 210)):
    for _ in range(n):
        x, y, s = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(6, 12)
        a = rng.uniform(0, math.pi)
        pts = [(x + math.cos(a) * s, y + math.sin(a) * s), (x + math.cos(a + 1.9) * s * 0.5, y + math.sin(a + 1.9) * s * 0.5),
               (x - math.cos(a) * s, y - math.sin(a) * s), (x + math.cos(a - 1.2) * s * 0.5, y + math.sin(a - 1.2) * s * 0.5)]
        q.poly(pts, fill=col if rng.random() < 0.6 else lighter(col, 0.4))


def rain(q, w, h, n, rng, col=(220, 232, 250)):
    def drops(layer):
        for _ in range(n):
            x, y = rng.uniform(0, w + 60), rng.uniform(-20, h)
            layer.line([(x, y), (x - 10, y + 34)], fill=col, width=3)
    overlay(q, drops, 150)


def snow(q, w, h, n, rng):
    for _ in range(n):
        q.circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(2, 6), fill=WHITE)


def flames(q, cx, base, width, height, rng, cols):
    """Tongues of fire rising from a base line, cols from outer to inner."""
    for k, col in enumerate(cols):
        shrink = 1 - k * 0.28
        n = 7
        for i in range(n):
            x = cx - width / 2 + (i + 0.5) * width / n
            hh = height * shrink * rng.uniform(0.6, 1.0)
            ww = width / n * 1.3 * shrink
            q.poly([(x - ww, base), (x - ww * 0.3, base - hh * 0.5), (x + rng.uniform(-ww, ww), base - hh),
                    (x + ww * 0.4, base - hh * 0.45), (x + ww, base)], fill=col)


def firework(q, cx, cy, r, col, rng):
    for i in range(22):
        a = 2 * math.pi * i / 22 + rng.uniform(-0.05, 0.05)
        q.line([(cx + math.cos(a) * r * 0.25, cy + math.sin(a) * r * 0.25), (cx + math.cos(a) * r, cy + math.sin(a) * r)],
               fill=col, width=3)
        q.circle(cx + math.cos(a) * r, cy + math.sin(a) * r, 4, fill=lighter(col, 0.5))
    q.circle(cx, cy, r * 0.12, fill=lighter(col, 0.6))


def bolt(q, x, y, length, col=(255, 246, 150)):
    pts = [(x, y), (x - length * 0.18, y + length * 0.45), (x + length * 0.05, y + length * 0.42),
           (x - length * 0.12, y + length), (x + length * 0.2, y + length * 0.35), (x - length * 0.02, y + length * 0.38),
           (x + length * 0.14, y)]
    q.poly(pts, fill=col, outline=WHITE, width=3)


def lantern(q, x, y, s, col=(240, 80, 70)):
    q.line([(x, y - s * 1.2), (x, y - s * 0.8)], fill=(60, 40, 40), width=3)
    q.ellipse(x - s * 0.7, y - s * 0.85, x + s * 0.7, y + s * 0.85, fill=col)
    q.rect(x - s * 0.4, y - s * 0.95, x + s * 0.4, y - s * 0.75, fill=(50, 40, 40))
    q.rect(x - s * 0.4, y + s * 0.75, x + s * 0.4, y + s * 0.95, fill=(50, 40, 40))
    for k in (-0.4, 0, 0.4):
        q.line([(x - s * 0.68, y + k * s), (x + s * 0.68, y + k * s)], fill=darker(col, 0.2), width=2)


def tree(q, x, y, s, col):
    q.rect(x - s * 0.1, y - s * 0.3, x + s * 0.1, y + s * 0.6, fill=(110, 80, 60))
    for k, (dx, dy, rr) in enumerate(((0, -0.6, 0.55), (-0.35, -0.3, 0.45), (0.35, -0.3, 0.45), (0, -0.95, 0.4))):
        q.circle(x + dx * s, y + dy * s, rr * s, fill=mix(col, (255, 255, 255), 0.08 * k))


def speaker(q, x, y, ww, hh):
    q.rrect(x, y, x + ww, y + hh, 8, fill=(50, 46, 60))
    for k in range(2):
        cy = y + hh * (0.3 + 0.42 * k)
        q.circle(x + ww / 2, cy, ww * 0.32, fill=(30, 28, 38))
        q.circle(x + ww / 2, cy, ww * 0.14, fill=(80, 76, 96))


def stage_edge(q, w, y, col):
    q.rect(0, y, w, y + 14, fill=lighter(col, 0.3))
    q.vgradient(0, y + 14, w, y + 90, col, darker(col, 0.4))


def truss(q, w, y, col=(90, 90, 110)):
    q.rect(0, y, w, y + 12, fill=col)
    for x in range(0, int(w), 24):
        q.line([(x, y), (x + 12, y + 12)], fill=lighter(col, 0.3), width=2)


# ---------------------------------------------------------------- the scenes

def studio(q, w, h, rng):
    q.vgradient(0, 0, w, h * 0.72, (236, 226, 214), (214, 200, 190))
    for x in range(0, int(w), 46):
        q.rect(x, 0, x + 40, h * 0.72, fill=(228, 216, 204))
    q.rrect(w * 0.08, h * 0.12, w * 0.36, h * 0.38, 6, fill=(255, 190, 210))
    q.text(w * 0.22, h * 0.25, "LIVE", 34, fill=WHITE)
    speaker(q, w * 0.72, h * 0.38, w * 0.2, h * 0.34)
    floor(q, w, h, h * 0.72, (190, 150, 120))


def garage(q, w, h, rng):
    q.vgradient(0, 0, w, h * 0.7, (150, 160, 176), (120, 128, 146))
    for y in range(0, int(h * 0.7), 30):
        q.line([(0, y), (w, y)], fill=(134, 144, 160), width=3)
    q.rrect(w * 0.62, h * 0.1, w * 0.9, h * 0.3, 4, fill=(90, 180, 220))
    q.text(w * 0.76, h * 0.2, "♪", 50, fill=WHITE)
    floor(q, w, h, h * 0.7, (130, 130, 140), lines=3)


def music_room(q, w, h, rng):
    q.vgradient(0, 0, w, h * 0.72, (255, 232, 206), (250, 214, 190))
    window(q, w * 0.08, h * 0.08, w * 0.36, h * 0.32, (255, 170, 120), (255, 220, 160))
    window(q, w * 0.56, h * 0.08, w * 0.36, h * 0.32, (255, 170, 120), (255, 220, 160))
    q.rect(0, h * 0.5, w, h * 0.52, fill=(200, 150, 110))
    for k in range(5):  # a score pinned to the wall
        q.line([(w * 0.62, h * 0.56 + k * 8), (w * 0.9, h * 0.56 + k * 8)], fill=(150, 120, 100), width=2)
    floor(q, w, h, h * 0.72, (210, 160, 110))


def classroom(q, w, h, rng):
    q.vgradient(0, 0, w, h * 0.72, (250, 226, 200), (240, 206, 180))
    q.rrect(w * 0.06, h * 0.08, w * 0.94, h * 0.36, 6, fill=(110, 90, 60))
    q.rect(w * 0.09, h * 0.1, w * 0.91, h * 0.34, fill=(60, 110, 86))
    q.text(w * 0.3, h * 0.18, "♪ ♫", 36, fill=(230, 240, 230))
    q.line([(w * 0.55, h * 0.2), (w * 0.85, h * 0.2)], fill=(230, 240, 230), width=3)
    q.line([(w * 0.55, h * 0.27), (w * 0.78, h * 0.27)], fill=(230, 240, 230), width=3)
    floor(q, w, h, h * 0.72, (200, 150, 100))


def corridor(q, w, h, rng):
    q.vgradient(0, 0, w, h, (255, 190, 140), (250, 150, 120))
    for k in range(3):
        window(q, w * (0.05 + k * 0.32), h * 0.1, w * 0.26, h * 0.3, (255, 150, 100), (255, 210, 140), bars=False)
    q.rect(0, h * 0.5, w, h * 0.56, fill=(230, 180, 140))
    floor(q, w, h, h * 0.62, (220, 150, 110))


def rain_street(q, w, h, rng):
    q.vgradient(0, 0, w, h, (140, 160, 190), (176, 190, 214))
    for k in range(5):
        x = k * w / 4 - 20
        bh = rng.uniform(0.25, 0.45) * h
        q.rect(x, h * 0.62 - bh, x + w / 4.5, h * 0.62, fill=(120, 136, 166))
        for j in range(4):
            q.rect(x + 14, h * 0.62 - bh + 16 + j * 34, x + 34, h * 0.62 - bh + 36 + j * 34, fill=(250, 230, 160))
    floor(q, w, h, h * 0.62, (110, 120, 150), lines=2)
    for k in range(4):
        q.ellipse(w * (0.1 + 0.25 * k), h * (0.8 + 0.04 * (k % 2)), w * (0.22 + 0.25 * k), h * (0.84 + 0.04 * (k % 2)),
                  fill=(160, 176, 210))
    rain(q, w, h, 70, rng)


def bedroom_morning(q, w, h, rng):
    q.vgradient(0, 0, w, h * 0.72, (230, 236, 250), (214, 224, 246))
    window(q, w * 0.55, h * 0.08, w * 0.36, h * 0.3, (255, 214, 170), (255, 244, 210))
    q.circle(w * 0.73, h * 0.3, 26, fill=(255, 200, 120))
    q.rrect(w * 0.04, h * 0.5, w * 0.4, h * 0.72, 12, fill=(160, 190, 240))  # the bed
    q.rrect(w * 0.06, h * 0.46, w * 0.2, h * 0.55, 10, fill=WHITE)
    floor(q, w, h, h * 0.72, (200, 170, 150))
    for k in range(3):
        q.text(w * (0.1 + k * 0.08), h * (0.38 - k * 0.06), "z", 22 + k * 6, fill=(150, 160, 200))


def kitchen(q, w, h, rng):
    q.vgradient(0, 0, w, h * 0.66, (255, 240, 210), (250, 226, 190))
    for x in range(0, int(w), 40):
        for y in range(0, int(h * 0.4), 40):
            q.rect(x + 2, y + 2, x + 38, y + 38, fill=(255, 248, 232))
    q.rect(0, h * 0.4, w, h * 0.66, fill=(250, 200, 150))
    for k in range(3):
        q.circle(w * (0.18 + 0.3 * k), h * 0.2, 20, fill=(240, 170, 90))
    q.rect(0, h * 0.66, w, h, fill=(230, 130, 90))
    for x in range(0, int(w), 50):
        for y in range(int(h * 0.66), int(h), 50):
            if (x // 50 + y // 50) % 2 == 0:
                q.rect(x, y, x + 50, y + 50, fill=(250, 240, 230))


def library(q, w, h, rng):
    q.rect(0, 0, w, h, fill=(130, 90, 70))
    for row in range(4):
        y = 20 + row * h * 0.18
        q.rect(0, y + h * 0.15, w, y + h * 0.17, fill=(90, 60, 46))
        x = 6
        while x < w:
            bw = rng.uniform(14, 30)
            bh = rng.uniform(0.09, 0.14) * h
            col = [(200, 80, 80), (80, 130, 200), (90, 170, 120), (230, 190, 90), (170, 110, 190)][int(rng.random() * 5)]
            q.rect(x, y + h * 0.15 - bh, x + bw - 3, y + h * 0.15, fill=col)
            x += bw
    q.vgradient(0, h * 0.74, w, h, (170, 120, 90), (140, 96, 76))


def livehouse(q, w, h, rng, warm=(255, 120, 170)):
    q.vgradient(0, 0, w, h, (40, 30, 70), (90, 50, 100))
    truss(q, w, 24)
    spotlights(q, w, h * 0.8, [(w * 0.2, 36, warm), (w * 0.5, 36, (255, 240, 200)), (w * 0.8, 36, (140, 170, 255))],
               opacity=80)
    for x in (w * 0.2, w * 0.5, w * 0.8):
        q.circle(x, 40, 12, fill=(255, 250, 220))
    stage_edge(q, w, h * 0.76, (120, 70, 90))
    crowd(q, w, h * 0.86, (30, 22, 44), rng, lights=[(255, 120, 170), (120, 220, 255)], size=1.1)


def fes_day(q, w, h, rng):
    wide = w > h
    sun = (w * (0.7 if wide else 0.86), h * (0.2 if wide else 0.14))
    q.vgradient(0, 0, w, h * 0.7, (90, 170, 250), (190, 230, 255))
    q.circle(*sun, 40, fill=(255, 240, 150))
    overlay(q, lambda layer: layer.circle(*sun, 80, fill=(255, 250, 200)), 60)
    for k in range(4):
        q.ellipse(w * (0.05 + 0.22 * k), h * 0.12 + k % 2 * 20, w * (0.2 + 0.22 * k), h * 0.2 + k % 2 * 20, fill=WHITE)
    for k in range(9):  # festival flags
        x = k * w / 8
        q.poly([(x, h * 0.06), (x + w / 8, h * 0.06), (x + w / 16, h * 0.14)],
               fill=[(255, 120, 120), (255, 210, 90), (120, 200, 140), (120, 170, 255)][k % 4])
    q.line([(0, h * 0.06), (w, h * 0.06)], fill=WHITE, width=3)
    q.vgradient(0, h * 0.62, w, h, (120, 200, 110), (80, 160, 90))
    stage_edge(q, w, h * 0.7, (200, 160, 120))
    # on a wide card the crowd on the lawn shows above the name band
    crowd(q, w, h * (0.78 if wide else 0.9), (60, 110, 70), rng, lights=None, size=0.9)


def night_room(q, w, h, rng):
    q.vgradient(0, 0, w, h, (40, 44, 90), (70, 60, 110))
    window(q, w * 0.1, h * 0.08, w * 0.38, h * 0.3, (20, 30, 80), (60, 70, 140), frame=(120, 110, 160))
    moon(q, w * 0.22, h * 0.16, 22, glow=False)
    stars(q, w * 0.4, h * 0.35, 8, rng, ymax=1)
    q.rrect(w * 0.62, h * 0.5, w * 0.95, h * 0.66, 6, fill=(110, 80, 70))  # desk
    q.poly([(w * 0.8, h * 0.36), (w * 0.9, h * 0.36), (w * 0.93, h * 0.44), (w * 0.77, h * 0.44)], fill=(255, 220, 130))
    q.rect(w * 0.845, h * 0.44, w * 0.855, h * 0.5, fill=(90, 80, 80))
    overlay(q, lambda layer: layer.poly([(w * 0.78, h * 0.44), (w * 0.92, h * 0.44), (w, h * 0.66), (w * 0.62, h * 0.66)],
                                        fill=(255, 230, 150)), 70)
    floor(q, w, h, h * 0.72, (80, 70, 110))


def snow_window(q, w, h, rng):
    q.vgradient(0, 0, w, h, (200, 214, 236), (230, 236, 248))
    window(q, w * 0.12, h * 0.06, w * 0.76, h * 0.42, (150, 170, 210), (220, 230, 245), frame=(240, 236, 230))
    for k in range(4):
        tree(q, w * (0.2 + 0.2 * k), h * 0.44, 50, (230, 240, 250))
    snow(q, w, h * 0.5, 40, rng)
    q.rect(0, h * 0.62, w, h, fill=(200, 160, 130))
    q.rrect(w * 0.7, h * 0.5, w * 0.86, h * 0.62, 8, fill=(250, 120, 90))  # a stove
    q.circle(w * 0.78, h * 0.56, 14, fill=(255, 210, 120))


def starry_stage(q, w, h, rng):
    q.vgradient(0, 0, w, h, (20, 24, 80), (110, 70, 150))
    stars(q, w, h, 80, rng, ymax=0.7, big=10)
    q.star(w * 0.8, h * 0.12, 22, fill=(255, 246, 170))  # the first star
    overlay(q, lambda layer: layer.circle(w * 0.8, h * 0.12, 46, fill=(255, 246, 200)), 50)
    for k in range(6):
        tree(q, w * (k / 5), h * 0.74, 70, (40, 50, 90))
    stage_edge(q, w, h * 0.76, (90, 70, 130))
    for k in range(10):
        q.circle(w * (0.05 + 0.1 * k), h * 0.77, 5, fill=(255, 230, 150))


def moon_night(q, w, h, rng, glow_col=(255, 246, 206)):
    q.vgradient(0, 0, w, h, (16, 22, 64), (60, 70, 140))
    stars(q, w, h, 60, rng, ymax=0.8)
    moon(q, w * 0.62, h * 0.24, min(w, h) * 0.17, col=glow_col)
    q.vgradient(0, h * 0.7, w, h, (40, 60, 120), (20, 30, 70))
    for k in range(8):  # moonlight on the water
        q.rect(w * 0.62 - 60 + k * 7, h * (0.72 + 0.03 * k), w * 0.62 + 60 - k * 7, h * (0.73 + 0.03 * k),
               fill=(200, 210, 250))


def sakura_stage(q, w, h, rng):
    q.vgradient(0, 0, w, h, (255, 220, 236), (255, 240, 246))
    for x, y, s in ((0.1, 0.15, 120), (0.9, 0.12, 140), (0.5, -0.02, 110)):
        q.circle(w * x, h * y, s, fill=(255, 186, 210))
        q.circle(w * x + 30, h * y + 30, s * 0.7, fill=(255, 206, 222))
    stage_edge(q, w, h * 0.76, (200, 130, 150))
    petals(q, w, h, 60, rng)


def storm_stage(q, w, h, rng):
    q.vgradient(0, 0, w, h, (30, 26, 50), (70, 60, 110))
    for k in range(5):
        q.ellipse(w * (k / 4) - 120, -30, w * (k / 4) + 120, 90 + (k % 2) * 30, fill=(60, 56, 90))
    bolt(q, w * 0.16, 20, h * 0.45)
    bolt(q, w * 0.86, 40, h * 0.35)
    spotlights(q, w, h * 0.85, [(w * 0.3, 0, (200, 200, 255)), (w * 0.7, 0, (255, 240, 170))], opacity=60)
    speaker(q, 10, h * 0.5, w * 0.16, h * 0.26)
    speaker(q, w * 0.84 - 10, h * 0.5, w * 0.16, h * 0.26)
    stage_edge(q, w, h * 0.76, (70, 60, 90))
    rain(q, w, h * 0.7, 30, rng, col=(170, 170, 230))


def matsuri(q, w, h, rng):
    q.vgradient(0, 0, w, h, (40, 30, 80), (140, 70, 90))
    stars(q, w, h, 30, rng, ymax=0.4)
    q.line([(0, h * 0.14), (w, h * 0.1)], fill=(60, 40, 40), width=3)
    for k in range(8):
        lantern(q, w * (0.06 + k * 0.125), h * (0.15 - 0.005 * k), 20)
    # the yagura (festival tower)
    q.rect(w * 0.62, h * 0.3, w * 0.98, h * 0.36, fill=(170, 60, 50))
    q.poly([(w * 0.58, h * 0.3), (w * 1.02, h * 0.3), (w * 0.8, h * 0.2)], fill=(120, 50, 50))
    for x in (0.64, 0.96):
        q.rect(w * x - 6, h * 0.36, w * x + 6, h * 0.78, fill=(120, 70, 50))
    q.vgradient(0, h * 0.76, w, h, (110, 80, 70), (80, 56, 50))
    crowd(q, w, h * 0.9, (40, 26, 40), rng, lights=None, arms=True, size=0.85)


def spot_stage(q, w, h, rng):
    q.vgradient(0, 0, w, h, (60, 20, 60), (150, 40, 90))
    spotlights(q, w, h * 0.85, [(w * 0.5, 0, (255, 250, 220))], opacity=110, spread=0.32)
    for k in range(8):
        a = math.radians(-80 + k * 22)
        q.line([(w / 2, h * 0.12), (w / 2 + math.cos(a) * w, h * 0.12 + math.sin(a) * w * 0.2 + w * 0.3)],
               fill=(200, 70, 130), width=4)
    stage_edge(q, w, h * 0.78, (110, 40, 80))
    crowd(q, w, h * 0.92, (30, 10, 30), rng, lights=[(255, 80, 150), (255, 230, 120)], size=0.9)


def cafe(q, w, h, rng):
    q.vgradient(0, 0, w, h, (120, 80, 60), (170, 120, 90))
    for k in range(4):
        x = w * (0.12 + 0.26 * k)
        q.line([(x, 0), (x, h * 0.14)], fill=(60, 40, 30), width=2)
        q.circle(x, h * 0.16, 14, fill=(255, 220, 140))
        overlay(q, lambda layer, x=x: layer.circle(x, h * 0.16, 50, fill=(255, 220, 150)), 50)
    q.rect(w * 0.05, h * 0.3, w * 0.35, h * 0.55, fill=(90, 60, 40))
    for k in range(3):
        q.rect(w * 0.07, h * (0.33 + 0.07 * k), w * 0.33, h * (0.35 + 0.07 * k), fill=(140, 100, 70))
        for j in range(5):
            q.circle(w * (0.1 + 0.05 * j), h * (0.31 + 0.07 * k), 8, fill=[(240, 240, 230), (200, 120, 80)][j % 2])
    q.rrect(w * 0.7, h * 0.3, w * 0.92, h * 0.5, 6, fill=(60, 100, 70))
    q.text(w * 0.81, h * 0.4, "CAFE", 26, fill=(250, 240, 210))
    floor(q, w, h, h * 0.74, (150, 100, 70))


def grand_stage(q, w, h, rng):
    q.vgradient(0, 0, w, h, (60, 30, 90), (200, 120, 170))
    for side in (0, 1):  # velvet curtains
        x0 = 0 if side == 0 else w - w * 0.16
        q.rect(x0, 0, x0 + w * 0.16, h * 0.8, fill=(170, 40, 70))
        for k in range(4):
            q.line([(x0 + 8 + k * w * 0.04, 0), (x0 + 8 + k * w * 0.04, h * 0.8)], fill=(130, 20, 50), width=6)
    q.rect(0, 0, w, 40, fill=(170, 40, 70))
    for k in range(12):
        q.ellipse(k * w / 11 - 30, 20, k * w / 11 + 30, 64, fill=(170, 40, 70))
    spotlights(q, w, h * 0.8, [(w * 0.3, 40, (255, 240, 200)), (w * 0.7, 40, (255, 240, 200)),
                               (w * 0.5, 40, (255, 255, 255))], opacity=70)
    stage_edge(q, w, h * 0.76, (140, 90, 120))
    crowd(q, w, h * 0.9, (40, 20, 50), rng, lights=[(255, 150, 200), (255, 240, 140), (150, 220, 255)], size=0.85)


def blue_fire(q, w, h, rng):
    q.vgradient(0, 0, w, h, (10, 14, 40), (30, 40, 100))
    flames(q, w * 0.5, h * 0.86, w * 1.1, h * 0.7, rng, [(40, 90, 220), (70, 150, 250), (150, 220, 255)])
    stage_edge(q, w, h * 0.8, (30, 40, 80))


def arena(q, w, h, rng):
    q.vgradient(0, 0, w, h, (70, 10, 20), (170, 50, 40))
    for k in range(3):  # tiers of seats full of light
        y = h * (0.2 + 0.12 * k)
        q.rect(0, y, w, y + h * 0.1, fill=(90 + 20 * k, 30, 40))
        for j in range(40):
            q.circle((j + 0.5) * w / 40, y + h * 0.05, 3, fill=[(255, 220, 120), (255, 120, 120)][(j + k) % 2])
    # the heartbeat line across the arena
    pts = []
    for i in range(0, 61):
        x = w * i / 60
        t = (i % 20) / 20
        y = h * 0.14 - (60 if 0.45 < t < 0.5 else -30 if 0.5 <= t < 0.55 else 0)
        pts.append((x, y))
    q.line(pts, fill=(255, 240, 200), width=5)
    stage_edge(q, w, h * 0.78, (120, 40, 40))
    crowd(q, w, h * 0.92, (40, 10, 16), rng, lights=[(255, 230, 120), (255, 100, 100)], size=0.85)


def forest(q, w, h, rng):
    q.vgradient(0, 0, w, h, (20, 60, 40), (60, 120, 80))
    for k in range(7):
        tree(q, w * (k / 6), h * rng.uniform(0.4, 0.55), rng.uniform(110, 150), (30 + 10 * (k % 3), 90, 60))
    overlay(q, lambda layer: [layer.poly([(w * x, 0), (w * x + 40, 0), (w * x + 160, h), (w * x + 60, h)],
                                         fill=(220, 255, 200)) for x in (0.1, 0.45, 0.75)], 50)
    q.vgradient(0, h * 0.74, w, h, (50, 100, 60), (30, 70, 40))
    for _ in range(30):  # fireflies
        x, y = rng.uniform(0, w), rng.uniform(h * 0.2, h * 0.8)
        q.circle(x, y, 3, fill=(230, 255, 160))


def fireworks(q, w, h, rng):
    q.vgradient(0, 0, w, h, (14, 16, 50), (60, 40, 100))
    stars(q, w, h, 30, rng, ymax=0.6)
    for x, y, r, col in ((0.7, 0.22, 90, (255, 150, 90)), (0.88, 0.45, 60, (150, 220, 255)),
                         (0.52, 0.12, 60, (255, 230, 120)), (0.1, 0.18, 70, (255, 120, 200)),
                         (0.32, 0.1, 44, (160, 255, 170))):
        firework(q, w * x, h * y, r, col, rng)
    q.vgradient(0, h * 0.8, w, h, (40, 30, 60), (20, 16, 40))
    crowd(q, w, h * 0.94, (10, 8, 24), rng, arms=True, size=0.8)


SCENES = {
    "studio": studio,
    "garage": garage,
    "music_room": music_room,
    "classroom": classroom,
    "corridor": corridor,
    "rain_street": rain_street,
    "bedroom_morning": bedroom_morning,
    "kitchen": kitchen,
    "library": library,
    "livehouse": livehouse,
    "fes_day": fes_day,
    "night_room": night_room,
    "snow_window": snow_window,
    "starry_stage": starry_stage,
    "moon_night": moon_night,
    "sakura_stage": sakura_stage,
    "storm_stage": storm_stage,
    "matsuri": matsuri,
    "spot_stage": spot_stage,
    "cafe": cafe,
    "grand_stage": grand_stage,
    "blue_fire": blue_fire,
    "arena": arena,
    "forest": forest,
    "fireworks": fireworks,
}
