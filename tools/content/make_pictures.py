#!/usr/bin/python3
"""Draws every picture of the game under ASSETS_DIR/Images.

Pictures are drawn for a 640-pixel-wide screen (twice the 320-unit design grid), so a
picture shown at its natural size is half its pixel size in design units. Shapes are
drawn three times larger and scaled down for smooth edges, then stored as palette PNGs
(or JPEG for the full-screen backgrounds). Nothing random is unseeded, so every run
writes the same bytes.
Run with Debian's Python and Pillow: /usr/bin/python3 make_pictures.py ASSETS_DIR
"""
import math
import os
import random
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import card_art  # noqa: E402
import content_data as cd  # noqa: E402
from picture_canvas import INK, ROSE, SS, WHITE, Pic, darker, lighter, mix  # noqa: E402
from picture_instruments import draw_instrument, draw_mic, note  # noqa: E402


KIND_COLORS = {1: (255, 176, 198), 2: (160, 200, 245), 3: (255, 196, 140), 4: (160, 222, 180),
               5: (200, 180, 240)}


class Writer:
    def __init__(self, root):
        self.root = root
        self.written = []

    def save(self, rel, pic, colors=64, jpeg=False):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        img = pic.final() if isinstance(pic, Pic) else pic
        if jpeg:
            img.convert("RGB").save(path, "JPEG", quality=82, optimize=True)
        else:
            q = img.quantize(colors=colors, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
            q.save(path, "PNG", optimize=True)
        self.written.append(rel)


# ---------------------------------------------------------------- widgets

def button(w, h, caption, color, sub=None, icon=None, text_size=None, radius=None):
    """A rounded button of w x h design units with a caption (pixels are 2x)."""
    pw, ph = w * 2, h * 2
    p = Pic(pw, ph)
    r = radius if radius is not None else min(ph, pw) * 0.32
    m = 3
    p.rrect(m, m + 3, pw - m, ph - m, r, fill=darker(color, 0.35))
    p.rrect(m, m, pw - m, ph - m - 4, r, fill=color, outline=WHITE, width=4)
    p.rrect(m + 8, m + 7, pw - m - 8, m + (ph - 2 * m) * 0.42, r * 0.7, fill=lighter(color, 0.35))
    x = pw / 2
    if icon:
        icon(p, m + ph * 0.42, ph / 2 - 2, ph * 0.55)
        x = pw / 2 + ph * 0.24
    size = text_size or ph * (0.34 if sub else 0.42)
    avail = pw - 24 - (ph * 0.6 if icon else 0)
    if sub:
        p.text(x, ph * 0.4, caption, size, fill=WHITE, stroke=3, stroke_fill=darker(color, 0.45), max_width=avail)
        p.text(x, ph * 0.72, sub, size * 0.62, fill=WHITE, stroke=2, stroke_fill=darker(color, 0.45),
               max_width=avail)
    else:
        p.text(x, ph / 2 - 2, caption, size, fill=WHITE, stroke=3, stroke_fill=darker(color, 0.45), max_width=avail)
    return p


def tape_button(w, h, caption, color):
    """A strip of masking tape with a caption, w x h design units."""
    pw, ph = w * 2, h * 2
    p = Pic(pw, ph)
    teeth = 7
    top, bottom = ph * 0.16, ph * 0.86
    pts = []
    for i in range(teeth + 1):
        y = top + (bottom - top) * i / teeth
        pts.append((10 if i % 2 else 2, y))
    right = []
    for i in range(teeth + 1):
        y = bottom - (bottom - top) * i / teeth
        right.append((pw - (10 if i % 2 else 2), y))
    shadow = [(x + 2, y + 4) for x, y in pts + right]
    p.poly(shadow, fill=(0, 0, 0, 60))
    p.poly(pts + right, fill=color)
    p.rect(12, top + 6, pw - 12, top + (bottom - top) * 0.35, fill=lighter(color, 0.3))
    for i in range(6):
        x = 24 + i * (pw - 48) / 5
        p.line([(x, top + 4), (x - 10, bottom - 4)], fill=lighter(color, 0.18), width=3)
    p.text(pw / 2, (top + bottom) / 2, caption, ph * 0.36, fill=darker(color, 0.7), max_width=pw - 34)
    return p


def window(pw, ph, fill=(255, 250, 244, 235), border=(230, 170, 190), r=None, title_band=None):
    p = Pic(pw, ph)
    r = r if r is not None else min(pw, ph) * 0.08
    p.rrect(6, 10, pw - 6, ph - 2, r, fill=(60, 40, 80, 70))
    p.rrect(4, 4, pw - 4, ph - 8, r, fill=fill, outline=border, width=max(4, min(pw, ph) * 0.018))
    p.rrect(14, 14, pw - 14, ph - 18, r * 0.7, outline=lighter(border, 0.5), width=2)
    if title_band:
        p.rrect(14, 14, pw - 14, 14 + title_band, r * 0.7, fill=lighter(border, 0.55))
    return p


def dark_panel(pw, ph, r=None):
    p = Pic(pw, ph)
    r = r if r is not None else min(pw, ph) * 0.08
    p.rrect(4, 4, pw - 4, ph - 4, r, fill=(50, 40, 80, 215), outline=(255, 200, 220), width=5)
    p.rrect(16, 16, pw - 16, ph - 16, r * 0.7, outline=(255, 255, 255, 90), width=2)
    return p


# ---------------------------------------------------------------- products

def product_picture(song):
    sid, name, wrap, _reading, kind, _exp, _recipe, _desc = song
    n = 280
    col = KIND_COLORS[kind]
    if kind == 5:  # the all-round songs take turns in three colours
        col = (KIND_COLORS[5], (246, 206, 120), (140, 214, 220))[sid % 3]
    rng = random.Random(5000 + sid)
    p = Pic(n, n)
    p.rrect(0, 0, n, n, 24, fill=darker(col, 0.3))
    p.rrect(6, 6, n - 6, n - 6, 20, fill=lighter(col, 0.25))
    pattern = sid % 4

    def draw_pattern(q):
        if pattern == 0:
            for i in range(8):
                q.rect(6, 6 + i * 34, n - 6, 6 + i * 34 + 14, fill=lighter(col, 0.45))
        elif pattern == 1:
            for _ in range(16):
                q.circle(rng.uniform(20, n - 20), rng.uniform(20, n - 20), rng.uniform(6, 18),
                         fill=lighter(col, 0.55))
        elif pattern == 2:
            for i in range(-4, 8):
                q.poly([(i * 40, 6), (i * 40 + 20, 6), (i * 40 + 140, n - 6), (i * 40 + 120, n - 6)],
                       fill=lighter(col, 0.45))
        else:
            for _ in range(9):
                q.star(rng.uniform(24, n - 24), rng.uniform(24, n - 24), rng.uniform(8, 16),
                       fill=lighter(col, 0.6))
    p.clip_rrect(6, 6, n - 6, n - 6, 20, draw_pattern)
    p.rrect(6, 6, n - 6, n - 6, 20, outline=WHITE, width=5)
    # the disc
    p.circle(n * 0.62, n * 0.45, 86, fill=(60, 54, 80))
    for r in (74, 60, 46):
        p.circle(n * 0.62, n * 0.45, r, outline=(90, 84, 112), width=2)
    p.circle(n * 0.62, n * 0.45, 30, fill=col, outline=WHITE, width=3)
    p.circle(n * 0.62, n * 0.45, 6, fill=lighter(col, 0.6))
    if kind <= 4:
        draw_instrument(p, kind, n * 0.3, n * 0.42, 110)
    else:
        note(p, n * 0.26, n * 0.4, 110, fill=WHITE, double=True)
        note(p, n * 0.26, n * 0.4, 96, fill=darker(col, 0.4), double=True)
    # title band
    lines = [name] if not wrap else [name[:wrap], name[wrap:]]
    band_top = n - 24 - 34 * len(lines) - 14
    p.rrect(14, band_top, n - 14, n - 14, 14, fill=(255, 255, 255, 225))
    for i, ln in enumerate(lines):
        p.text(n / 2, band_top + 24 + i * 34, ln, 28, fill=INK, max_width=n - 44)
    p.rrect(14, 14, 84, 46, 12, fill=(255, 255, 255, 220))
    p.text(49, 30, "No.%d" % sid, 18, fill=darker(col, 0.5), max_width=64)
    return p


def product_dummy():
    n = 280
    p = Pic(n, n)
    p.rrect(0, 0, n, n, 24, fill=(150, 150, 165))
    p.rrect(6, 6, n - 6, n - 6, 20, fill=(215, 215, 225), outline=WHITE, width=5)
    p.circle(n / 2, n * 0.45, 86, fill=(120, 118, 135))
    p.circle(n / 2, n * 0.45, 30, fill=(215, 215, 225), outline=WHITE, width=3)
    p.text(n / 2, n * 0.45, "？", 110, fill=WHITE, stroke=4, stroke_fill=(120, 118, 135))
    p.text(n / 2, n - 44, "まだ知らない曲", 26, fill=(110, 108, 125))
    return p


def product_all_scores():
    """The picture of the shop's all-scores offer (product id 100)."""
    n = 280
    col = (246, 206, 120)
    p = Pic(n, n)
    p.rrect(0, 0, n, n, 24, fill=darker(col, 0.3))
    p.rrect(6, 6, n - 6, n - 6, 20, fill=lighter(col, 0.25), outline=WHITE, width=5)
    for i, dx in enumerate((-56, 0, 56)):
        cx, cy = n / 2 + dx, n * 0.42 - (12 if i == 1 else 0)
        p.circle(cx, cy, 58, fill=(60, 54, 80), outline=WHITE, width=3)
        p.circle(cx, cy, 20, fill=(KIND_COLORS[1], KIND_COLORS[2], KIND_COLORS[3])[i], outline=WHITE, width=2)
    p.rrect(14, n - 74, n - 14, n - 14, 14, fill=(255, 255, 255, 225))
    p.text(n / 2, n - 44, "全曲セット", 28, fill=INK, max_width=n - 44)
    return p


# ---------------------------------------------------------------- backgrounds

def stage_background():
    w, h = 640, 1136
    p = Pic(w, h)
    p.vgradient(0, 0, w, h * 0.72, (72, 62, 128), (196, 140, 186))
    p.vgradient(0, h * 0.72, w, h, (150, 104, 96), (112, 76, 80))
    rng = random.Random(11)
    for _ in range(40):
        p.circle(rng.uniform(0, w), rng.uniform(0, h * 0.5), rng.uniform(1.5, 4), fill=(255, 250, 230, 200))
    for i, col in enumerate([(255, 200, 220, 70), (200, 220, 255, 70), (255, 240, 180, 70)]):
        x = 120 + i * 200
        p.poly([(x - 30, 0), (x + 30, 0), (x + 180 - i * 90, h * 0.76), (x - 200 + i * 90, h * 0.76)], fill=col)
    for i in range(9):
        y = h * 0.72 + i * 40
        p.line([(0, y), (w, y)], fill=(128, 88, 84), width=3)
    p.rect(0, h * 0.72 - 8, w, h * 0.72 + 6, fill=(230, 190, 170))
    for side in (0, 1):
        x0 = 0 if side == 0 else w - 90
        p.rect(x0, 0, x0 + 90, h * 0.74, fill=(200, 80, 110))
        for k in range(4):
            xx = x0 + 12 + k * 22
            p.line([(xx, 0), (xx + (8 if side == 0 else -8), h * 0.74)], fill=(170, 60, 92), width=6)
    p.rect(0, 0, w, 52, fill=(190, 70, 100))
    for k in range(16):
        p.ellipse(k * 42 - 10, 30, k * 42 + 52, 76, fill=(190, 70, 100))
    for k in range(3):
        p.rrect(180 + k * 110, h * 0.8 + (k % 2) * 30, 250 + k * 110, h * 0.8 + 70 + (k % 2) * 30, 14,
                fill=(70, 56, 70))
    return p


def night_background():
    w, h = 640, 1136
    p = Pic(w, h)
    p.vgradient(0, 0, w, h, (40, 44, 100), (168, 120, 190))
    rng = random.Random(23)
    for _ in range(90):
        p.circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(1.2, 3.5), fill=(255, 255, 240, 210))
    for _ in range(8):
        p.star(rng.uniform(30, w - 30), rng.uniform(30, h * 0.8), rng.uniform(8, 16), fill=(255, 240, 190, 220))
    p.circle(510, 170, 70, fill=(255, 246, 210))
    p.circle(540, 150, 62, fill=(64, 62, 120))
    for i in range(5):
        p.circle(80 + i * 130, h + 40, 150, fill=(120, 90, 160, 120))
    return p


def shop_background():
    w, h = 640, 1136
    p = Pic(w, h)
    p.vgradient(0, 0, w, h, (168, 110, 90), (110, 70, 72))
    for i in range(0, w, 64):
        p.line([(i, 0), (i, h)], fill=(150, 96, 80), width=3)
    for k, y in enumerate((250, 560, 860)):
        p.rect(30, y, w - 30, y + 22, fill=(226, 176, 130))
        p.rect(30, y + 22, w - 30, y + 30, fill=(120, 76, 64))
        for j in range(5):
            x = 80 + j * 120
            m = (j + k) % 4 + 1
            glow = Pic(120, 120)
            draw_instrument(glow, m, 60, 60, 100)
            op = glow.final().resize((120 * SS, 120 * SS))
            alpha = op.getchannel("A").point(lambda a: a * 55 // 100)
            op.putalpha(alpha)
            p.img.alpha_composite(op, (int((x - 60) * SS), int((y - 110) * SS)))
    p.rect(0, h - 120, w, h, fill=(96, 60, 64))
    for i in range(12):
        p.heart(30 + i * 55, 40 + (i % 2) * 30, 14, fill=(255, 190, 205, 130))
    return p


# ---------------------------------------------------------------- the picture list

def tab_button(caption, icon, active, offset, width, height):
    pw, ph = width * 2, height * 2
    p = Pic(pw, ph)
    col = (255, 150, 180) if active else (190, 176, 220)
    x0, x1 = offset * 2, pw - 4
    p.rrect(x0, 6, x1, ph - 2, 30, fill=darker(col, 0.35))
    p.rrect(x0, 2, x1, ph - 8, 30, fill=col, outline=WHITE, width=4)
    icon(p, (x0 + x1) / 2, 48, 56)
    p.text((x0 + x1) / 2, 98, caption, 26, fill=WHITE, stroke=3, stroke_fill=darker(col, 0.5),
           max_width=x1 - x0 - 16)
    if active:
        p.star(x1 - 20, 22, 14, fill=(255, 246, 170))
    return p


def icon_card(p, cx, cy, s):
    p.rrect(cx - s * 0.32, cy - s * 0.45, cx + s * 0.32, cy + s * 0.45, s * 0.1, fill=WHITE)
    p.rrect(cx - s * 0.25, cy - s * 0.38, cx + s * 0.25, cy + s * 0.38, s * 0.08, fill=(255, 200, 215))
    p.heart(cx, cy, s * 0.2, fill=ROSE)


def icon_note(p, cx, cy, s):
    note(p, cx - s * 0.3, cy, s * 0.8, fill=WHITE, double=True)


def icon_shop(p, cx, cy, s):
    p.rrect(cx - s * 0.4, cy - s * 0.1, cx + s * 0.4, cy + s * 0.42, s * 0.08, fill=WHITE)
    p.poly([(cx - s * 0.5, cy - s * 0.1), (cx - s * 0.3, cy - s * 0.42), (cx + s * 0.3, cy - s * 0.42),
            (cx + s * 0.5, cy - s * 0.1)], fill=(255, 230, 150))
    p.heart(cx, cy + s * 0.16, s * 0.18, fill=ROSE)


def icon_info(p, cx, cy, s):
    p.circle(cx, cy, s * 0.42, fill=WHITE)
    p.text(cx, cy + 1, "i", s * 0.6, fill=(140, 120, 200))


def icon_heart(p, cx, cy, s):
    p.heart(cx, cy, s * 0.42, fill=ROSE, outline=WHITE, width=s * 0.06)


def icon_dia(p, cx, cy, s):
    p.diamond(cx, cy, s * 0.42)


def icon_material(m):
    def f(p, cx, cy, s):
        draw_instrument(p, m, cx, cy, s * 0.95)
    return f


def icon_materials(p, cx, cy, s):
    for k, (dx, dy) in enumerate(((-0.22, -0.2), (0.22, -0.2), (-0.22, 0.22), (0.22, 0.22))):
        draw_instrument(p, k + 1, cx + dx * s, cy + dy * s, s * 0.5)


def icon_arrow(direction):
    def f(p, cx, cy, s):
        d = -1 if direction == "l" else 1
        p.poly([(cx + d * s * 0.35, cy), (cx - d * s * 0.2, cy - s * 0.38), (cx - d * s * 0.2, cy + s * 0.38)],
               fill=WHITE)
    return f


def icon_speaker(on):
    def f(p, cx, cy, s):
        p.rect(cx - s * 0.4, cy - s * 0.14, cx - s * 0.2, cy + s * 0.14, fill=WHITE)
        p.poly([(cx - s * 0.2, cy - s * 0.14), (cx + s * 0.05, cy - s * 0.38), (cx + s * 0.05, cy + s * 0.38),
                (cx - s * 0.2, cy + s * 0.14)], fill=WHITE)
        if on:
            for r in (0.22, 0.36):
                p.d.arc(p.box(cx - s * r + s * 0.05, cy - s * r, cx + s * r + s * 0.05, cy + s * r), -50, 50,
                        fill=WHITE, width=int(s * 0.07 * SS))
        else:
            p.line([(cx + s * 0.15, cy - s * 0.18), (cx + s * 0.42, cy + s * 0.18)], fill=WHITE, width=s * 0.08)
            p.line([(cx + s * 0.15, cy + s * 0.18), (cx + s * 0.42, cy - s * 0.18)], fill=WHITE, width=s * 0.08)
    return f


def icon_crown(p, cx, cy, s):
    p.poly([(cx - s * 0.42, cy + s * 0.3), (cx - s * 0.42, cy - s * 0.25), (cx - s * 0.2, cy),
            (cx, cy - s * 0.4), (cx + s * 0.2, cy), (cx + s * 0.42, cy - s * 0.25), (cx + s * 0.42, cy + s * 0.3)],
           fill=(255, 226, 120), outline=WHITE, width=s * 0.05)


def icon_share(p, cx, cy, s):
    pts = [(cx - s * 0.3, cy), (cx + s * 0.28, cy - s * 0.3), (cx + s * 0.28, cy + s * 0.3)]
    p.line([pts[0], pts[1]], fill=WHITE, width=s * 0.08)
    p.line([pts[0], pts[2]], fill=WHITE, width=s * 0.08)
    for x, y in pts:
        p.circle(x, y, s * 0.14, fill=WHITE)


def share_wait_button(w, h, color):
    """The share button while the hour's wait runs: icon and caption above, and
    below them an empty well where the game writes the countdown (its middle
    at half the width, 0.72 of the height from the top)."""
    pw, ph = w * 2, h * 2
    p = Pic(pw, ph)
    r = min(ph, pw) * 0.32
    m = 3
    p.rrect(m, m + 3, pw - m, ph - m, r, fill=darker(color, 0.35))
    p.rrect(m, m, pw - m, ph - m - 4, r, fill=color, outline=WHITE, width=4)
    p.rrect(m + 8, m + 7, pw - m - 8, m + (ph - 2 * m) * 0.42, r * 0.7, fill=lighter(color, 0.35))
    icon_share(p, pw * 0.2, ph * 0.3, ph * 0.36)
    p.text(pw * 0.62, ph * 0.3, "シェア", ph * 0.24, fill=WHITE, stroke=3, stroke_fill=darker(color, 0.45),
           max_width=pw * 0.5)
    p.rrect(16, ph * 0.56, pw - 16, ph * 0.88, ph * 0.12, fill=darker(color, 0.3))
    return p


def icon_voice(p, cx, cy, s):
    draw_mic(p, cx - s * 0.08, cy, s * 0.9)
    note(p, cx + s * 0.3, cy - s * 0.05, s * 0.5, fill=WHITE)


def make_all(root):
    out = Writer(root)
    img = "Images/"

    # --- tab bar: four tabs of 80 design units side by side across the 320-unit width
    tabs = [("func_chara", "ステージ", icon_card, 2, 80, 80), ("func_recipe", "作曲", icon_note, 2, 80, 76),
            ("func_shop", "ショップ", icon_shop, 2, 80, 76), ("func_info", "インフォ", icon_info, 2, 80, 80)]
    for name, caption, icon, offset, width, height in tabs:
        out.save(img + "common/bottom_buttons/%s.png" % name, tab_button(caption, icon, False, offset, width, height))
        out.save(img + "common/bottom_buttons/%s_on.png" % name, tab_button(caption, icon, True, offset, width, height))

    # --- common
    out.save(img + "common/common_bg_window.png", window(180, 180, fill=(255, 255, 255, 240), r=26))
    p = Pic(640, 1136, bg=(40, 30, 60, 170))
    p.circle(320, 560, 90, fill=(255, 255, 255, 40))
    for k in range(8):
        a = math.radians(k * 45)
        p.circle(320 + 60 * math.cos(a), 560 + 60 * math.sin(a), 10 + k * 1.5, fill=(255, 190, 210, 120 + k * 16))
    p.text(320, 700, "通信中…", 40, fill=WHITE)
    p.text(320, 752, "しばらくお待ちください", 26, fill=(255, 220, 230))
    out.save(img + "common/common_loading_image.png", p, colors=48)
    p = Pic(60, 60)
    icon_heart(p, 30, 31, 62)
    out.save(img + "common/common_money_icon.png", p, colors=32)
    p = Pic(60, 60)
    icon_dia(p, 30, 30, 62)
    out.save(img + "common/common_purchase_icon.png", p, colors=32)
    p = Pic(360, 280)
    for k, (x, y, s) in enumerate(((110, 150, 130), (240, 110, 110), (280, 210, 70), (70, 60, 60))):
        note(p, x, y, s, fill=(255, 230, 240), double=(k == 0))
    for x, y in ((40, 220), (320, 50), (180, 30), (200, 250)):
        p.star(x, y, 16, fill=(255, 246, 170))
    out.save(img + "common/creation_anim_icon.png", p, colors=32)
    out.save(img + "common/detail_tweet_button_active.png",
             button(100, 70, "シェア", (120, 190, 240), sub="Exp2倍", icon=icon_share))
    out.save(img + "common/detail_tweet_button_wait.png", share_wait_button(100, 70, (175, 175, 190)))
    p = Pic(60, 60)
    p.circle(30, 30, 27, fill=(210, 214, 230), outline=WHITE, width=3)
    p.circle(30, 30, 20, outline=(236, 230, 250), width=2)
    p.d.pieslice(p.box(5, 5, 55, 55), 200, 250, fill=(255, 220, 240))
    p.d.pieslice(p.box(5, 5, 55, 55), 20, 60, fill=(200, 240, 255))
    p.circle(30, 30, 8, fill=(150, 140, 190), outline=WHITE, width=2)
    out.save(img + "common/feed_plate.png", p, colors=32)
    for m, (_jp, short) in cd.MATERIALS.items():
        p = Pic(240, 240)
        draw_instrument(p, m, 120, 122, 220)
        out.save(img + "common/material_type_icons/material_%s.png" % short, p, colors=48)
    for name, icon, col in (("money_window", icon_heart, (255, 214, 226)), ("money_window2", icon_dia, (206, 232, 255))):
        p = Pic(320, 48)
        p.rrect(2, 2, 316, 40, 19, fill=(60, 44, 80, 200), outline=col, width=3)
        icon(p, 62, 21, 40)
        out.save(img + "common/%s.png" % name, p, colors=32)

    # --- evolution
    p = Pic(244, 282)
    p.rrect(2, 2, 242, 280, 22, fill=(255, 255, 255, 90), outline=WHITE, width=8)
    p.rrect(14, 14, 230, 268, 16, outline=(255, 255, 255, 160), width=3)
    for x, y in ((20, 20), (224, 20), (20, 262), (224, 262)):
        p.star(x, y, 14, fill=WHITE)
    out.save(img + "evolve/card_frame.png", p, colors=16)
    gacha = [("ガチャ", (120, 150, 240), "ノーマル"), ("上級ガチャ", (240, 130, 150), "レアが出やすい"),
             ("スペシャル", (240, 190, 80), "未登場カード")]
    for i, (cap, col, sub) in enumerate(gacha, 1):
        out.save(img + "evolve/evolve_gacha_button%d.png" % i, button(100, 50, cap, col, sub=sub))
    out.save(img + "evolve/evolve_gacha_button4.png", button(100, 50, "支払う", (250, 150, 120)))
    p = Pic(224, 124)
    p.rrect(18, 18, 206, 106, 40, fill=(255, 255, 255, 200))
    p.soft_glow(7)
    out.save(img + "evolve/evolve_gacha_button_effect.png", p, colors=24)
    out.save(img + "evolve/evolve_gacha_button_fix.png", button(100, 50, "決定", (120, 200, 160), sub="カードを引く"))
    p = Pic(200, 100)
    p.rrect(4, 4, 196, 96, 30, fill=(60, 50, 70, 190))
    p.text(100, 50, "足りない", 34, fill=(255, 200, 200))
    out.save(img + "evolve/evolve_gacha_button_not_enough.png", p, colors=24)
    p = Pic(92, 42)
    p.rrect(2, 2, 90, 40, 18, fill=(255, 110, 130), outline=WHITE, width=3)
    p.text(46, 21, "NEW", 24, fill=WHITE)
    out.save(img + "evolve/evolve_not_registered_icon.png", p, colors=16)

    # --- info
    p = Pic(500, 170)
    p.rrect(6, 14, 494, 160, 40, fill=(255, 250, 240, 240), outline=(240, 160, 190), width=6)
    p.rrect(20, 26, 480, 148, 30, outline=(255, 210, 225), width=2)
    for x in (40, 460):
        note(p, x, 86, 44, fill=(240, 160, 190))
    out.save(img + "info/chara_name.png", p, colors=32)
    out.save(img + "info/info_bg.jpg", night_background(), jpeg=True)
    out.save(img + "info/info_button_chara.png", button(100, 56, "カード図鑑", (255, 150, 180), icon=icon_card))
    out.save(img + "info/info_button_product.png", button(100, 56, "曲図鑑", (150, 190, 245), icon=icon_note))
    out.save(img + "info/info_button_latest_velune.png", button(120, 40, "最新情報", (150, 210, 170), sub="ヴェルーン公式"))
    out.save(img + "info/info_button_app.png", button(120, 40, "アプリ一覧", (200, 170, 235)))
    out.save(img + "info/info_button_clear.png", button(50, 50, "クリア", (246, 196, 80), icon=None, sub="特典"))
    out.save(img + "info/info_button_sound_off.png", button(110, 30, "サウンドOFF", (170, 160, 190), icon=icon_speaker(False)))
    out.save(img + "info/info_button_sound_on.png", button(110, 30, "サウンドON", (250, 160, 120), icon=icon_speaker(True)))
    p = Pic(520, 134)
    p.rrect(4, 8, 420, 126, 40, fill=(255, 255, 255, 230), outline=(200, 170, 235), width=6)
    p.text(212, 66, "インフォメーション", 46, fill=(120, 96, 170), max_width=380)
    p.star(470, 40, 22, fill=(255, 240, 170))
    p.star(496, 96, 14, fill=(255, 240, 170))
    out.save(img + "info/info_title.png", p, colors=32)
    out.save(img + "info/voice_button.png", button(100, 50, "ボイス", (250, 150, 180), icon=icon_voice))

    # --- field
    p = Pic(364, 76)
    p.rrect(2, 2, 362, 74, 30, fill=(60, 44, 80, 210), outline=(255, 220, 150), width=4)
    p.text(46, 30, "NEXT", 22, fill=(255, 230, 160))
    p.text(310, 30, "Exp", 22, fill=(255, 230, 160))
    out.save(img + "main/bar_window.png", p, colors=32)
    out.save(img + "main/farm_feed_button.png", button(86, 74, "ライブ", (255, 140, 170), sub="曲を演奏", radius=40))
    out.save(img + "main/farm_feed_cancel.png", tape_button(110, 50, "閉じる", (200, 210, 240)))
    out.save(img + "main/farm_recover_button.png", button(143, 60, "CD回復", (130, 200, 240), sub="ダイヤ1個", icon=icon_dia))
    out.save(img + "main/live_window.png", window(700, 600, fill=(255, 246, 240, 235), title_band=70))
    p = Pic(120, 72)
    p.rrect(2, 2, 118, 70, 18, fill=(90, 60, 90, 215), outline=(255, 170, 170), width=3)
    p.text(60, 36, "素材不足", 26, fill=(255, 200, 200))
    out.save(img + "main/not_enought_material_msg.png", p, colors=24)
    for k in range(1, 6):
        p = Pic(120, 120)
        r = 22 + k * 6
        col = mix((255, 150, 180), (250, 200, 80), (k - 1) / 4)
        p.heart(60, 62, r + 4, fill=WHITE)
        p.heart(60, 62, r, fill=col)
        p.heart(52, 54, r * 0.35, fill=lighter(col, 0.6))
        if k >= 3:
            p.star(60 + r * 0.9, 62 - r * 0.8, 6 + k * 2, fill=(255, 250, 200))
        if k == 5:
            p.star(60 - r * 0.9, 62 - r * 0.7, 10, fill=(255, 250, 200))
        out.save(img + "main/prize_money/prize_money%d.png" % k, p, colors=32)
    p = Pic(100, 80)
    p.rrect(2, 2, 98, 78, 22, fill=(255, 120, 150), outline=WHITE, width=4)
    p.text(50, 28, "BOOST", 22, fill=WHITE)
    p.text(50, 56, "Exp×2", 20, fill=(255, 246, 170))
    out.save(img + "main/share_boost_running_icon.png", p, colors=24)
    for name, cap in (("exp", "Exp順"), ("id", "No.順"), ("kana", "名前順")):
        out.save(img + "main/sort_button_%s.png" % name, button(85, 40, cap, (190, 170, 236)))
    out.save(img + "main/main_recording_bg.jpg", stage_background(), jpeg=True)

    # --- banner placeholder
    p = Pic(640, 100)
    p.vgradient(0, 0, 640, 100, (255, 220, 232), (236, 200, 240))
    p.text(320, 38, "Velune Card", 34, fill=(150, 100, 170))
    p.text(320, 76, "ヴェルーンからのお知らせ", 22, fill=(150, 100, 170))
    out.save(img + "norte/norte_adarea.png", p, colors=32)

    # --- products
    for song in cd.SONGS:
        out.save(img + "products/product%d.png" % song[0], product_picture(song), colors=64)
    out.save(img + "products/product_dummy.png", product_dummy(), colors=32)
    out.save(img + "products/product100.png", product_all_scores(), colors=64)

    # --- creation
    p = Pic(640, 240)
    p.rrect(40, 20, 600, 220, 50, fill=(70, 60, 100, 220), outline=(180, 170, 210), width=6)
    p.text(320, 96, "作曲失敗…", 64, fill=(210, 210, 236))
    p.text(320, 170, "楽譜と組み合わせがちがったようだ", 26, fill=(200, 196, 226))
    out.save(img + "recipe/creation_failed_image.png", p, colors=32)
    for name, sign, col in (("dec_button", "－", (150, 180, 240)), ("inc_button", "＋", (255, 150, 170))):
        p = Pic(60, 60)
        p.circle(30, 31, 27, fill=darker(col, 0.3))
        p.circle(30, 29, 27, fill=col, outline=WHITE, width=3)
        p.rect(16, 26, 44, 33, fill=WHITE)
        if sign == "＋":
            p.rect(26, 15, 34, 43, fill=WHITE)
        out.save(img + "recipe/%s.png" % name, p, colors=24)
    out.save(img + "recipe/exec_cooking_button.png", button(150, 70, "作曲する", (255, 140, 170), sub="素材を使って新曲を作る",
                                                             icon=icon_note, radius=40))
    out.save(img + "recipe/score_button.png", button(70, 70, "楽譜", (246, 196, 90), icon=None, sub="ヒント", radius=30))
    out.save(img + "recipe/recipe_sort_unknown.png", button(90, 70, "未入手", (250, 160, 170), sub="作っていない曲"))
    out.save(img + "recipe/recipe_sort_obtain.png", button(90, 70, "すべて", (160, 190, 240), sub="見つけた楽譜"))
    p = window(560, 580, fill=(255, 250, 244, 225), title_band=0)
    out.save(img + "recipe/recipe_window.png", p)
    p = Pic(640, 1336)
    p.rrect(0, 0, 640, 1336, 0, fill=(60, 46, 86, 235))
    p.rrect(16, 16, 624, 1320, 30, outline=(255, 200, 220), width=6)
    for y in range(80, 1300, 160):
        p.line([(40, y), (600, y)], fill=(255, 255, 255, 30), width=2)
    for x, y in ((60, 60), (580, 60), (60, 1276), (580, 1276)):
        note(p, x, y, 50, fill=(255, 200, 220))
    out.save(img + "recipe/recoding_frame.png", p, colors=32)

    # --- shop
    out.save(img + "shopping/shopping_bg.jpg", shop_background(), jpeg=True)
    for m in range(1, 5):
        col = KIND_COLORS[m]
        p = Pic(90, 120)
        p.rrect(3, 5, 87, 117, 20, fill=darker(col, 0.35))
        p.rrect(3, 3, 87, 113, 20, fill=col, outline=WHITE, width=4)
        draw_instrument(p, m, 45, 48, 64)
        p.text(45, 96, "LVUP", 22, fill=WHITE, stroke=2, stroke_fill=darker(col, 0.5))
        out.save(img + "shopping/shopping_%d.png" % m, p, colors=48)
    out.save(img + "shopping/daiya_buy_button.png", button(100, 45, "ダイヤ購入", (120, 190, 245), icon=icon_dia))
    out.save(img + "shopping/heart_buy_button.png", button(80, 45, "ハート", (255, 150, 180), icon=icon_heart, sub="購入"))
    out.save(img + "shopping/material_buy_button.png", button(150, 60, "素材購入", (150, 210, 170), sub="30個ずつ買える"))
    # The material dialog writes the price on these two; they carry only the currency's icon.
    out.save(img + "shopping/material_purchase_by_heart.png", button(100, 50, "", (255, 150, 180), icon=icon_heart))
    out.save(img + "shopping/material_purchase_by_dia.png", button(100, 50, "", (120, 190, 245), icon=icon_dia))
    out.save(img + "shopping/music_buy_button.png", button(55, 55, "楽譜", (246, 196, 90), sub="ブック", radius=22))
    out.save(img + "shopping/special_item_button.png", button(100, 45, "スペシャル", (240, 150, 200), sub="特殊アイテム"))

    # --- util
    tapes = (("cancel", "キャンセル", (210, 210, 225)), ("close", "閉じる", (200, 210, 240)),
             ("no", "やめる", (210, 210, 225)), ("ok", "OK", (255, 200, 150)),
             ("purchase", "購入", (255, 180, 200)), ("select", "これにする", (190, 230, 190)))
    for name, cap, col in tapes:
        out.save(img + "util/button_tape/tape_button_%s.png" % name, tape_button(100, 50, cap, col), colors=32)
    p = Pic(120, 36)
    p.rrect(2, 2, 118, 34, 16, fill=(60, 44, 80, 200), outline=(255, 220, 150), width=2)
    out.save(img + "util/category_window_small.png", p, colors=16)
    p = dark_panel(640, 220)
    out.save(img + "util/cocos_dialog.png", p, colors=32)
    p = Pic(160, 340)
    p.rrect(14, 14, 146, 326, 30, fill=(255, 255, 255, 200))
    p.soft_glow(8)
    out.save(img + "util/command_button_flash_effect_white.png", p, colors=24)
    p = Pic(140, 140)
    p.rrect(4, 4, 136, 136, 24, fill=(200, 196, 220), outline=WHITE, width=5)
    p.text(70, 72, "？", 90, fill=WHITE, stroke=3, stroke_fill=(150, 140, 180))
    out.save(img + "util/common_hatena.png", p, colors=24)
    p = Pic(500, 14)
    p.rrect(0, 4, 500, 10, 3, fill=(255, 200, 220, 220))
    for x in range(20, 500, 60):
        p.circle(x, 7, 5, fill=(255, 255, 255, 230))
    out.save(img + "util/common_separete_line.png", p, colors=16)
    p = Pic(20, 500)
    p.rrect(7, 0, 13, 500, 3, fill=(230, 170, 190, 220))
    out.save(img + "util/common_separete_line_h.png", p, colors=16)
    p = Pic(250, 60)
    p.rrect(2, 2, 248, 58, 22, fill=(60, 44, 80, 215), outline=(255, 220, 235), width=3)
    out.save(img + "util/common_window.png", p, colors=16)
    p = Pic(640, 28)
    p.rect(0, 10, 640, 18, fill=(240, 160, 190))
    for x in range(0, 640, 32):
        p.heart(x + 16, 14, 8, fill=(255, 255, 255))
    out.save(img + "util/common_window_line.png", p, colors=16)
    p = Pic(244, 282)
    p.rrect(8, 8, 236, 274, 20, fill=(150, 130, 210), outline=WHITE, width=6)
    p.clip_rrect(8, 8, 236, 274, 20, lambda q: [
        q.line([(i * 30, 8), (i * 30 + 180, 274)], fill=(166, 148, 222), width=10) for i in range(-6, 12)])
    p.rrect(8, 8, 236, 274, 20, outline=WHITE, width=6)
    p.circle(122, 132, 66, fill=(255, 255, 255, 230))
    p.text(122, 134, "？", 90, fill=(150, 130, 210))
    p.text(122, 238, "VELUNE", 24, fill=WHITE)
    out.save(img + "util/hatena_icon_300.png", p, colors=32)
    p = window(600, 560, fill=(60, 46, 86, 225), border=(255, 200, 220))
    out.save(img + "util/obj_detail_window.png", p, colors=32)
    for d in ("l", "r"):
        p = Pic(100, 100)
        p.circle(50, 52, 44, fill=(150, 120, 190))
        p.circle(50, 50, 44, fill=(200, 170, 236), outline=WHITE, width=4)
        icon_arrow(d)(p, 50 + (4 if d == "r" else -4), 50, 70)
        out.save(img + "util/paging_arrow_%s.png" % d, p, colors=24)
    out.save(img + "util/simple_dummy_poly.png", Image.new("RGBA", (16, 16), (255, 255, 255, 0)))
    out.save(img + "util/simple_white_poly.png", Image.new("RGBA", (16, 16), (255, 255, 255, 255)))
    out.save(img + "util/simple_white_rect.png", Image.new("RGBA", (16, 16), (255, 255, 255, 255)))
    p = Pic(200, 58)
    p.rrect(6, 4, 194, 54, 12, outline=(220, 60, 80), width=5)
    p.text(100, 30, "済", 40, fill=(220, 60, 80))
    p.text(46, 30, "★", 20, fill=(220, 60, 80))
    p.text(154, 30, "★", 20, fill=(220, 60, 80))
    out.save(img + "util/zumi_icon.png", p, colors=16)

    # --- cards
    for card in cd.CARDS:
        cls, cid = card[0], card[1]
        text = cd.RARITY_TEXT[cls]
        out.save(img + "characters/%s/character_%s_%02d.png" % (text, text, cid), card_art.card_picture(card), colors=card_art.COLORS)
    return out.written


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_pictures.py ASSETS_DIR\n")
        sys.exit(1)
    written = make_all(sys.argv[1])
    print("make_pictures: %d pictures" % len(written))


if __name__ == "__main__":
    main()
