"""The four instruments (the material types) and the musical note, drawn on a Pic."""
import math

from picture_canvas import WHITE, darker, lighter

def draw_mic(p, cx, cy, s, col=(250, 150, 175)):
    """A handheld microphone, s = overall height."""
    outline = WHITE
    handle = [(cx - s * 0.12, cy - s * 0.05), (cx + s * 0.12, cy - s * 0.05),
              (cx + s * 0.07, cy + s * 0.48), (cx - s * 0.07, cy + s * 0.48)]
    p.poly(handle, fill=darker(col, 0.35), outline=outline, width=s * 0.035)
    p.rrect(cx - s * 0.15, cy - s * 0.1, cx + s * 0.15, cy + s * 0.02, s * 0.03, fill=col,
            outline=outline, width=s * 0.025)
    p.circle(cx, cy - s * 0.26, s * 0.23, fill=(210, 214, 226), outline=outline, width=s * 0.035)
    for i in range(-2, 3):
        p.line([(cx + i * s * 0.08, cy - s * 0.46), (cx + i * s * 0.08, cy - s * 0.06)],
               fill=(160, 164, 182), width=s * 0.012)
        p.line([(cx - s * 0.2, cy - s * 0.26 + i * s * 0.08), (cx + s * 0.2, cy - s * 0.26 + i * s * 0.08)],
               fill=(160, 164, 182), width=s * 0.012)
    p.circle(cx, cy - s * 0.26, s * 0.23, outline=outline, width=s * 0.035)
    p.circle(cx - s * 0.08, cy - s * 0.34, s * 0.05, fill=(250, 250, 255))


def draw_guitar(p, cx, cy, s, col=(110, 160, 230), bass=False, tilt=-40):
    """An electric guitar (or a longer-necked bass), its neck tilt degrees from level, s = overall size."""
    ang = math.radians(tilt)
    ca, sa = math.cos(ang), math.sin(ang)

    def rot(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)

    neck_len = 0.62 if bass else 0.5
    body_r = 0.2 if not bass else 0.19
    # body: two lobes, drawn in rotated frame approximately by circles
    bx, by = rot(-0.18 * s, 0)
    p.circle(bx, by, body_r * s + s * 0.03, fill=WHITE)
    p.circle(*rot(-0.02 * s, 0), r=body_r * s * 0.8 + s * 0.03, fill=WHITE)
    neck = [rot(0, -0.045 * s), rot(neck_len * s, -0.035 * s), rot(neck_len * s, 0.035 * s), rot(0, 0.045 * s)]
    p.poly(neck, fill=(150, 100, 60), outline=WHITE, width=s * 0.03)
    head = [rot(neck_len * s, -0.06 * s), rot((neck_len + 0.14) * s, -0.08 * s),
            rot((neck_len + 0.14) * s, 0.06 * s), rot(neck_len * s, 0.06 * s)]
    p.poly(head, fill=darker(col, 0.3), outline=WHITE, width=s * 0.025)
    p.circle(bx, by, body_r * s, fill=col)
    p.circle(*rot(-0.02 * s, 0), r=body_r * s * 0.8, fill=col)
    p.circle(*rot(-0.25 * s, -0.05 * s), r=s * 0.05, fill=lighter(col, 0.5))
    for k in (-0.16, -0.08):
        a = rot(k * s, -0.07 * s)
        b = rot(k * s, 0.07 * s)
        p.line([a, b], fill=(60, 60, 70), width=s * 0.03)
    strings = 4 if bass else 6
    for i in range(strings):
        off = (i - (strings - 1) / 2) * 0.012 * s
        p.line([rot(-0.22 * s, off), rot((neck_len + 0.02) * s, off)], fill=(236, 236, 240), width=s * 0.006)
    p.circle(*rot(-0.3 * s, 0), r=s * 0.025, fill=(60, 60, 70))


def draw_drum(p, cx, cy, s, col=(245, 160, 90)):
    """A snare drum with two sticks, s = overall size."""
    w, h = s * 0.4, s * 0.22
    top = cy - h * 0.55
    p.rrect(cx - w - s * 0.03, top - s * 0.02, cx + w + s * 0.03, cy + h * 0.8, s * 0.06, fill=WHITE)
    p.rect(cx - w, top, cx + w, cy + h * 0.6, fill=col)
    p.ellipse(cx - w, cy + h * 0.35, cx + w, cy + h * 0.85, fill=col)
    for i in range(5):
        x = cx - w + (i + 0.5) * (2 * w / 5)
        p.line([(x, top + s * 0.02), (x, cy + h * 0.75)], fill=lighter(col, 0.55), width=s * 0.02)
    p.rect(cx - w, top, cx + w, top + s * 0.04, fill=darker(col, 0.35))
    p.rect(cx - w, cy + h * 0.5, cx + w, cy + h * 0.56, fill=darker(col, 0.35))
    p.ellipse(cx - w, top - h * 0.35, cx + w, top + h * 0.35, fill=(250, 248, 240), outline=darker(col, 0.35),
              width=s * 0.025)
    for sign in (-1, 1):
        a = (cx + sign * s * 0.42, cy - s * 0.45)
        b = (cx - sign * s * 0.06, top - s * 0.02)
        p.line([a, b], fill=WHITE, width=s * 0.07)
        p.line([a, b], fill=(200, 150, 100), width=s * 0.045)
        p.circle(b[0], b[1], s * 0.035, fill=(230, 190, 140), outline=WHITE, width=s * 0.01)


def draw_instrument(p, material, cx, cy, s):
    if material == 1:
        draw_mic(p, cx, cy + s * 0.02, s)
    elif material == 2:
        draw_guitar(p, cx, cy, s * 1.05)
    elif material == 3:
        draw_drum(p, cx, cy + s * 0.05, s)
    else:
        draw_guitar(p, cx, cy, s * 1.05, col=(120, 200, 140), bass=True)


def note(p, cx, cy, s, fill, double=False):
    p.ellipse(cx - s * 0.28, cy + s * 0.18, cx + s * 0.12, cy + s * 0.46, fill=fill)
    p.rect(cx + s * 0.06, cy - s * 0.42, cx + s * 0.12, cy + s * 0.32, fill=fill)
    if double:
        p.ellipse(cx + s * 0.32, cy + s * 0.08, cx + s * 0.72, cy + s * 0.36, fill=fill)
        p.rect(cx + s * 0.66, cy - s * 0.52, cx + s * 0.72, cy + s * 0.22, fill=fill)
        p.poly([(cx + s * 0.06, cy - s * 0.42), (cx + s * 0.72, cy - s * 0.52), (cx + s * 0.72, cy - s * 0.36),
                (cx + s * 0.06, cy - s * 0.26)], fill=fill)
    else:
        p.poly([(cx + s * 0.12, cy - s * 0.42), (cx + s * 0.38, cy - s * 0.2), (cx + s * 0.34, cy - s * 0.1),
                (cx + s * 0.12, cy - s * 0.24)], fill=fill)
