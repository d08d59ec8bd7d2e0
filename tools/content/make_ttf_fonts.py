#!/usr/bin/python3
"""Makes the game's two TrueType fonts, cut down to the characters the game can show.

fonts/velune-gothic.ttf     regular: IPA P Gothic (fonts-ipafont-gothic)
fonts/velune-sans-bold.ttf  bold: Noto Sans CJK JP Bold (fonts-noto-cjk), outlines turned
                            from cubic (CFF) into quadratic (TrueType) curves
fonts/LICENSE-*.txt         the licences of the sources, as Debian ships them

The character set is font_charset.game_characters(). A character the source lacks (most
currency signs, some Latin letters) is taken into the bold font from Noto Sans Bold or
Noto Sans Thai Bold (fonts-noto-core), scaled to its em: all three are under the SIL Open
Font License. The regular font stays IPA glyphs only (its licence and the OFL each want a
derived font under their own terms), so it lacks those signs; the game sets its texts and
prices in the bold font. In both, a full-width form the font lacks shares the glyph of its
plain form. Hinting, vertical metrics and layout tables are dropped: the game sets
horizontal lines of text without shaping. The licences forbid
keeping the sources' names on a derived font, so the subsets are renamed.
Needs Debian's python3-fonttools, fonts-ipafont-gothic, fonts-noto-cjk, fonts-noto-core and
kanjidic (the list of jōyō kanji). Output is byte-identical on every run.
Run: /usr/bin/python3 make_ttf_fonts.py ASSETS_DIR
"""
import os
import re
import sys
import unicodedata

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

import font_charset

FONTS = [
    # file, family, style, source, face index, sources of missing characters, licence
    ("velune-gothic.ttf", "Velune Gothic", "Regular", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", 0,
     (), "IPA"),
    ("velune-sans-bold.ttf", "Velune Sans", "Bold", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0,
     ("NotoSans-Bold.ttf", "NotoSansThai-Bold.ttf"), "OFL"),
]
LICENCES = {
    "IPA": ("LICENSE-IPA.txt", "/usr/share/doc/fonts-ipafont-gothic/copyright", "IPA-1"),
    "OFL": ("LICENSE-OFL.txt", "/usr/share/doc/fonts-noto-cjk/copyright", "SIL-1.1"),
}
DONOR_DIR = "/usr/share/fonts/truetype/noto"
SOURCE_PACKAGES = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf": "Debian package fonts-ipafont-gothic",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc": "face 0 of the file in Debian package fonts-noto-cjk",
}
MAX_ERROR = 1.0  # font units allowed between a cubic curve and its quadratic form


def subset_font(font, chars):
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = [0, 7, 8, 9, 11, 12, 13, 14]
    options.name_languages = [0x409, 0x411]
    options.drop_tables += ["vhea", "vmtx", "VORG", "BASE", "GSUB", "GPOS", "GDEF", "gasp", "DSIG"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)


def to_truetype_outlines(font):
    """Replaces CFF outlines by glyf outlines (quadratic curves)."""
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, MAX_ERROR, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    del font["CFF "]
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    font["maxp"].tableVersion = 0x00010000
    for attr in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                 "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(font["maxp"], attr, 1 if attr == "maxZones" else 0)
    font["head"].indexToLocFormat = 0
    font["head"].glyphDataFormat = 0
    font["post"].formatType = 2.0
    font["post"].extraNames = []
    font["post"].mapping = {}
    font["post"].glyphOrder = order
    font.sfntVersion = "\x00\x01\x00\x00"


def add_missing(font, chars, donor_paths):
    """Gives the font the characters of `chars` it lacks, from the donors (first that has
    one) or, for a full-width form, from its own plain form. Returns the characters added."""
    donors = [TTFont(path, recalcTimestamp=False) for path in donor_paths]
    cmap = font.getBestCmap()
    order = list(font.getGlyphOrder())
    added = []

    def map_to(cp, name):
        for table in font["cmap"].tables:
            if table.isUnicode() and (cp <= 0xFFFF or table.format in (12, 13)):
                table.cmap[cp] = name
        cmap[cp] = name
        added.append(chr(cp))

    for ch in chars:
        cp = ord(ch)
        if cp in cmap:
            continue
        donor = next((d for d in donors if cp in d.getBestCmap()), None)
        if donor is None:
            continue
        source = donor.getBestCmap()[cp]
        scale = font["head"].unitsPerEm / donor["head"].unitsPerEm
        glyphs = donor.getGlyphSet()
        outline = DecomposingRecordingPen(glyphs)  # composite accents become plain outlines
        glyphs[source].draw(outline)
        pen = TTGlyphPen(None)
        outline.replay(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
        name = "uni%04X" % cp if cp <= 0xFFFF else "u%05X" % cp
        glyph = pen.glyph()
        font["glyf"].glyphs[name] = glyph
        glyph.recalcBounds(font["glyf"])
        font["hmtx"].metrics[name] = (round(donor["hmtx"][source][0] * scale), getattr(glyph, "xMin", 0))
        order.append(name)
        map_to(cp, name)
    font.setGlyphOrder(order)
    font["glyf"].glyphOrder = order
    for ch in chars:
        plain = unicodedata.normalize("NFKC", ch)
        if ord(ch) not in cmap and len(plain) == 1 and ord(plain) in cmap:
            map_to(ord(ch), cmap[ord(plain)])
    return added


def rename(font, family, style):
    name = font["name"]
    full = "%s %s" % (family, style)
    postscript = "%s-%s" % (family.replace(" ", ""), style)
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        for name_id, text in ((1, family), (2, style), (3, postscript), (4, full), (6, postscript)):
            name.setName(text, name_id, platform, encoding, language)


def licence_text(source, paragraph):
    """The licence paragraph of a Debian copyright file (the whole file when none is named)."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    if paragraph is None:
        return text
    match = re.search(r"^License: %s\n((?: .*\n?)+)" % re.escape(paragraph), text, re.M)
    if not match:
        raise SystemExit("make_ttf_fonts: no licence %s in %s" % (paragraph, source))
    lines = [line[1:] for line in match.group(1).splitlines()]
    return "\n".join("" if line == "." else line for line in lines).strip() + "\n"


def build(out_dir, chars, entry):
    file_name, family, style, source, index, donor_names, licence = entry
    donors = [os.path.join(DONOR_DIR, n) for n in donor_names]
    font = TTFont(source, fontNumber=index, recalcTimestamp=False, lazy=False)
    copyright_line = font["name"].getDebugName(0)
    subset_font(font, chars)
    if "CFF " in font:
        to_truetype_outlines(font)
    added = add_missing(font, chars, donors)
    rename(font, family, style)
    origin = "%s Cut down by tools/content/make_ttf_fonts.py from %s." % (copyright_line, os.path.basename(source))
    if donor_names:
        origin += " Characters it lacks from %s." % " and ".join(donor_names)
    font["name"].setName(origin, 10, 3, 1, 0x409)
    path = os.path.join(out_dir, file_name)
    font.save(path)
    covered = len(TTFont(path).getBestCmap())
    return covered, len(added), os.path.getsize(path), licence, copyright_line


def write_licences(out_dir, holders):
    for key, (file_name, source, paragraph) in sorted(LICENCES.items()):
        with open(os.path.join(out_dir, file_name), "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(line + "\n" for line in holders[key]) + "\n")
            f.write(licence_text(source, paragraph))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_ttf_fonts.py ASSETS_DIR\n")
        sys.exit(1)
    assets = sys.argv[1]
    out_dir = os.path.join(assets, "fonts")
    os.makedirs(out_dir, exist_ok=True)
    chars = font_charset.game_characters(assets)
    holders = {key: [] for key in LICENCES}
    for entry in FONTS:
        covered, added, size, licence, copyright_line = build(out_dir, chars, entry)
        holders[licence].append("%s: %s" % (entry[0], copyright_line))
        holders[licence].append("%s is %s (%s) cut down to the game's characters by "
                                "tools/content/make_ttf_fonts.py; the original file works in its place."
                                % (entry[0], os.path.basename(entry[3]), SOURCE_PACKAGES[entry[3]]))
        print("make_ttf_fonts: %s %d of %d characters (%d added to the source's), %d bytes"
              % (entry[0], covered, len(chars), added, size))
    for entry in FONTS:
        for donor in entry[5]:
            holders[entry[6]].append("%s (glyphs added to %s): %s" % (
                donor, entry[0], TTFont(os.path.join(DONOR_DIR, donor))["name"].getDebugName(0)))
    write_licences(out_dir, holders)


if __name__ == "__main__":
    main()
