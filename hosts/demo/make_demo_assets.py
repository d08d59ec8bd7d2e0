#!/usr/bin/python3
"""Makes the demo scene's picture and bitmap number font in assets/.

demo_card.png        a 240 x 336 portrait card (art drawn for a 640-pixel-wide screen)
demo_button.png      a 240 x 88 button with the caption "押してね"
demo_number.fnt/.png white digits with a dark outline, in Noto Sans CJK JP Bold
                     (fonts-noto-cjk), as an AngelCode text font with one page.
Run from anywhere; writes next to itself. The outputs are committed.
"""
import os
from PIL import Image, ImageDraw, ImageFont

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets")
FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"


def card():
    w, h = 240, 336
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        colour = (int(250 - 90 * t), int(170 + 40 * t), int(90 + 150 * t), 255)
        d.line([(0, y), (w - 1, y)], fill=colour)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=24, fill=255)
    img.putalpha(mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([6, 6, w - 7, h - 7], radius=20, outline=(255, 255, 255, 255), width=6)
    d.ellipse([60, 70, 180, 190], fill=(255, 255, 255, 220), outline=(120, 60, 140, 255), width=5)
    d.polygon([(120, 92), (134, 120), (165, 124), (142, 145), (148, 176), (120, 161), (92, 176), (98, 145),
               (75, 124), (106, 120)], fill=(240, 90, 120, 255))
    d.rectangle([30, 240, 210, 300], fill=(40, 30, 70, 200))
    img.save(os.path.join(here, "demo_card.png"))


def button():
    w, h = 240, 88
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=40, fill=(255, 120, 60, 255), outline=(255, 255, 255, 255),
                        width=5)
    font = ImageFont.truetype(FONT, 40, index=0)
    d.text((w / 2, h / 2), "押してね", font=font, anchor="mm", fill=(255, 255, 255, 255))
    img.save(os.path.join(here, "demo_button.png"))


def number_font():
    size, stroke = 44, 3
    font = ImageFont.truetype(FONT, size, index=0)
    ascent, descent = font.getmetrics()
    line_height = ascent + descent
    chars = "0123456789x,+- "
    page = Image.new("RGBA", (256, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(page)
    x, y, row_h = 1, 1, 0
    entries = []
    for ch in chars:
        advance = int(round(font.getlength(ch))) + stroke
        if ch == " ":
            entries.append((32, 0, 0, 0, 0, 0, 0, advance))
            continue
        left, top, right, bottom = font.getbbox(ch, anchor="la", stroke_width=stroke)
        gw, gh = right - left, bottom - top
        if x + gw + 1 > page.width:
            x, y, row_h = 1, y + row_h + 2, 0
        d.text((x - left, y - top), ch, font=font, anchor="la", fill=(255, 255, 255, 255),
               stroke_width=stroke, stroke_fill=(40, 20, 60, 255))
        entries.append((ord(ch), x, y, gw, gh, left, top, advance))
        x += gw + 2
        row_h = max(row_h, gh)
    page.save(os.path.join(here, "demo_number_0.png"))
    lines = [
        'info face="Noto Sans CJK JP Bold" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=%d' % (size, stroke),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_height, ascent, page.width, page.height),
        'page id=0 file="demo_number_0.png"',
        "chars count=%d" % len(entries),
    ]
    for e in entries:
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15" % e)
    with open(os.path.join(here, "demo_number.fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


os.makedirs(here, exist_ok=True)
card()
button()
number_font()
