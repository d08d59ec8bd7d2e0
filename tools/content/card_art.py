"""The card pictures: for each of the 36 cards its scene, its member's outfit and pose and
what they hold, all chosen from the card's name, inside a frame whose richness shows the
rarity class (N plain, HN trimmed, R gilded with gems and light rays, SR golden with a
glow, sparkles and a foil sheen). The picture keeps the card's shape: portrait 506 x 660,
landscape 660 x 506, square 620 x 620.
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import content_data as cd
from card_figure import Figure
from card_scenes import SCENES, flames, overlay, petals, snow
from picture_canvas import INK, SS, WHITE, Pic, darker, lighter
from picture_instruments import draw_guitar, draw_mic, note

COLORS = 160  # palette entries of a card's PNG
SIZES = {"p": (506, 660), "l": (660, 506), "s": (620, 620)}

# Frame colours, outline width around the figure and the light of each class.
RARITY = {
    1: {"frame": (120, 164, 206), "edge": (230, 240, 250), "outline": 3, "glow": None},
    2: {"frame": (64, 160, 118), "edge": (214, 246, 226), "outline": 4, "glow": None},
    3: {"frame": (118, 84, 190), "edge": (250, 214, 120), "outline": 5, "glow": (255, 240, 255)},
    4: {"frame": (206, 146, 36), "edge": (255, 246, 196), "outline": 6, "glow": (255, 226, 130)},
}
GOLD = (246, 204, 96)

# Hand positions (r units from the neck; viewer's left hand first).
MIC_SING = ((-0.42, 0.3), (1.3, 0.55))
MIC_UP = ((-0.42, 0.3), (0.95, -1.45))
WAVE = ((-0.45, 1.0), (1.25, -0.85))
HAND_CHEST = ((-0.15, 0.95), (1.25, 0.55))
HOLD_FRONT = ((-0.38, 1.05), (0.38, 1.05))
STICKS_UP = ((-1.15, -0.55), (1.15, -0.55))
STICKS_PLAY = ((-0.95, 1.25), (0.9, 1.05))

# Each card: scene, the figure's look, what it holds, and extras drawn over it.
DESIGNS = {
    # ---- n
    (1, 1): dict(scene="studio", hold="mic", look=dict(top="tee", top_color=(252, 250, 255), accent=(250, 130, 170),
                 bottom="skirt", bottom_color=(240, 120, 160), hands=WAVE, mouth="open")),
    (1, 2): dict(scene="garage", hold="guitar", look=dict(top="hoodie", top_color=(90, 130, 200), bottom="pants",
                 bottom_color=(60, 64, 96))),
    (1, 3): dict(scene="studio", hold="kit", look=dict(top="tee", top_color=(250, 160, 80), accent=WHITE,
                 bottom="shorts", bottom_color=(90, 90, 120), hands=STICKS_PLAY)),
    (1, 4): dict(scene="garage", hold="bass", look=dict(top="tee", top_color=(120, 190, 140), accent=(250, 240, 170),
                 bottom="pants", bottom_color=(90, 100, 90))),
    (1, 5): dict(scene="music_room", hold=None, extras=["notes"],
                 look=dict(top="sailor", top_color=(252, 252, 255), accent=(50, 60, 120), bottom="skirt",
                           bottom_color=(50, 60, 120), hands=HAND_CHEST, eyes="closed", mouth="open")),
    (1, 6): dict(scene="classroom", hold="notebook", extras=["desk"],
                 look=dict(top="blazer", top_color=(50, 62, 104), accent=(220, 60, 70), bottom="pants",
                           bottom_color=(50, 54, 80), legs="sit", hands=((-0.45, 1.25), (0.45, 1.3)), eyes="cool")),
    (1, 7): dict(scene="classroom", hold="sticks", extras=["desk", "spin"],
                 look=dict(top="blazer", top_color=(50, 62, 104), accent=(250, 170, 70), bottom="pants",
                           bottom_color=(50, 54, 80), hands=((-1.05, 1.1), (1.1, -0.7)), mouth="grin")),
    (1, 8): dict(scene="corridor", hold="bass_case", extras=["bun"],
                 look=dict(top="cardigan", top_color=(236, 214, 170), shirt=(250, 250, 250), bottom="pants",
                           bottom_color=(80, 90, 110), legs="sit", hands=((-0.55, 1.0), (0.6, 0.4)), mouth="yum")),
    (1, 9): dict(scene="rain_street", hold="umbrella", extras=["notes"],
                 look=dict(top="raincoat", top_color=(250, 212, 80), bottom="skirt", bottom_color=(240, 150, 180),
                           shoes=(240, 100, 130), hands=((-0.5, 1.0), (1.0, -0.2)), legs="step", mouth="open",
                           eyes="happy")),
    (1, 10): dict(scene="bedroom_morning", hold="mug",
                  look=dict(top="pajama", top_color=(170, 196, 240), accent=(120, 150, 220), bottom="pants",
                            bottom_color=(150, 176, 226), hair="messy", hands=((-0.3, -0.25), (0.95, 1.05)),
                            eyes="closed", mouth="yawn")),
    (1, 11): dict(scene="kitchen", hold="curry",
                  look=dict(top="apron", top_color=(250, 160, 80), accent=(250, 250, 245), bottom="shorts",
                            bottom_color=(90, 90, 120), hands=((-0.4, 1.05), (0.55, 0.55)), eyes="happy",
                            mouth="yum")),
    (1, 12): dict(scene="library", hold="book",
                  look=dict(top="cardigan", top_color=(110, 170, 120), shirt=(250, 246, 230), bottom="pants",
                            bottom_color=(90, 80, 70), legs="sit", glasses=True, hands=((-0.42, 0.95), (0.42, 0.95)),
                            mouth="small")),
    # ---- hn
    (2, 1): dict(scene="livehouse", hold="mic", extras=["sweat"],
                 look=dict(top="frills", top_color=(250, 140, 180), accent=(255, 240, 120), bottom="skirt",
                           bottom_color=(250, 120, 170), hands=((-0.42, 0.3), (0.25, 0.95)), mouth="open")),
    (2, 2): dict(scene="livehouse", hold="guitar", extras=["tuner"],
                 look=dict(top="jacket", top_color=(40, 44, 60), shirt=(110, 160, 230), bottom="pants",
                           bottom_color=(40, 40, 56), eyes="open")),
    (2, 3): dict(scene="livehouse", hold="kit", extras=["count"],
                 look=dict(top="vest", top_color=(210, 60, 60), shirt=WHITE, bottom="pants", bottom_color=(40, 40, 56),
                           hands=STICKS_UP, mouth="shout", eyes="fierce")),
    (2, 4): dict(scene="livehouse", hold="bass", extras=["family"],
                 look=dict(top="jacket", top_color=(60, 110, 80), shirt=(250, 240, 200), bottom="pants",
                           bottom_color=(40, 40, 56), eyes="happy", tilt=-48)),
    (2, 13): dict(scene="fes_day", hold="mic", extras=["shades"],
                  look=dict(top="tank", top_color=(255, 255, 255), bottom="shorts", bottom_color=(240, 110, 150),
                            hands=MIC_UP, legs="jump", wind=0.45, mouth="open", eyes="wink")),
    (2, 14): dict(scene="fes_day", hold="guitar", extras=["sweat_sparkle"],
                  look=dict(top="tee", top_color=(255, 255, 255), accent=(110, 160, 230), bottom="pants",
                            bottom_color=(80, 110, 170), lean=-0.25, eyes="closed", mouth="open", legs="wide", tilt=-55)),
    (2, 15): dict(scene="fes_day", hold="kit",
                  look=dict(top="tank", top_color=(250, 150, 70), bottom="shorts", bottom_color=(70, 90, 130),
                            hands=STICKS_UP, mouth="grin")),
    (2, 16): dict(scene="fes_day", hold="bass", extras=["rumble"],
                  look=dict(top="tee", top_color=(120, 200, 150), accent=WHITE, bottom="shorts",
                            bottom_color=(200, 170, 120), hat="sunhat", legs="wide", tilt=-52)),
    (2, 17): dict(scene="night_room", hold="pad",
                  look=dict(top="pajama", top_color=(240, 170, 100), accent=(200, 110, 60), bottom="pants",
                            bottom_color=(220, 150, 90), legs="sit", hands=((-0.55, 1.2), (0.5, 1.0)))),
    (2, 18): dict(scene="snow_window", hold="bass", extras=["snow"],
                  look=dict(top="coat", top_color=(240, 232, 214), accent=(220, 70, 80), bottom="pants",
                            bottom_color=(110, 90, 80), hat="beanie", eyes="closed", mouth="smile")),
    # ---- r
    (3, 5): dict(scene="starry_stage", hold="mic",
                 look=dict(top="frills", top_color=(50, 60, 130), accent=(250, 210, 90), bottom="skirt",
                           bottom_color=(40, 50, 120), hands=MIC_UP, mouth="open", wind=0.15)),
    (3, 8): dict(scene="starry_stage", hold="bass",
                 look=dict(top="coat", top_color=(60, 70, 140), accent=(230, 220, 150), bottom="pants",
                           bottom_color=(40, 44, 90), eyes="closed", tilt=-28)),
    (3, 19): dict(scene="moon_night", hold="moon_guitar",
                  look=dict(top="jacket", top_color=(64, 76, 140), shirt=(236, 240, 252), bottom="pants",
                            bottom_color=(50, 56, 100), eyes="closed", mouth="smile", tilt=-30)),
    (3, 20): dict(scene="sakura_stage", hold="mic", extras=["petals"],
                  look=dict(top="kimono", top_color=(255, 176, 204), accent=(200, 60, 110), bottom="skirt",
                            bottom_color=(250, 150, 190), hands=MIC_SING, eyes="happy", mouth="open", wind=0.2)),
    (3, 21): dict(scene="storm_stage", hold="guitar", extras=["sparks"],
                  look=dict(top="jacket", top_color=(40, 40, 52), shirt=(120, 160, 230), print=(255, 230, 120),
                            bottom="pants", bottom_color=(30, 30, 40), eyes="fierce", mouth="shout", legs="wide", tilt=-50)),
    (3, 22): dict(scene="matsuri", hold="taiko",
                  look=dict(top="happi", top_color=(60, 90, 170), accent=(220, 60, 60), bottom="pants",
                            bottom_color=(50, 50, 70), hair="hachimaki", hands=((-1.15, -0.75), (1.25, 0.9)),
                            mouth="shout", eyes="fierce", legs="wide")),
    (3, 23): dict(scene="spot_stage", hold="mic_stand",
                  look=dict(top="frills", top_color=(220, 60, 100), accent=WHITE, bottom="skirt",
                            bottom_color=(180, 40, 80), hands=((-0.9, 0.1), (0.7, 1.35)), legs="step", eyes="wink",
                            mouth="open", wind=0.3)),
    (3, 24): dict(scene="cafe", hold="acoustic", extras=["stool"],
                  look=dict(top="cardigan", top_color=(200, 168, 126), shirt=(244, 244, 250), bottom="pants",
                            bottom_color=(80, 70, 80), legs="sit", eyes="aside", mouth="smile")),
    # ---- sr
    (4, 1): dict(scene="grand_stage", hold="mic", extras=["light_dress"],
                 look=dict(top="gown", top_color=(255, 226, 160), bottom="long", bottom_color=(255, 236, 250),
                           hands=MIC_UP, mouth="open", eyes="sparkle", wind=0.25)),
    (4, 25): dict(scene="blue_fire", hold="guitar", extras=["front_fire"],
                  look=dict(top="jacket", top_color=(30, 40, 90), shirt=(120, 190, 255), bottom="pants",
                            bottom_color=(20, 24, 50), eyes="fierce", mouth="grin", legs="wide", lean=0.1, tilt=-62)),
    (4, 26): dict(scene="arena", hold="kit",
                  look=dict(top="cape", top_color=(200, 40, 60), bottom="pants", bottom_color=(40, 30, 40),
                            hair="crown", hands=STICKS_UP, mouth="grin", eyes="fierce")),
    (4, 27): dict(scene="forest", hold="bass", extras=["leaves"],
                  look=dict(top="robe", top_color=(40, 110, 74), accent=GOLD, bottom="robe", bottom_color=(30, 90, 60),
                            hat="hood", eyes="closed", mouth="smile", tilt=-50)),
    (4, 28): dict(scene="fireworks", hold="kit",
                  look=dict(top="happi", top_color=(40, 44, 120), accent=(250, 140, 60), bottom="pants",
                            bottom_color=(30, 30, 60), hair="hachimaki", hands=STICKS_UP, mouth="shout")),
    (4, 29): dict(scene="moon_night", hold="bass", extras=["moon_glow"],
                  look=dict(top="coat", top_color=(176, 188, 236), accent=(90, 120, 200), bottom="pants",
                            bottom_color=(80, 90, 140), eyes="closed", mouth="small", tilt=-32)),
}


# ---------------------------------------------------------------- held things

def guitar_frame(f, bass=False):
    """Where the instrument sits on the figure and where the hands go on it."""
    r = f.r
    s = r * (2.7 if bass else 2.45)
    cx, cy = f.at(0.15, 1.2)
    ang = math.radians(f.look.get("tilt", -40))
    ca, sa = math.cos(ang), math.sin(ang)

    def rot(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)
    strum = rot(-0.13 * s, 0.02 * s)
    fret = rot((0.52 if bass else 0.42) * s, 0)
    return cx, cy, s, strum, fret


def hold_strings(f, kind):
    bass = kind == "bass"
    _cx, _cy, _s, strum, fret = guitar_frame(f, bass)
    f.hands = [strum, fret]


def draw_held(p, f, kind, rng):
    r = f.r
    if kind in ("guitar", "bass", "moon_guitar"):
        bass = kind == "bass"
        cx, cy, s, _strum, _fret = guitar_frame(f, bass)
        col = {"tesul": (110, 160, 230), "quilo": (120, 200, 140)}.get(f.member, (200, 120, 200))
        if kind == "moon_guitar":
            overlay(p, lambda q: q.circle(cx, cy, s * 0.45, fill=(220, 230, 255)), 55)
            col = (226, 234, 255)
        if f.look.get("top_color") == (30, 40, 90):  # the blue-flame card's guitar
            col = (60, 140, 250)
        draw_guitar(p, cx, cy, s, col=col, bass=bass, tilt=f.look.get("tilt", -40))
    elif kind == "acoustic":
        cx, cy = f.at(-0.1, 1.45)
        s = r * 2.5
        ang = math.radians(-25)
        ca, sa = math.cos(ang), math.sin(ang)

        def rot(x, y):
            return (cx + x * ca - y * sa, cy + x * sa + y * ca)
        wood = (214, 160, 96)
        p.poly([rot(0.05 * s, -0.04 * s), rot(0.62 * s, -0.03 * s), rot(0.62 * s, 0.03 * s), rot(0.05 * s, 0.04 * s)],
               fill=(120, 80, 50), outline=WHITE, width=3)
        p.circle(*rot(-0.2 * s, 0), s * 0.24, fill=wood, outline=WHITE, width=3)
        p.circle(*rot(0.04 * s, 0), s * 0.19, fill=wood)
        p.circle(*rot(-0.05 * s, 0), s * 0.07, fill=(70, 46, 30))
        p.rrect(*rot(0.6 * s, -0.05 * s), *rot(0.74 * s, 0.05 * s), 3, fill=(90, 60, 40))
        for k in (-1, 0, 1):
            p.line([rot(-0.3 * s, k * 0.012 * s), rot(0.64 * s, k * 0.012 * s)], fill=(240, 240, 230), width=1.5)
        f.hands = [rot(-0.08 * s, 0.03 * s), rot(0.45 * s, 0.0)]
    elif kind == "kit":
        cx, base = f.at(0, 2.45)
        # cymbals on stands, toms, and the bass drum with the band's mark, all in front
        for side in (-1, 1):
            x = cx + side * 1.65 * r
            p.line([(x, base - 1.3 * r), (x, base + 0.9 * r)], fill=(180, 180, 190), width=r * 0.06)
            p.ellipse(x - 0.7 * r, base - 1.42 * r, x + 0.7 * r, base - 1.18 * r, fill=GOLD, outline=WHITE, width=2)
        for side in (-1, 1):
            x, y = cx + side * 0.95 * r, base - 0.55 * r
            p.rrect(x - 0.5 * r, y - 0.1 * r, x + 0.5 * r, y + 0.45 * r, 0.1 * r, fill=(220, 70, 70), outline=WHITE,
                    width=2)
            p.ellipse(x - 0.5 * r, y - 0.25 * r, x + 0.5 * r, y + 0.05 * r, fill=(250, 248, 240))
        p.circle(cx, base + 0.35 * r, 0.95 * r, fill=(240, 80, 70), outline=WHITE, width=4)
        p.circle(cx, base + 0.35 * r, 0.72 * r, fill=(250, 244, 236))
        p.text(cx, base + 0.35 * r, "VELUNE", r * 0.3, fill=(230, 80, 70))
    elif kind == "pad":
        x, y = f.at(0, 1.6)
        p.ellipse(x - 0.75 * r, y - 0.2 * r, x + 0.75 * r, y + 0.25 * r, fill=(60, 60, 70))
        p.ellipse(x - 0.65 * r, y - 0.17 * r, x + 0.65 * r, y + 0.15 * r, fill=(120, 120, 130))
    elif kind == "bass_case":
        x, y = f.at(1.1, 0.6)
        p.rrect(x - 0.45 * r, y - 1.6 * r, x + 0.45 * r, y + 1.6 * r, 0.4 * r, fill=(60, 60, 80), outline=WHITE,
                width=3)
        p.rrect(x - 0.25 * r, y - 0.2 * r, x + 0.25 * r, y + 0.2 * r, 0.08 * r, fill=(120, 200, 140))
    elif kind == "taiko":
        x, y = f.at(2.6, 1.5)
        p.rect(x - 1.0 * r, y + 0.9 * r, x + 1.0 * r, y + 1.9 * r, fill=(110, 60, 40))
        p.ellipse(x - 1.15 * r, y - 1.3 * r, x + 1.15 * r, y + 1.3 * r, fill=(170, 90, 50), outline=WHITE, width=4)
        p.ellipse(x - 0.95 * r, y - 1.15 * r, x + 0.95 * r, y + 1.15 * r, fill=(250, 236, 206))
        for k in range(10):
            a = 2 * math.pi * k / 10
            p.circle(x + math.cos(a) * 1.05 * r, y + math.sin(a) * 1.22 * r, 0.05 * r, fill=(60, 50, 40))
        p.text(x, y, "祭", r * 0.9, fill=(200, 50, 50))
    elif kind == "desk":
        pass


def draw_in_hand(p, f, kind, rng):
    """What sits in the hands, drawn over the arms."""
    r = f.r
    (lx, ly), (rx, ry) = f.hands
    if kind == "mic":
        s = r * 0.95
        draw_mic(p, lx, ly - 0.2 * s, s)
    elif kind in ("sticks", "kit"):
        for (hx, hy), side in (((lx, ly), -1), ((rx, ry), 1)):
            a = math.atan2(hy - f.ny - 0.3 * r, hx - f.nx) + side * 0.4
            if kind == "kit" and hy > f.ny + 0.8 * r:  # playing: the tips go down to the drums
                a = math.radians(90 + side * 45)
            tip = (hx + math.cos(a) * 1.1 * r, hy + math.sin(a) * 1.1 * r)
            p.line([(hx, hy), tip], fill=WHITE, width=r * 0.14)
            p.line([(hx, hy), tip], fill=(226, 186, 130), width=r * 0.09)
    elif kind == "taiko":
        for hx, hy in ((lx, ly), (rx, ry)):
            a = math.atan2(hy - f.ny, hx - f.nx)
            tip = (hx + math.cos(a) * 1.2 * r, hy + math.sin(a) * 1.2 * r)
            p.line([(hx, hy), tip], fill=WHITE, width=r * 0.2)
            p.line([(hx, hy), tip], fill=(200, 150, 100), width=r * 0.14)
    elif kind == "umbrella":
        top = (rx + 0.5 * r, ry - 1.7 * r)
        p.line([(rx, ry + 0.3 * r), top], fill=(120, 90, 90), width=r * 0.07)
        pts = []
        for k in range(13):
            a = math.radians(190 + k * 160 / 12)
            pts.append((top[0] + math.cos(a) * 1.5 * r, top[1] + 0.2 * r + math.sin(a) * 1.0 * r))
        scallop = []
        for k in range(6):
            x0 = top[0] - 1.5 * r + k * 0.5 * r
            scallop += [(x0 + 0.5 * r, top[1] + 0.25 * r), (x0 + 0.25 * r, top[1] + 0.05 * r)]
        p.poly(pts + scallop[::-1], fill=(250, 130, 170), outline=WHITE, width=3)
        for k in range(1, 6):
            p.line([top, (top[0] - 1.5 * r + k * 0.5 * r, top[1] + 0.22 * r)], fill=(230, 100, 150), width=2)
        p.circle(top[0], top[1] - 1.0 * r + 0.2 * r, 0.08 * r, fill=WHITE)
    elif kind == "book":
        cx, cy = (lx + rx) / 2, (ly + ry) / 2 - 0.1 * r
        p.poly([(cx, cy - 0.45 * r), (cx - 0.85 * r, cy - 0.55 * r), (cx - 0.85 * r, cy + 0.35 * r), (cx, cy + 0.45 * r)],
               fill=(250, 246, 236), outline=(150, 90, 70), width=3)
        p.poly([(cx, cy - 0.45 * r), (cx + 0.85 * r, cy - 0.55 * r), (cx + 0.85 * r, cy + 0.35 * r), (cx, cy + 0.45 * r)],
               fill=(250, 246, 236), outline=(150, 90, 70), width=3)
        for k in range(4):
            for side in (-1, 1):
                p.line([(cx + side * 0.15 * r, cy - 0.3 * r + k * 0.17 * r), (cx + side * 0.7 * r, cy - 0.36 * r + k * 0.17 * r)],
                       fill=(190, 180, 170), width=2)
        p.poly([(cx + 0.3 * r, cy - 0.5 * r), (cx + 0.42 * r, cy - 0.5 * r), (cx + 0.36 * r, cy - 0.8 * r)],
               fill=(120, 200, 140))  # the old pick as a bookmark
    elif kind == "notebook":
        cx, cy = (lx + rx) / 2, (ly + ry) / 2 + 0.05 * r
        p.rrect(cx - 0.75 * r, cy - 0.3 * r, cx + 0.75 * r, cy + 0.3 * r, 4, fill=WHITE, outline=(120, 140, 180), width=2)
        for k in range(3):
            p.line([(cx - 0.6 * r, cy - 0.12 * r + k * 0.12 * r), (cx + 0.55 * r, cy - 0.12 * r + k * 0.12 * r)],
                   fill=(170, 190, 230), width=2)
        note(p, cx - 0.3 * r, cy - 0.02 * r, 0.35 * r, fill=(60, 80, 140))
        p.line([(rx, ry), (rx + 0.3 * r, ry - 0.55 * r)], fill=(240, 200, 80), width=r * 0.07)
    elif kind == "curry":
        cx, cy = (lx + rx) / 2 - 0.2 * r, ly - 0.05 * r
        p.ellipse(cx - 0.95 * r, cy - 0.3 * r, cx + 0.95 * r, cy + 0.3 * r, fill=WHITE, outline=(200, 200, 210), width=2)
        p.ellipse(cx - 0.75 * r, cy - 0.45 * r, cx + 0.1 * r, cy + 0.1 * r, fill=(255, 252, 244))
        p.ellipse(cx - 0.2 * r, cy - 0.3 * r, cx + 0.8 * r, cy + 0.2 * r, fill=(210, 130, 40))
        for k in range(3):
            p.circle(cx + (0.05 + 0.22 * k) * r, cy - 0.08 * r, 0.08 * r, fill=(240, 170, 80))
        for k in range(3):  # steam
            x = cx - 0.3 * r + k * 0.3 * r
            p.line([(x, cy - 0.55 * r), (x + 0.1 * r, cy - 0.8 * r), (x, cy - 1.05 * r)], fill=(255, 255, 255), width=3)
        p.line([(rx, ry), (rx - 0.35 * r, ry + 0.45 * r)], fill=(200, 200, 210), width=r * 0.07)
    elif kind == "mug":
        p.rrect(rx - 0.25 * r, ry - 0.45 * r, rx + 0.25 * r, ry + 0.05 * r, 4, fill=(250, 250, 250),
                outline=(160, 170, 200), width=2)
        p.circle(rx + 0.3 * r, ry - 0.2 * r, 0.12 * r, outline=(250, 250, 250), width=4)
        p.line([(rx - 0.05 * r, ry - 0.55 * r), (rx + 0.05 * r, ry - 0.75 * r)], fill=WHITE, width=3)
    elif kind == "mic_stand":
        a = (lx - 0.35 * r, ly - 0.6 * r)
        b = (rx + 0.5 * r, ry + 1.2 * r)
        p.line([a, b], fill=WHITE, width=r * 0.16)
        p.line([a, b], fill=(90, 90, 100), width=r * 0.1)
        p.line([(b[0] - 0.6 * r, b[1] + 0.1 * r), (b[0] + 0.6 * r, b[1] - 0.1 * r)], fill=(90, 90, 100), width=r * 0.1)
        draw_mic(p, a[0] - 0.1 * r, a[1] - 0.05 * r, r * 0.75)


def draw_extras(p, f, design, rng, w, h):
    r = f.r
    for extra in design.get("extras", []):
        if extra == "notes":
            for k, (dx, dy) in enumerate(((1.3, -1.6), (1.9, -0.9), (-1.7, -1.3))):
                note(p, *f.at(dx, dy), r * 0.55, fill=(255, 255, 255), double=(k == 1))
        elif extra == "desk":
            x, y = f.at(0, 1.55)
            p.rect(x - 1.7 * r, y, x + 1.7 * r, y + 0.25 * r, fill=(200, 150, 100))
            p.rect(x - 1.6 * r, y + 0.25 * r, x - 1.45 * r, y + 1.8 * r, fill=(150, 150, 160))
            p.rect(x + 1.45 * r, y + 0.25 * r, x + 1.6 * r, y + 1.8 * r, fill=(150, 150, 160))
            if design["hold"] == "notebook":  # the guitar waiting beside the desk
                draw_guitar(p, x + 2.1 * r, y - 0.2 * r, r * 2.2)
        elif extra == "spin":
            p.d.arc(p.box(*f.at(0.5, -1.9), *f.at(2.2, -0.2)), 200, 330, fill=WHITE, width=int(r * 0.06 * SS))
            p.d.arc(p.box(*f.at(0.6, -1.8), *f.at(2.1, -0.3)), 210, 310, fill=(255, 240, 180), width=int(r * 0.04 * SS))
        elif extra == "bun":
            x, y = f.hands[1]
            p.ellipse(x - 0.3 * r, y - 0.25 * r, x + 0.25 * r, y + 0.12 * r, fill=(230, 170, 100))
            p.ellipse(x - 0.18 * r, y - 0.22 * r, x + 0.1 * r, y - 0.02 * r, fill=(250, 220, 170))
        elif extra == "sweat":
            x, y = f.at(1.0, -1.25)
            p.poly([(x, y - 0.25 * r), (x - 0.12 * r, y), (x + 0.12 * r, y)], fill=(170, 220, 255))
            p.circle(x, y + 0.02 * r, 0.12 * r, fill=(170, 220, 255))
        elif extra == "sweat_sparkle":
            for dx, dy in ((1.2, -1.5), (-1.3, -1.2), (1.5, -0.6)):
                p.star(*f.at(dx, dy), r * 0.2, fill=WHITE, points=4, inner=0.3)
        elif extra == "tuner":
            _cx, _cy, s, _strum, fret = guitar_frame(f)
            head = (fret[0] + 0.25 * s, fret[1] - 0.2 * s)
            p.rrect(head[0] - 0.25 * r, head[1] - 0.18 * r, head[0] + 0.25 * r, head[1] + 0.18 * r, 4,
                    fill=(40, 40, 50), outline=WHITE, width=2)
            p.text(head[0], head[1], "A", r * 0.22, fill=(120, 255, 160))
        elif extra == "count":
            x, y = f.at(0, -2.35)
            p.rrect(x - 1.6 * r, y - 0.35 * r, x + 1.6 * r, y + 0.35 * r, 0.3 * r, fill=WHITE)
            p.text(x, y, "1・2・3・4!", r * 0.4, fill=(220, 60, 60))
        elif extra == "family":
            x, y = w * 0.72, h * 0.74
            p.rrect(x - 60, y - 26, x + 60, y + 22, 8, fill=(255, 250, 220), outline=(250, 180, 80), width=3)
            p.text(x, y - 2, "キーロ♡", 24, fill=(220, 80, 110))
        elif extra == "shades":
            x, y = f.hx, f.hy - 0.75 * r
            for side in (-1, 1):
                p.ellipse(x + side * 0.42 * r - 0.3 * r, y - 0.16 * r, x + side * 0.42 * r + 0.3 * r, y + 0.18 * r,
                          fill=(60, 60, 80))
            p.line([(x - 0.15 * r, y), (x + 0.15 * r, y)], fill=(60, 60, 80), width=r * 0.06)
        elif extra == "rumble":
            for k in range(3):
                y = f.at(0, 3.45 + k * 0.18)[1]
                p.line([(f.nx - (2.2 - k * 0.4) * r, y), (f.nx + (2.2 - k * 0.4) * r, y)], fill=(250, 240, 200),
                       width=r * 0.06)
        elif extra == "snow":
            snow(p, w, h * 0.7, 24, rng)
        elif extra == "petals":
            petals(p, w, h * 0.8, 26, rng)
        elif extra == "sparks":
            for _ in range(10):
                x, y = rng.uniform(0, w), rng.uniform(0, h * 0.7)
                p.star(x, y, rng.uniform(6, 12), fill=(255, 240, 150), points=4, inner=0.25)
        elif extra == "light_dress":
            overlay(p, lambda q: [q.star(*f.at(rng.uniform(-1.4, 1.4), rng.uniform(1.2, 3.2)), r * 0.12, fill=WHITE,
                                         points=4, inner=0.3) for _ in range(18)], 230)
        elif extra == "front_fire":
            flames(p, w * 0.5, h * 0.9, w * 1.1, h * 0.16, rng, [(40, 100, 230), (100, 180, 255), (200, 240, 255)])
        elif extra == "leaves":
            for _ in range(16):
                x, y = rng.uniform(0, w), rng.uniform(0, h * 0.8)
                a = rng.uniform(0, math.pi)
                p.poly([(x + math.cos(a) * 12, y + math.sin(a) * 12), (x + math.cos(a + 1.6) * 5, y + math.sin(a + 1.6) * 5),
                        (x - math.cos(a) * 12, y - math.sin(a) * 12), (x + math.cos(a - 1.6) * 5, y + math.sin(a - 1.6) * 5)],
                       fill=(150, 220, 120))
        elif extra == "moon_glow":
            overlay(p, lambda q: q.circle(f.nx, f.ny + r, 2.6 * r, fill=(210, 220, 255)), 30)
        elif extra == "stool":
            pass


# ---------------------------------------------------------------- light, frame and badge

def figure_layer(w, h, f, design, rng):
    layer = Pic(w, h)
    hold = design.get("hold")
    if hold in ("guitar", "bass", "moon_guitar"):
        hold_strings(f, "bass" if hold == "bass" else "guitar")
    if hold == "acoustic":
        # the hands go to the acoustic guitar, which is laid out when it is drawn
        probe = Pic(8, 8)
        draw_held(probe, f, hold, rng)
    if f.look.get("legs") == "sit" and "stool" not in design.get("extras", []):
        x, y = f.at(0, 1.75)  # the bench or chair under the figure
        layer.rrect(x - 1.25 * f.r, y, x + 1.25 * f.r, y + 0.3 * f.r, 0.08 * f.r, fill=(150, 104, 70))
        for side in (-1, 1):
            layer.rect(x + side * 1.05 * f.r - 0.08 * f.r, y + 0.3 * f.r, x + side * 1.05 * f.r + 0.08 * f.r,
                       y + 1.5 * f.r, fill=(120, 84, 56))
    if design.get("extras") and "stool" in design["extras"]:
        x, y = f.at(0, 2.2)
        layer.rect(x - 0.9 * f.r, y, x + 0.9 * f.r, y + 0.2 * f.r, fill=(120, 80, 50))
        for side in (-1, 1):
            layer.line([(x + side * 0.7 * f.r, y), (x + side * 0.9 * f.r, y + 1.3 * f.r)], fill=(120, 80, 50),
                       width=f.r * 0.1)
    f.draw(layer, before_arms=lambda p, fig: draw_held(p, fig, hold, rng) if hold else None,
           after_arms=lambda p, fig: draw_in_hand(p, fig, hold, rng) if hold else None)
    return layer


def outlined(layer, width, col):
    """The figure layer with a solid rim of the given colour around its silhouette."""
    alpha = layer.img.getchannel("A").point(lambda a: 255 if a > 40 else 0)
    # a blur thresholded low grows the silhouette by about the width, with round corners
    grown = alpha.filter(ImageFilter.GaussianBlur(width * SS * 0.55)).point(lambda a: 255 if a > 12 else 0)
    rim = Image.new("RGBA", layer.img.size, col + (255,))
    rim.putalpha(grown)
    rim.alpha_composite(layer.img)
    return rim, grown


def light_for_class(inner, cls, w, h, f, rng):
    """The backdrop light of a class, under the figure: plain for N, rays and glow above."""
    if cls == 1:
        overlay(inner, lambda q: q.rect(0, 0, w, h, fill=WHITE), 40)  # a paler, flatter backdrop
    if cls >= 3:
        cx = f.nx

        def rays(q):
            for k in range(9):
                a = math.radians((k - 4) * 15)
                q.poly([(cx, -40), (cx + math.sin(a - 0.05) * 2 * h, -40 + math.cos(a - 0.05) * 2 * h),
                        (cx + math.sin(a + 0.05) * 2 * h, -40 + math.cos(a + 0.05) * 2 * h)], fill=WHITE)
        overlay(inner, rays, 40 if cls == 3 else 55)
    if cls == 4:
        glow = Pic(w, h)
        glow.circle(f.nx, f.ny + f.r * 0.6, f.r * 3.2, fill=(255, 230, 150, 255))
        glow.soft_glow(f.r * 0.9)
        glow.img.putalpha(glow.img.getchannel("A").point(lambda a: a * 110 // 255))
        inner.img.alpha_composite(glow.img)


def sparkles(inner, cls, w, h, rng):
    count = {1: 0, 2: 3, 3: 8, 4: 22}[cls]
    for _ in range(count):
        x, y = rng.uniform(30, w - 30), rng.uniform(30, h * 0.75)
        s = rng.uniform(7, 16) if cls < 4 else rng.uniform(8, 22)
        inner.star(x, y, s, fill=WHITE if cls < 4 else (255, 250, 220), points=4, inner=0.25)
        if cls == 4:
            inner.circle(x, y, s * 0.25, fill=(255, 255, 255))


def foil(inner, w, h):
    """The SR sheen: faint rainbow bands across the face."""
    def bands(q):
        cols = [(255, 150, 200), (255, 230, 140), (150, 240, 200), (150, 200, 255), (210, 160, 255)]
        for k in range(-4, 10):
            x = k * w / 5
            q.poly([(x, 0), (x + w / 10, 0), (x + w / 10 - h * 0.6, h), (x - h * 0.6, h)], fill=cols[k % len(cols)])
    overlay(inner, bands, 34)


def frame(p, cls, w, h):
    col = RARITY[cls]["frame"]
    if cls == 4:
        def gold(q):
            q.vgradient(0, 0, w, h, (255, 226, 130), (190, 120, 20))
        p.clip_rrect(0, 0, w, h, 34, gold)
    else:
        p.rrect(0, 0, w, h, 34, fill=col)
    if cls >= 2:
        p.rrect(4, 4, w - 4, h - 4, 31, outline=lighter(col, 0.35), width=2)


def frame_trim(p, cls, w, h):
    edge = RARITY[cls]["edge"]
    p.rrect(12, 12, w - 12, h - 12, 26, outline=WHITE if cls < 3 else edge, width=5 if cls < 3 else 6)
    if cls == 2:
        p.rrect(20, 20, w - 20, h - 20, 20, outline=(255, 255, 255, 150), width=2)
    if cls >= 3:
        p.rrect(20, 20, w - 20, h - 20, 20, outline=(255, 255, 255, 190), width=2)
        gems = [(12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)]
        if cls == 4:
            gems += [(w / 2, 8), (w / 2, h - 8), (8, h / 2), (w - 8, h / 2)]
        for k, (x, y) in enumerate(gems):
            gem = [(118, 84, 190), (230, 60, 90), (70, 150, 240), (60, 190, 130)][k % 4] if cls == 4 else (246, 204, 96)
            s = 17 if cls == 4 else 13
            p.poly([(x, y - s), (x + s, y), (x, y + s), (x - s, y)], fill=darker(GOLD, 0.2))
            p.poly([(x, y - s * 0.7), (x + s * 0.7, y), (x, y + s * 0.7), (x - s * 0.7, y)], fill=gem)
            p.poly([(x, y - s * 0.7), (x + s * 0.35, y - s * 0.2), (x - s * 0.2, y - s * 0.1)], fill=lighter(gem, 0.6))
    if cls == 4:
        for k in range(1, 12):  # studs along the long edges
            y = h * k / 12
            if abs(y - h / 2) < 30:
                continue
            for x in (6, w - 6):
                p.circle(x, y, 3, fill=(255, 250, 220))
        for k in range(1, 10):
            x = w * k / 10
            if abs(x - w / 2) < 30:
                continue
            for y in (6, h - 6):
                p.circle(x, y, 3, fill=(255, 250, 220))


def name_band(p, card, cls, w, h, shape):
    deep = RARITY[cls]["frame"]
    band_h = 92 if shape != "l" else 80
    top = h - band_h - 26
    if cls == 4:
        for side in (-1, 1):  # ribbon tails
            x = 28 if side < 0 else w - 28
            p.poly([(x, top + 14), (x - side * -0 + side * 22, top + band_h / 2), (x, top + band_h - 14),
                    (x + side * 30, top + band_h - 4), (x + side * 18, top + band_h / 2), (x + side * 30, top + 4)],
                   fill=(210, 60, 90))
    fill = (255, 255, 255, 232) if cls < 3 else (255, 252, 240, 240)
    p.rrect(28, top, w - 28, h - 26, 22, fill=fill, outline=deep if cls < 3 else darker(GOLD, 0.15),
            width=4 if cls < 3 else 6)
    if cls >= 3:
        p.rrect(36, top + 8, w - 36, h - 34, 16, outline=deep, width=2)
    name = cd.card_name(card)
    p.text(w / 2, h - 26 - band_h * 0.58, name, 40, fill=INK, max_width=w - 96)
    member = card[2]
    p.text(w / 2, h - 26 - band_h * 0.18, "%s  %s" % (cd.MEMBERS[member]["part"], member.upper()), 20,
           fill=darker(deep, 0.2))


def badge(p, card, cls, w):
    cid = card[1]
    deep = RARITY[cls]["frame"]
    label = cd.RARITY_LABEL[cls]
    if cls == 1:
        p.circle(68, 68, 44, fill=WHITE)
        p.circle(68, 68, 38, fill=deep)
    elif cls == 2:
        p.circle(68, 68, 48, fill=WHITE)
        p.circle(68, 68, 42, fill=deep)
        for k in range(12):
            a = 2 * math.pi * k / 12
            p.circle(68 + math.cos(a) * 45, 68 + math.sin(a) * 45, 3, fill=lighter(deep, 0.5))
    elif cls == 3:
        hexagon = [(68 + 54 * math.cos(math.radians(30 + 60 * k)), 68 + 54 * math.sin(math.radians(30 + 60 * k)))
                   for k in range(6)]
        p.poly(hexagon, fill=GOLD)
        p.poly([(68 + 0.82 * (x - 68), 68 + 0.82 * (y - 68)) for x, y in hexagon], fill=deep)
        p.poly([(68 + 0.82 * (x - 68), 68 + 0.82 * (y - 68)) for x, y in hexagon[3:6]] + [(68, 68)],
               fill=lighter(deep, 0.2))
    else:
        for k in range(8):
            a = math.radians(k * 45 + 22)
            p.line([(70 + math.cos(a) * 40, 70 + math.sin(a) * 40), (70 + math.cos(a) * 72, 70 + math.sin(a) * 72)],
                   fill=(255, 250, 210), width=4)
        p.star(70, 70, 62, fill=WHITE)
        p.star(70, 70, 54, fill=(226, 150, 30))
        p.star(70, 66, 40, fill=(250, 196, 70))
    p.text(68, 70, label, 34 if len(label) < 2 else 28, fill=WHITE, stroke=2 if cls >= 3 else 0,
           stroke_fill=darker(deep, 0.4))
    p.rrect(w - 128, 30, w - 30, 80, 25, fill=(255, 255, 255, 225), outline=deep if cls < 4 else darker(GOLD, 0.2),
            width=3)
    p.text(w - 79, 55, "No.%02d" % cid, 24, fill=darker(deep, 0.3))


# ---------------------------------------------------------------- the card

def placement(shape, w, h):
    """Neck position and head size of the figure for a card shape."""
    if shape == "p":
        return w * 0.5, h * 0.4, w * 0.145
    if shape == "l":
        return w * 0.44, h * 0.385, h * 0.132
    return w * 0.42, h * 0.37, w * 0.122


def card_picture(card):
    cls, cid, member, _title, _voices, shape, _desc = card
    design = DESIGNS[(cls, cid)]
    w, h = SIZES[shape]
    rng = random.Random(cls * 1000 + cid)
    nx, ny, r = placement(shape, w, h)
    if design.get("hold") == "taiko":
        nx -= r * 0.5
    f = Figure(member, nx, ny, r, design["look"])

    inner = Pic(w, h)
    SCENES[design["scene"]](inner, w, h, rng)
    light_for_class(inner, cls, w, h, f, rng)
    figure = figure_layer(w, h, f, design, rng)
    style = RARITY[cls]
    rimmed, silhouette = outlined(figure, style["outline"], WHITE)
    if style["glow"]:
        glow = Image.new("RGBA", figure.img.size, style["glow"] + (0,))
        glow.putalpha(silhouette.filter(ImageFilter.GaussianBlur(SS * (10 if cls == 3 else 12)))
                      .point(lambda a: min(255, a * 3 // 2) if cls == 4 else a))
        inner.img.alpha_composite(glow)
    inner.img.alpha_composite(rimmed)
    draw_extras(inner, f, design, rng, w, h)
    sparkles(inner, cls, w, h, rng)
    if cls == 4:
        foil(inner, w, h)

    p = Pic(w, h)
    frame(p, cls, w, h)
    mask = Image.new("L", inner.img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([12 * SS, 12 * SS, (w - 12) * SS, (h - 12) * SS], radius=26 * SS, fill=255)
    inner.img.putalpha(ImageChops.multiply(inner.img.getchannel("A"), mask))
    p.img.alpha_composite(inner.img)
    p.d = ImageDraw.Draw(p.img)
    frame_trim(p, cls, w, h)
    name_band(p, card, cls, w, h, shape)
    badge(p, card, cls, w)
    return p
